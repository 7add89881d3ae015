#include "json.hpp"

std::string volcar(const json& valor) {
  return valor.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string volcar(const registro& valor) {
  return valor.dump(-1, ' ', false, registro::error_handler_t::replace);
}

std::optional<json> leer_json(std::string_view texto, std::size_t profundidad_maxima) {
  bool demasiado_hondo = false;
  auto vigilar = [&](int profundidad, json::parse_event_t, json&) {
    // The outermost value sits at depth 0.
    if (static_cast<std::size_t>(profundidad) >= profundidad_maxima) demasiado_hondo = true;
    return !demasiado_hondo;
  };
  json valor = json::parse(texto.begin(), texto.end(), vigilar, /*allow_exceptions=*/false);
  if (demasiado_hondo || valor.is_discarded()) return std::nullopt;
  return valor;
}
