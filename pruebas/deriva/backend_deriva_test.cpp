// The back-end commands' words the interface repeats: the code and text of
// a command that finds no saved session, and the requests' time limits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "fuente_ts.hpp"
#include "pedido_backend.hpp"
#include "peticion_api.hpp"

namespace {

using namespace deriva;

// Only named in failure notes; the host's values come from the included headers.
const std::string PEDIDO_BACKEND_HPP = "src/backend/include/pedido_backend.hpp";

TEST(DerivaDelBackend, LaSesionCerradaEsLaDelHost) {
  const std::string errores_ts = "peticiones/errores.ts";
  const std::string fuente = de_la_interfaz(errores_ts);
  auto codigo = texto_tras(fuente, "const CODIGO_SIN_SESION =");
  // The search for the message is narrowed to the text from MENSAJES on, so the "sesion:" key
  // found next is the one in that object and not an earlier one.
  auto mensajes = desde(fuente, "const MENSAJES");
  ASSERT_TRUE(codigo && mensajes) << "CODIGO_SIN_SESION or MENSAJES not found in interfaz/src/" << errores_ts;
  // The newline and two spaces match a key at the start of its own line, indented by two; a key
  // written on the same line as another or indented differently is not found.
  auto mensaje = texto_tras(*mensajes, "\n  sesion:");
  ASSERT_TRUE(mensaje) << "MENSAJES.sesion not read in interfaz/src/" << errores_ts;
  EXPECT_EQ(*codigo, errores::SIN_SESION.codigo) << "the code: " << desacuerdo(errores_ts, PEDIDO_BACKEND_HPP);
  EXPECT_EQ(*mensaje, errores::SIN_SESION.mensaje) << "the text: " << desacuerdo(errores_ts, PEDIDO_BACKEND_HPP);
}

TEST(DerivaDelBackend, LosLimitesDeLasPeticionesSonLosDelHost) {
  using std::chrono::milliseconds;
  const std::string api_ts = "peticiones/api.ts";
  const std::string fuente = de_la_interfaz(api_ts);
  // numero_tras skips "_" separators, so "30_000" reads as 30000, which is then compared as
  // milliseconds with the host's limit.
  auto limite = numero_tras(fuente, "const LIMITE_MS =");
  auto largo = numero_tras(fuente, "const LIMITE_LARGO_MS =");
  auto rutas = lista_tras(fuente, "const RUTAS_LARGAS = new Set([");
  ASSERT_TRUE(limite && largo && rutas) << "the time limits were not read in interfaz/src/" << api_ts;
  EXPECT_EQ(milliseconds(*limite), LIMITE_PEDIDO) << desacuerdo(api_ts, PEDIDO_BACKEND_HPP);
  EXPECT_EQ(milliseconds(*largo), LIMITE_LARGO) << desacuerdo(api_ts, PEDIDO_BACKEND_HPP);
  // An empty set of long routes would let the loop below pass with nothing checked, so emptiness
  // fails on its own.
  EXPECT_FALSE(rutas->empty()) << "no long route read in interfaz/src/" << api_ts;
  for (const std::string& ruta : *rutas) {
    // limite_de_peticion_api takes a URL, so each route is first joined to a base address; every
    // route the interface lists as long must get LIMITE_LARGO from the host.
    auto url = url_de_ruta("https://a.example.com", ruta);
    ASSERT_TRUE(url) << ruta;
    EXPECT_EQ(limite_de_peticion_api(*url), LIMITE_LARGO)
        << ruta << ": " << desacuerdo(api_ts, "src/backend/peticion_api.cpp");
  }
}

}  // namespace
