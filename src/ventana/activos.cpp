/*
 * Looks up embedded assets by exact path and decodes each one's Brotli bytes from the table's
 * shared data buffer.
 */
#include <brotli/decode.h>

#include <algorithm>

#include "ventana.hpp"

namespace ventana {

const Activo* TablaDeActivos::buscar(std::string_view ruta) const {
  // Binary search, so entradas_ must be sorted by ruta; the equality test afterwards turns the
  // lower bound into an exact match.
  auto it = std::lower_bound(entradas_.begin(), entradas_.end(), ruta,
                             [](const Activo& a, std::string_view r) { return a.ruta < r; });
  return it != entradas_.end() && it->ruta == ruta ? &*it : nullptr;
}

Resultado<std::string> TablaDeActivos::contenido(const Activo& a) const {
  // Range check on the compressed slice, done before any decoding.
  if (a.inicio + a.largo > datos_.size()) return fallo("activo fuera de la tabla");
  std::string salida(a.largo_original, '\0');
  std::size_t largo = salida.size();
  auto r = BrotliDecoderDecompress(a.largo, datos_.data() + a.inicio, &largo,
                                   reinterpret_cast<std::uint8_t*>(salida.data()));
  // A decoded size other than largo_original fails, so a truncated stream is not returned as a
  // shorter file.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || largo != a.largo_original)
    return fallo("activo dañado: " + std::string(a.ruta));
  return salida;
}

}  // namespace ventana
