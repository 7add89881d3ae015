// Texts that C++ and TypeScript must spell alike, read from the
// interface's sources and compared with the values the C++ side builds:
// the host's event names, the consent clause the stand-in serves and the
// host's warning the enrolment drops once the phone turns out registered.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "alta.hpp"
#include "creditos_alta.hpp"
#include "eventos.hpp"

namespace {

std::string leer(const char* ruta) {
  std::ifstream archivo(ruta, std::ios::binary);
  std::ostringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

// A double-quoted TypeScript string literal starting at `pos`; moves `pos`
// past it. Only the escapes these sources use are read; any other one
// fails the reading rather than being misread.
std::optional<std::string> literal(const std::string& fuente, std::size_t& pos) {
  if (pos >= fuente.size() || fuente[pos] != '"') return std::nullopt;
  std::string valor;
  for (++pos; pos < fuente.size(); ++pos) {
    char c = fuente[pos];
    if (c == '"') {
      ++pos;
      return valor;
    }
    if (c == '\n') return std::nullopt;
    if (c != '\\') {
      valor += c;
      continue;
    }
    if (++pos == fuente.size()) return std::nullopt;
    switch (fuente[pos]) {
      case '"':
        valor += '"';
        break;
      case '\\':
        valor += '\\';
        break;
      case 'n':
        valor += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

void saltar_espacios(const std::string& fuente, std::size_t& pos) {
  while (pos < fuente.size() && std::isspace(static_cast<unsigned char>(fuente[pos]))) ++pos;
}

// The string literals of the array that follows `inicio` ("name = [").
std::optional<std::vector<std::string>> lista_tras(const std::string& fuente, const std::string& inicio) {
  auto pos = fuente.find(inicio);
  if (pos == std::string::npos) return std::nullopt;
  pos += inicio.size();
  std::vector<std::string> valores;
  for (;;) {
    saltar_espacios(fuente, pos);
    if (pos < fuente.size() && fuente[pos] == ']') return valores;
    auto valor = literal(fuente, pos);
    if (!valor) return std::nullopt;
    valores.push_back(*valor);
    saltar_espacios(fuente, pos);
    if (pos < fuente.size() && fuente[pos] == ',') ++pos;
  }
}

// The string literal that follows `inicio` ("name: "), on its line or the next.
std::optional<std::string> texto_tras(const std::string& fuente, const std::string& inicio) {
  auto pos = fuente.find(inicio);
  if (pos == std::string::npos) return std::nullopt;
  pos += inicio.size();
  saltar_espacios(fuente, pos);
  return literal(fuente, pos);
}

TEST(Deriva, LosNombresDeEventosSonLosDelHost) {
  const std::string fuente = leer(EVENTOS_TS);
  auto nombres = lista_tras(fuente, "const eventosHost = [");
  ASSERT_TRUE(nombres) << "eventosHost not found or not read in " << EVENTOS_TS;
  EXPECT_EQ(*nombres, std::vector<std::string>(eventos::TODOS.begin(), eventos::TODOS.end()));
}

TEST(Deriva, LaClausulaDeConsentimientoEsLaDelServidor) {
  const std::string fuente = leer(CONSENTIMIENTO_TS);
  const auto desde = fuente.find("export const clausulaDeConsentimiento");
  ASSERT_NE(desde, std::string::npos) << "clausulaDeConsentimiento not found in " << CONSENTIMIENTO_TS;
  const std::string objeto = fuente.substr(desde);
  auto version = texto_tras(objeto, "version: ");
  auto titulo = texto_tras(objeto, "titulo: ");
  auto parrafos = lista_tras(objeto, "texto: [");
  ASSERT_TRUE(version && titulo && parrafos) << "the clause was not read in " << CONSENTIMIENTO_TS;
  ASSERT_NE(objeto.find(R"(].join("\n\n"),)"), std::string::npos)
      << "its paragraphs are no longer joined by a blank line";
  std::string texto;
  for (const auto& p : *parrafos) texto += (texto.empty() ? "" : "\n\n") + p;

  const json servidor = clausula_de_consentimiento();
  EXPECT_EQ(*version, servidor.at("version").get<std::string>());
  EXPECT_EQ(*titulo, servidor.at("titulo").get<std::string>());
  EXPECT_EQ(texto, servidor.at("texto").get<std::string>());
}

TEST(Deriva, ElAvisoSinEnlazarEsElDelHost) {
  const std::string fuente = leer(CORRER_ALTA_TS);
  auto aviso = texto_tras(fuente, "const AVISO_DEL_HOST_SIN_ENLAZAR =");
  ASSERT_TRUE(aviso) << "AVISO_DEL_HOST_SIN_ENLAZAR not found or not read in " << CORRER_ALTA_TS;
  EXPECT_EQ(*aviso, alta::AVISO_SIN_ENLAZAR);
}

}  // namespace
