// The page-side bridge script, one for both engines: it defines the
// internals object the interface uses (invocar, escuchar, ventana), frozen
// and fixed on window, in the top frame only. Only the channel to the host
// differs per engine: a small piece that the shared part calls. Internal
// to ventana.
#pragma once
#include <string>
#include <string_view>

namespace ventana::detalle {

// A channel piece is a JavaScript function of `entregar(nombre, textoJson)`
// (hands one event to its listeners). It answers null where its engine's
// channel is missing, else { enviar, miembros }: `enviar(mensaje)` posts a
// message and settles with its one reply's value or error text; `miembros`
// are added to the internals object.

// WebKitGTK, injected in the top frame only: each post's promise gets the
// reply as one JSON envelope text, so that a host error reaches the page as
// the bare error text. The host emits events through __emitir.
inline constexpr std::string_view CANAL_WEBKIT = R"JS((entregar) => {
    const manejador = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.morvasta;
    if (!manejador) return null;
    const enviar = (mensaje) =>
      manejador.postMessage(JSON.stringify(mensaje)).then((texto) => {
        const sobre = JSON.parse(texto);
        if (sobre.ok) return sobre.valor;
        throw sobre.error;
      });
    return { enviar, miembros: { __emitir: entregar } };
  })JS";

// WebView2, added to every frame and acting in the top one: each call
// carries a number and its one reply comes back with it; events arrive as
// {tipo: "evento", nombre, datos}.
inline constexpr std::string_view CANAL_WEBVIEW2 = R"JS((entregar) => {
    const canal = window.chrome && window.chrome.webview;
    if (!canal || window !== window.top) return null;
    let siguiente = 1;
    const pendientes = new Map();
    canal.addEventListener("message", (e) => {
      let m;
      try { m = JSON.parse(e.data); } catch { return; }
      if (m.tipo === "respuesta") {
        const p = pendientes.get(m.id);
        if (!p) return;
        pendientes.delete(m.id);
        if (m.ok) p.resolver(m.valor); else p.rechazar(m.error);
      } else if (m.tipo === "evento") {
        entregar(m.nombre, m.datos);
      }
    });
    const enviar = (mensaje) => new Promise((resolver, rechazar) => {
      const id = siguiente++;
      pendientes.set(id, { resolver, rechazar });
      canal.postMessage(JSON.stringify({ ...mensaje, id }));
    });
    return { enviar, miembros: {} };
  })JS";

// The shared part, around the channel piece. An event's payload comes as
// JSON text and is parsed here: text from phones never becomes script
// source.
inline constexpr std::string_view PUENTE_ANTES_DEL_CANAL = R"JS((() => {
  "use strict";
  if (window.__MORVASTA_INTERNOS__) return;
  const oyentes = new Map();
  const entregar = (nombre, textoJson) => {
    const lista = oyentes.get(nombre);
    if (!lista) return;
    const datos = JSON.parse(textoJson);
    for (const entrada of [...lista]) {
      try { entrada.fn(datos); } catch (e) { setTimeout(() => { throw e; }); }
    }
  };
  const canal = ()JS";

inline constexpr std::string_view PUENTE_DESPUES_DEL_CANAL = R"JS()(entregar);
  if (!canal) return;
  const internos = {
    invocar(nombre, args) {
      return canal.enviar({ op: "invocar", nombre: String(nombre), args: args === undefined ? {} : args });
    },
    escuchar(evento, fn) {
      const nombre = String(evento);
      let lista = oyentes.get(nombre);
      if (!lista) { lista = new Set(); oyentes.set(nombre, lista); }
      const entrada = { fn };
      lista.add(entrada);
      return Promise.resolve(() => { lista.delete(entrada); });
    },
    ventana(operacion) {
      return canal.enviar({ op: "ventana", accion: String(operacion) }).then(() => undefined);
    },
    ...canal.miembros,
  };
  Object.defineProperty(window, "__MORVASTA_INTERNOS__", {
    value: Object.freeze(internos), writable: false, configurable: false, enumerable: false,
  });
})();)JS";

// The whole script over one engine's channel piece.
inline std::string puente_js(std::string_view canal) {
  std::string guion(PUENTE_ANTES_DEL_CANAL);
  guion += canal;
  guion += PUENTE_DESPUES_DEL_CANAL;
  return guion;
}

}  // namespace ventana::detalle
