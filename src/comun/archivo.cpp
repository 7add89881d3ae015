#include "archivo.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "texto_del_sistema.hpp"

Resultado<std::string> leer_archivo_entero(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return fallo(utf8_de_ruta(ruta) + ": " + std::strerror(errno));
  std::string texto;
  char bloque[64 * 1024];
  // istream::read turns the buffer's exceptions into badbit; iterating the
  // buffer directly would let them escape.
  while (f.read(bloque, sizeof bloque) || f.gcount() > 0) {
    texto.append(bloque, static_cast<std::size_t>(f.gcount()));
    if (!f) break;
  }
  if (f.bad()) return fallo(utf8_de_ruta(ruta) + ": " + std::strerror(errno ? errno : EIO));
  return texto;
}
