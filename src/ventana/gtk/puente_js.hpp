#pragma once
#include <string_view>

namespace ventana::detalle {

// Injected before any page script, in the top frame only. It defines the
// internals object the interface uses; replies arrive as one JSON envelope
// text so that a host error reaches the page as the bare error text.
inline constexpr std::string_view PUENTE_JS = R"JS((() => {
  "use strict";
  const manejador = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.morvasta;
  if (!manejador || window.__MORVASTA_INTERNOS__) return;
  const enviar = (mensaje) =>
    manejador.postMessage(JSON.stringify(mensaje)).then((texto) => {
      const sobre = JSON.parse(texto);
      if (sobre.ok) return sobre.valor;
      throw sobre.error;
    });
  const oyentes = new Map();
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
    __emitir(nombre, textoJson) {
      const lista = oyentes.get(nombre);
      if (!lista) return;
      const datos = JSON.parse(textoJson);
      for (const entrada of [...lista]) {
        try { entrada.fn(datos); } catch (e) { setTimeout(() => { throw e; }); }
      }
    },
  };
  Object.defineProperty(window, "__MORVASTA_INTERNOS__", {
    value: Object.freeze(internos), writable: false, configurable: false, enumerable: false,
  });
})();)JS";

}  // namespace ventana::detalle
