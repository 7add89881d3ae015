// The host's event names and the consent clause the stand-in serves, as
// the interface spells them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creditos_alta.hpp"
#include "eventos.hpp"
#include "fuente_ts.hpp"

namespace {

using namespace deriva;

TEST(Deriva, LosNombresDeEventosSonLosDelHost) {
  const std::string fuente = de_la_interfaz("peticiones/eventos.ts");
  auto nombres = lista_tras(fuente, "const eventosHost = [");
  ASSERT_TRUE(nombres) << "eventosHost not found or not read in interfaz/src/peticiones/eventos.ts";
  EXPECT_EQ(*nombres, std::vector<std::string>(eventos::TODOS.begin(), eventos::TODOS.end()))
      << desacuerdo("peticiones/eventos.ts", "src/comun/include/eventos.hpp");
}

const std::string CONSENTIMIENTO_TS = "peticiones/consentimiento.ts";

TEST(Deriva, LaClausulaDeConsentimientoEsLaDelServidor) {
  // The keys below are read from the text that starts at the export, so the first version, titulo
  // and texto after it are taken.
  auto objeto = desde(de_la_interfaz(CONSENTIMIENTO_TS), "export const clausulaDeConsentimiento");
  ASSERT_TRUE(objeto) << "clausulaDeConsentimiento not found in interfaz/src/" << CONSENTIMIENTO_TS;
  auto version = texto_tras(*objeto, "version: ");
  auto titulo = texto_tras(*objeto, "titulo: ");
  auto parrafos = lista_tras(*objeto, "texto: [");
  ASSERT_TRUE(version && titulo && parrafos) << "the clause was not read in interfaz/src/" << CONSENTIMIENTO_TS;
  // The paragraphs are joined below the way the TypeScript joins them, so the test stops when that
  // join is no longer written there.
  ASSERT_NE(objeto->find(R"(].join("\n\n"),)"), std::string::npos)
      << "its paragraphs are no longer joined by a blank line";
  std::string texto;
  // A blank line between paragraphs and none before the first: ["a", "b"] gives "a\n\nb".
  for (const auto& p : *parrafos) texto += (texto.empty() ? "" : "\n\n") + p;

  // at() throws when a key is missing from the server's object, which fails the test.
  const json servidor = clausula_de_consentimiento();
  const std::string ambos = desacuerdo(CONSENTIMIENTO_TS, "servidor/rutas/creditos_alta.cpp");
  EXPECT_EQ(*version, servidor.at("version").get<std::string>()) << ambos;
  EXPECT_EQ(*titulo, servidor.at("titulo").get<std::string>()) << ambos;
  EXPECT_EQ(texto, servidor.at("texto").get<std::string>()) << ambos;
}

}  // namespace
