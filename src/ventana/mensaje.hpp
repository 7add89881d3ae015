// Reading one page message, alike on every platform. Internal to ventana.
#pragma once
#include <cstddef>
#include <string_view>

#include "comun.hpp"

namespace ventana::detalle {

// Page messages are capped: the largest legitimate one (a portfolio import
// body) is far below this.
inline constexpr std::size_t MENSAJE_MAXIMO = 32u << 20;
// Reading a message larger than this would be felt in the window: it is
// read on a thread of its own and only its handling comes back.
inline constexpr std::size_t MENSAJE_GRANDE = 64u << 10;

// The message as an object, or the refusal to answer with. A member named
// twice is refused, as in the configuration file: arguments must mean one
// thing.
Resultado<json> leer_mensaje(std::string_view texto);

}  // namespace ventana::detalle
