// The bridge script over WebView2's channel, run in Node with a stand-in
// for chrome.webview: the Windows build hands it to a view that runs no
// script under Wine, so its calls, replies and events are checked here.
#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "puente_js.hpp"

namespace {

// Replaces chrome.webview with an object that records each posted message, parsed, in `enviados`
// and keeps each "message" listener. With SUBMARCO set, window.top becomes a different object, so
// the channel piece sees a subframe. `llegar` hands one message to every kept listener; an object
// is turned into JSON text, and a string passes as it is, so text that is not JSON can reach the
// bridge.
const char* CANAL_FALSO = R"JS(
globalThis.window = globalThis;
window.top = SUBMARCO ? {} : window;
const enviados = [];
const oyentesDelCanal = [];
window.chrome = { webview: {
  addEventListener: (tipo, fn) => { if (tipo === "message") oyentesDelCanal.push(fn); },
  postMessage: (texto) => enviados.push(JSON.parse(texto)),
} };
const llegar = (m) => oyentesDelCanal.forEach((fn) => fn({ data: typeof m === "string" ? m : JSON.stringify(m) }));
)JS";

// Ids are given in call order: eco is 1, otro is 2 and cerrar is 3. The reply to id 3 carries
// "ignorado", yet `ventana` maps every success to undefined. Of the two events sent while the
// listener is on, only the first matches it, and `quitar` runs before the third event, so `vistos`
// ends with one entry. Top-level await works because Node runs the file as a module.
const char* RECORRIDO = R"JS(
const r = { oyentesDelCanal: oyentesDelCanal.length, definido: window.__MORVASTA_INTERNOS__ !== undefined };
if (r.definido) {
  const I = window.__MORVASTA_INTERNOS__;
  const atrapar = async (p) => { try { await p; return null; } catch (e) { return e; } };
  r.congelado = Object.isFrozen(I);
  r.fijo = !Object.getOwnPropertyDescriptor(window, "__MORVASTA_INTERNOS__").writable;
  r.miembros = Object.keys(I);
  const eco = I.invocar("eco", { x: 1 });
  const otro = I.invocar("otro");
  const cerrar = I.ventana("cerrar");
  r.enviados = enviados.slice();
  // Replies in any order, each to its own call; a second one, and text that
  // is no JSON, are dropped.
  llegar({ tipo: "respuesta", id: 2, ok: false, error: "sin permiso" });
  llegar({ tipo: "respuesta", id: 1, ok: true, valor: { y: 2 } });
  llegar({ tipo: "respuesta", id: 1, ok: true, valor: "repetida" });
  llegar("no es JSON");
  llegar({ tipo: "respuesta", id: 3, ok: true, valor: "ignorado" });
  r.eco = await eco;
  r.otro = await atrapar(otro);
  r.cerrar = (await cerrar) === undefined;
  const vistos = [];
  const quitar = await I.escuchar("telefonos-cambiaron", (d) => vistos.push(d));
  llegar({ tipo: "evento", nombre: "telefonos-cambiaron", datos: JSON.stringify({ serie: "</script> ${x}" }) });
  llegar({ tipo: "evento", nombre: "otro-evento", datos: "{}" });
  quitar();
  llegar({ tipo: "evento", nombre: "telefonos-cambiaron", datos: "{}" });
  r.vistos = vistos;
}
console.log(JSON.stringify(r));
)JS";

json correr(bool submarco) {
  apoyo::CarpetaTemporal tmp;
  // The bridge goes in twice. The second copy meets the defined object and returns before it calls
  // its channel piece, so it adds no second listener.
  std::string guion = std::string("const SUBMARCO = ") + (submarco ? "true" : "false") + ";\n" + CANAL_FALSO +
                      ventana::detalle::puente_js(ventana::detalle::CANAL_WEBVIEW2) +
                      // A second injection keeps the first object.
                      ventana::detalle::puente_js(ventana::detalle::CANAL_WEBVIEW2) + RECORRIDO;
  // The .mjs extension makes Node load the file as an ES module, which the top-level awaits in
  // RECORRIDO need.
  apoyo::escribir_archivo(tmp.ruta() / "puente.mjs", guion);
  // If Node fails or prints no JSON, the result is a null json. The tests' first check on
  // "definido" then fails and dumps it.
  return leer_json(apoyo::salida_de("node '" + (tmp.ruta() / "puente.mjs").string() + "'")).value_or(json());
}

TEST(PuenteWebView2, LlamadasRespuestasYEventosPorSuCanal) {
  json r = correr(false);
  ASSERT_TRUE(r.value("definido", false)) << r.dump();
  // One listener shows the second injection never reached `addEventListener`.
  EXPECT_EQ(r["oyentesDelCanal"], 1);
  EXPECT_TRUE(r["congelado"]);
  EXPECT_TRUE(r["fijo"]);
  EXPECT_EQ(r["miembros"], json::parse(R"(["invocar","escuchar","ventana"])"));
  // `id` is spread after the message's own fields, so it comes last. `otro` was called without
  // args and gets {}.
  EXPECT_EQ(r["enviados"], json::parse(R"([{"op":"invocar","nombre":"eco","args":{"x":1},"id":1},
    {"op":"invocar","nombre":"otro","args":{},"id":2},{"op":"ventana","accion":"cerrar","id":3}])"));
  EXPECT_EQ(r["eco"], json::parse(R"({"y":2})"));
  EXPECT_EQ(r["otro"], "sin permiso");
  EXPECT_TRUE(r["cerrar"]);
  EXPECT_EQ(r["vistos"], json::parse(R"([{"serie":"</script> ${x}"}])"));
}

TEST(PuenteWebView2, EnUnSubmarcoNoHayPuente) {
  // Under a subframe the channel piece returns null before it listens, so nothing is defined and
  // no listener is added.
  json r = correr(true);
  EXPECT_EQ(r, json::parse(R"({"oyentesDelCanal":0,"definido":false})"));
}

}  // namespace
