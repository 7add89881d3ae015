/*
 * Turns a line of log text into a journal entry, and formats values so they read back the same
 * way. The first word becomes the event, and each later word key=value becomes a string field. A
 * value that opens with a quote runs to the first quote followed by white space or the end. Other
 * words are joined with single spaces into "texto". reenviar_al_diario parses a line and journals
 * it at the given level.
 */
#include "diario.hpp"

namespace {

// Length of the white-space code point at `pos`, or 0.
std::size_t espacio_en(std::string_view t, std::size_t pos) {
  std::size_t fin = pos;
  return es_espacio_unicode(siguiente_codigo(t, fin)) ? fin - pos : 0;
}

std::size_t saltar_espacios(std::string_view t, std::size_t pos) {
  while (pos < t.size()) {
    std::size_t n = espacio_en(t, pos);
    if (n == 0) break;
    pos += n;
  }
  return pos;
}

std::size_t fin_de_palabra(std::string_view t, std::size_t pos) {
  while (pos < t.size() && espacio_en(t, pos) == 0) siguiente_codigo(t, pos);
  return pos;
}

// Keys are ASCII letters, digits and underscores only, so a word such as "=1" goes to "texto"
// instead.
bool es_clave(std::string_view clave) {
  if (clave.empty()) return false;
  for (char c : clave)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// A value written key="several words": the quote closes where a space or
// the end follows it. Returns the position after the closing quote, or 0.
std::size_t cierre_de_comillas(std::string_view t, std::size_t apertura) {
  for (std::size_t q = t.find('"', apertura + 1); q != std::string_view::npos; q = t.find('"', q + 1))
    if (q + 1 == t.size() || espacio_en(t, q + 1) > 0) return q + 1;
  return 0;
}

}  // namespace

EntradaDeBitacora entrada_de_bitacora(std::string_view t) {
  EntradaDeBitacora entrada{"sin-evento", json::object()};
  std::size_t pos = saltar_espacios(t, 0);
  // Empty or all-white-space text keeps the event "sin-evento" with no fields.
  if (pos == t.size()) return entrada;
  std::size_t fin = fin_de_palabra(t, pos);
  entrada.evento = t.substr(pos, fin - pos);

  std::string apartadas;
  for (pos = saltar_espacios(t, fin); pos < t.size(); pos = saltar_espacios(t, fin)) {
    fin = fin_de_palabra(t, pos);
    std::string_view palabra = t.substr(pos, fin - pos);
    std::size_t igual = palabra.find('=');
    if (igual == std::string_view::npos || !es_clave(palabra.substr(0, igual))) {
      if (!apartadas.empty()) apartadas.push_back(' ');
      apartadas.append(palabra);
      continue;
    }
    std::string clave(palabra.substr(0, igual));
    std::size_t valor = pos + igual + 1;
    if (valor < t.size() && t[valor] == '"') {
      // For nombre="Ana Maria" ok, the closing quote comes before a space, so the value is Ana
      // Maria and parsing resumes after it. With no such quote, the value is taken from the word
      // as written, opening quote included.
      if (std::size_t cierre = cierre_de_comillas(t, valor)) {
        entrada.datos[clave] = std::string(t.substr(valor + 1, cierre - valor - 2));
        fin = cierre;
        continue;
      }
    }
    entrada.datos[clave] = std::string(palabra.substr(igual + 1));
  }
  if (!apartadas.empty()) entrada.datos["texto"] = apartadas;
  return entrada;
}

std::string valor_de_bitacora(std::string_view valor) {
  bool una_palabra = fin_de_palabra(valor, 0) == valor.size();
  // A word with no white space and no leading quote stays bare. Anything else is wrapped in
  // quotes, so a" b becomes "a' b".
  if (una_palabra && !valor.starts_with('"')) return std::string(valor);
  // With no quote left inside, the closing one is the first the reader finds.
  std::string entre_comillas = "\"";
  for (char c : valor) entre_comillas.push_back(c == '"' ? '\'' : c);
  entre_comillas.push_back('"');
  return entre_comillas;
}

void reenviar_al_diario(NivelDiario nivel, std::string_view texto) {
  EntradaDeBitacora entrada = entrada_de_bitacora(texto);
  registrar_en_diario(nivel, entrada.evento, entrada.datos);
}
