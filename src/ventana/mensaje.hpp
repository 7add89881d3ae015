// Reading and dispatching one page message, alike on every platform.
// Internal to ventana.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "comun.hpp"
#include "ventana.hpp"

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

// The reply's text: {"ok":true,"valor":…} or {"ok":false,"error":…}.
std::string sobre_de_respuesta(const Resultado<registro>& resultado);

// Answers a page message once through `responder`: a window operation goes
// to `operar_ventana`, a command call to the hooks (their refusal text when
// the name is unknown), anything else is refused. Runs on the thread that
// owns the window.
void atender_mensaje(const json& mensaje, Entorno& entorno, const Ganchos& ganchos,
                     const std::function<Resultado<registro>(const std::string&)>& operar_ventana,
                     const std::function<void(Resultado<registro>)>& responder);

}  // namespace ventana::detalle
