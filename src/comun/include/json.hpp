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

// Parses without exceptions, in time linear in the text. Fails (nullopt) on
// malformed text, on numbers out of range and on a value nested in
// `profundidad_maxima` or more arrays and objects, so a hostile value can
// never reach a recursive writer that would overflow the stack. A member
// named twice keeps its last value.
std::optional<json> leer_json(std::string_view texto, std::size_t profundidad_maxima = PROFUNDIDAD_MAXIMA_JSON);

// The same, and it also fails when an object names a member twice: text
// that must mean one thing (the configuration file, a command's arguments)
// is not left to whichever copy a reader happens to keep.
std::optional<json> leer_json_sin_repetidas(std::string_view texto,
                                            std::size_t profundidad_maxima = PROFUNDIDAD_MAXIMA_JSON);
