#include "redondeo.hpp"

namespace credito {

// The products are taken in 128 bits: an amount times a rate or a running
// total may pass 64 bits before the division brings it back.
std::int64_t redondear(std::int64_t numerador, std::int64_t multiplicador, std::int64_t denominador) {
  __int128 producto = static_cast<__int128>(numerador) * multiplicador;
  return static_cast<std::int64_t>((producto * 2 + denominador) / (static_cast<__int128>(denominador) * 2));
}

std::int64_t parte_entera(std::int64_t numerador, std::int64_t multiplicador, std::int64_t denominador) {
  __int128 producto = static_cast<__int128>(numerador) * multiplicador;
  return static_cast<std::int64_t>(producto / denominador);
}

}  // namespace credito
