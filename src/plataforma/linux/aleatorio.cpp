/*
 * Fills a buffer with random bytes from getrandom, retrying after interrupted calls and short
 * reads until every byte is filled.
 */
#include <sys/random.h>

#include <cerrno>

#include "plataforma.hpp"

namespace plataforma {

Resultado<void> bytes_aleatorios(std::span<std::byte> destino) {
  std::size_t hecho = 0;
  while (hecho < destino.size()) {
    ssize_t n = getrandom(destino.data() + hecho, destino.size() - hecho, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fallo("El sistema no entregó números aleatorios.");
    }
    hecho += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace plataforma
