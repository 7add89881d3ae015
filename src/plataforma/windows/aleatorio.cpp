// The system's random source (Windows); compiled only in Windows builds.
#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>

#include "plataforma.hpp"

namespace plataforma {

Resultado<void> bytes_aleatorios(std::span<std::byte> destino) {
  if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(destino.data()), static_cast<ULONG>(destino.size()),
                      BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
    return fallo("El sistema no entregó números aleatorios.");
  return {};
}

}  // namespace plataforma
#endif
