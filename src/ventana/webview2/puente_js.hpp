#pragma once
#include <string_view>

namespace ventana::detalle {

// Added before any page script, acting in the top frame only. It defines
// the internals object the interface uses, over WebView2's message
// channel: each call carries a number and its one reply comes back with
// it; events arrive as {tipo: "evento", nombre, datos} with the payload as
// JSON text, parsed here (text from phones never becomes script source).
inline constexpr std::string_view PUENTE_JS = R"JS((() => {
  "use strict";
  const canal = window.chrome && window.chrome.webview;
  if (!canal || window !== window.top || window.__MORVASTA_INTERNOS__) return;
  let siguiente = 1;
  const pendientes = new Map();
  const oyentes = new Map();
  canal.addEventListener("message", (e) => {
    let m;
    try { m = JSON.parse(e.data); } catch { return; }
    if (m.tipo === "respuesta") {
      const p = pendientes.get(m.id);
      if (!p) return;
      pendientes.delete(m.id);
      if (m.ok) p.resolver(m.valor); else p.rechazar(m.error);
    } else if (m.tipo === "evento") {
      const lista = oyentes.get(m.nombre);
      if (!lista) return;
      const datos = JSON.parse(m.datos);
      for (const entrada of [...lista]) {
        try { entrada.fn(datos); } catch (err) { setTimeout(() => { throw err; }); }
      }
    }
  });
  const enviar = (mensaje) => new Promise((resolver, rechazar) => {
    const id = siguiente++;
    pendientes.set(id, { resolver, rechazar });
    canal.postMessage(JSON.stringify({ ...mensaje, id }));
  });
  const internos = {
    invocar(nombre, args) {
      return enviar({ op: "invocar", nombre: String(nombre), args: args === undefined ? {} : args });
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
      return enviar({ op: "ventana", accion: String(operacion) }).then(() => undefined);
    },
  };
  Object.defineProperty(window, "__MORVASTA_INTERNOS__", {
    value: Object.freeze(internos), writable: false, configurable: false, enumerable: false,
  });
})();)JS";

}  // namespace ventana::detalle
