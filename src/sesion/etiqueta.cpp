// The computer's label, shown in the user's list of open sessions.
#include <cstdlib>

#include "sesion.hpp"

namespace {

constexpr std::size_t CARACTERES_MAXIMOS = 60;

std::optional<std::string> variable_util(const char* nombre) {
  const char* valor = std::getenv(nombre);
  if (!valor || !utf8_valido(valor) || recortar(valor).empty()) return std::nullopt;
  return std::string(valor);
}

}  // namespace

std::string etiqueta_equipo() {
  std::string crudo = variable_util("COMPUTERNAME").value_or(variable_util("HOSTNAME").value_or(""));
  std::string_view texto = recortar(crudo);
  while (texto.ends_with(".local")) texto.remove_suffix(6);

  // Controls go first (a tab is one too), then blank runs become one blank.
  std::u32string palabras;
  bool blanco = false;
  for (std::size_t pos = 0; pos < texto.size();) {
    char32_t c = siguiente_codigo(texto, pos);
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) continue;
    if (es_espacio_unicode(c)) {
      blanco = !palabras.empty();
      continue;
    }
    if (blanco) palabras += U' ';
    blanco = false;
    palabras += c;
  }
  std::string etiqueta;
  for (char32_t c : palabras.substr(0, CARACTERES_MAXIMOS)) agregar_utf8(etiqueta, c);
  return etiqueta.empty() ? "Computadora" : etiqueta;
}
