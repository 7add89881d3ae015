// The real window under a display: the bridge's calls, replies, events,
// window operations and the page policy, seen from inside the page.
#include <brotli/encode.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "apoyo.hpp"
#include "ventana.hpp"

namespace {

const char* PAGINA = R"(<!doctype html><html lang="es"><head><meta charset="UTF-8"><title>Prueba del puente</title>
<script type="module" src="/prueba.js"></script></head><body><div id="raiz"></div></body></html>)";

const char* GUION = R"JS(
const I = window.__MORVASTA_INTERNOS__;
const r = { violaciones: [] };
document.addEventListener("securitypolicyviolation", (e) => r.violaciones.push(e.violatedDirective));
const atrapar = async (p) => { try { await p; return null; } catch (e) { return e; } };
r.congelado = Object.isFrozen(I);
r.seguro = window.isSecureContext;
r.eco = await I.invocar("eco", { texto: "comillas \" ' \u2028 </script> ${x} \\" });
r.error = await atrapar(I.invocar("falla", {}));
r.desconocido = await atrapar(I.invocar("Eco", {}));
const recibido = new Promise((res) => I.escuchar("evento-prueba", res));
await I.invocar("emitir", {});
r.evento = await recibido;
r.ventanaProhibida = await atrapar(I.ventana("fijarTitulo"));
r.minimizar = await atrapar(I.ventana("alternarMaximizado"));
const respuesta = await fetch("/datos.json");
r.tipo = respuesta.headers.get("content-type");
r.nosniff = respuesta.headers.get("x-content-type-options");
r.politica = respuesta.headers.get("content-security-policy");
r.propio = await respuesta.json();
r.noEsta = (await fetch("/no-esta.json")).status;
r.ajeno = (await atrapar(fetch("http://127.0.0.1:9/x"))) !== null;
const s = document.createElement("script");
s.textContent = "window.__enLinea = true";
document.head.appendChild(s);
r.enLinea = window.__enLinea === true;
r.ventanaNueva = window.open("https://ejemplo.invalid/") === null;
localStorage.setItem("clave", "valor");
r.almacen = localStorage.getItem("clave");
location.href = "https://ejemplo.invalid/";
await new Promise((res) => setTimeout(res, 300));
r.siguePagina = location.href;
await new Promise((res) => setTimeout(res, 50));
await I.invocar("informar", r);
)JS";

struct TablaDePrueba {
  std::vector<std::uint8_t> datos;
  std::vector<ventana::Activo> entradas;
  std::vector<std::string> rutas;

  void agregar(std::string ruta, std::string_view texto) {
    std::vector<std::uint8_t> c(BrotliEncoderMaxCompressedSize(texto.size()) + 16);
    std::size_t largo = c.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, texto.size(),
                          reinterpret_cast<const std::uint8_t*>(texto.data()), &largo, c.data());
    rutas.push_back(std::move(ruta));
    entradas.push_back({"", "", datos.size(), largo, texto.size()});
    datos.insert(datos.end(), c.begin(), c.begin() + static_cast<long>(largo));
  }
  // Paths must be sorted; fix the views once every string is in place.
  ventana::TablaDeActivos tabla() {
    for (std::size_t i = 0; i < entradas.size(); ++i) {
      entradas[i].ruta = rutas[i];
      entradas[i].tipo = ventana::tipo_por_extension(rutas[i]);
    }
    return ventana::TablaDeActivos(entradas, datos);
  }
};

TEST(Puente, LaPaginaLlamaRecibeYQuedaEncerrada) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests run under Xvfb";
  apoyo::CarpetaTemporal datos;
  TablaDePrueba t;
  t.agregar("/datos.json", R"({"propio":true})");
  t.agregar("/index.html", PAGINA);
  t.agregar("/prueba.js", GUION);

  ventana::Contexto contexto{"Morvasta", "2.2.0", "work.brenik.morvasta", {}, 
                             "default-src 'self'; script-src 'self'; connect-src 'self'",
                             t.tabla(), {}, false};
  json informe;
  bool lista = false;
  ventana::Ganchos ganchos;
  ganchos.al_estar_lista = [&](Entorno&) { lista = true; };
  ganchos.rechazo = [](std::string_view n) { return "comando desconocido: " + std::string(n); };
  ganchos.manejar = [&](Entorno& entorno, Llamada l) {
    if (l.nombre == "eco") l.responder(registro(l.argumentos));
    else if (l.nombre == "falla") l.responder(fallo(R"({"error":"x","mensaje":"No."})"));
    else if (l.nombre == "emitir") {
      // From another thread, as the watcher and the enrolment do.
      std::thread([&entorno, l] {
        registro datos;
        datos["modelo"] = "A52 \"</script>\" \u2028";
        entorno.emitir("evento-prueba", datos);
        l.responder(registro(nullptr));
      }).detach();
    } else if (l.nombre == "informar") {
      informe = l.argumentos;
      l.responder(registro(nullptr));
      gtk_main_quit();
    } else return false;
    return true;
  };
  auto app = ventana::construir(std::move(contexto), std::move(ganchos), {datos.ruta(), false});
  ASSERT_TRUE(app) << app.error();
  g_timeout_add_seconds(60, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
  (*app)->correr();

  ASSERT_TRUE(lista);
  ASSERT_FALSE(informe.is_null()) << "the page never reported";
  EXPECT_EQ(informe["congelado"], true);
  EXPECT_EQ(informe["seguro"], true);
  EXPECT_EQ(informe["eco"]["texto"], "comillas \" ' \u2028 </script> ${x} \\");
  EXPECT_EQ(informe["error"], R"({"error":"x","mensaje":"No."})");
  EXPECT_EQ(informe["desconocido"], "comando desconocido: Eco");
  EXPECT_EQ(informe["evento"]["modelo"], "A52 \"</script>\" \u2028");
  EXPECT_EQ(informe["ventanaProhibida"], "operación de ventana no permitida: fijarTitulo");
  EXPECT_TRUE(informe["minimizar"].is_null());
  EXPECT_EQ(informe["propio"]["propio"], true);
  EXPECT_EQ(informe["tipo"], "application/json");
  EXPECT_EQ(informe["nosniff"], "nosniff");
  EXPECT_EQ(informe["politica"], "default-src 'self'; script-src 'self'; connect-src 'self'");
  EXPECT_EQ(informe["noEsta"], 404);
  EXPECT_EQ(informe["ajeno"], true);
  EXPECT_EQ(informe["enLinea"], false);
  EXPECT_EQ(informe["ventanaNueva"], true);
  EXPECT_EQ(informe["almacen"], "valor");
  EXPECT_EQ(informe["siguePagina"], "morvasta://app/index.html");
  std::string violaciones = informe["violaciones"].dump();
  EXPECT_NE(violaciones.find("connect-src"), std::string::npos) << violaciones;
  EXPECT_NE(violaciones.find("script-src"), std::string::npos) << violaciones;
}

}  // namespace
