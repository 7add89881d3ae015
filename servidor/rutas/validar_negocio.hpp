// The business area's checks: what the settings screens refuse to send is
// refused here too, with the same limits and words.
#pragma once
#include <optional>
#include <string>

#include "nucleo.hpp"

// Each answers the value to store, or the 400 answer in `error`.
std::optional<json> marca_valida(const json& marca, Respuesta& error);
std::optional<json> cobranza_valida(const json& politica, Respuesta& error);

struct Logo {
  std::string tipo, base64;
};
std::optional<Logo> logo_valido(const json& cuerpo, Respuesta& error);
