#include "busqueda.hpp"

#include <cctype>

#include "comun.hpp"

namespace {
// Base letter of the accented Latin-1 and Latin Extended-A letters that
// Spanish names use; 0 when the code point is not one of them.
char32_t sin_acento(char32_t c) {
  static const char32_t LATIN1[] = {// U+00C0 .. U+00FF
                                    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                                    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   0,
                                    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                                    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   'y'};
  if (c >= 0xC0 && c <= 0xFF) return LATIN1[c - 0xC0];
  return 0;
}

char32_t minuscula(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  return c;
}
}  // namespace

std::string normalizar_texto(std::string_view texto) {
  std::string salida;
  auto t = recortar(texto);
  std::size_t pos = 0;
  while (pos < t.size()) {
    char32_t c = siguiente_codigo(t, pos);
    if (c >= 0x300 && c <= 0x36F) continue;  // combining marks of a decomposed text
    if (char32_t base = sin_acento(c)) c = base;
    agregar_utf8(salida, minuscula(c));
  }
  return salida;
}

std::string solo_digitos(std::string_view texto) {
  std::string salida;
  for (char c : texto)
    if (c >= '0' && c <= '9') salida += c;
  return salida;
}

Busqueda::Busqueda(std::string_view q) : texto(normalizar_texto(q)), digitos(solo_digitos(q)) {}

bool coincide(const Busqueda& b, std::string_view textos, std::string_view digitos) {
  if (b.vacia()) return true;
  if (textos.find(b.texto) != std::string_view::npos) return true;
  return b.digitos.size() >= 4 && digitos.find(b.digitos) != std::string_view::npos;
}

std::string clave_de_documento(std::string_view documento) {
  std::string clave;
  for (char c : normalizar_texto(documento))
    if (std::isalnum(static_cast<unsigned char>(c))) clave += c;
  // "N/A", "S/N", "0", "-": what is typed for no document is nobody's.
  if (clave.find_first_of("123456789") == std::string::npos) return {};
  return clave;
}
