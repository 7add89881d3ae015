/*
 * Helpers that read string fields out of JSON objects and count the code points of a UTF-8 text.
 */
#include "textos.hpp"

const std::string* texto_de(const json& objeto, std::string_view clave) {
  auto it = objeto.find(clave);
  if (it == objeto.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

// Counts code points, not bytes.
std::size_t caracteres(std::string_view texto) {
  std::size_t n = 0, pos = 0;
  while (pos < texto.size()) {
    siguiente_codigo(texto, pos);
    ++n;
  }
  return n;
}
