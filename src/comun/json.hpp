#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// `json` keeps object keys sorted (a std::map); `registro` keeps the order
// in which fields are set, for records with a declared order.
using json = nlohmann::json;
using registro = nlohmann::ordered_json;

// Compact text; invalid UTF-8 inside strings becomes U+FFFD instead of
// throwing, so writing never fails.
std::string volcar(const json& valor);
std::string volcar(const registro& valor);

inline constexpr std::size_t PROFUNDIDAD_MAXIMA_JSON = 128;

// Parses without exceptions. Fails (nullopt) on malformed text, on numbers
// out of range and on nesting deeper than `profundidad_maxima`, so a hostile
// value can never reach a recursive writer that would overflow the stack.
std::optional<json> leer_json(std::string_view texto,
                              std::size_t profundidad_maxima = PROFUNDIDAD_MAXIMA_JSON);
