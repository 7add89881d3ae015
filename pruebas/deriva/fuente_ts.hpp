// Reading the few TypeScript forms the drift checks compare: string
// literals after a given beginning, arrays and unions of them, and numbers.
// Anything else where one is expected is a failed reading (nothing), never
// a guess.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deriva {

// A file of the interface's sources by its path under src/; "" when it
// cannot be read.
std::string de_la_interfaz(const std::string& ruta);

// A failure's note naming both sides: "interfaz/src/<ts> and <cpp> no
// longer agree".
std::string desacuerdo(std::string_view ts, std::string_view cpp);

// The text from `inicio` on; nothing when `inicio` is not in it.
std::optional<std::string> desde(const std::string& fuente, const std::string& inicio);

// The double-quoted literal after `inicio` ("name = "), past white space.
std::optional<std::string> texto_tras(const std::string& fuente, const std::string& inicio);
// The literals of the array after `inicio` ("name = [").
std::optional<std::vector<std::string>> lista_tras(const std::string& fuente, const std::string& inicio);
// The literals of the union type after `inicio` ("type Name ="), up to ";".
std::optional<std::vector<std::string>> union_tras(const std::string& fuente, const std::string& inicio);
// The decimal number after `inicio`, "_" separators allowed.
std::optional<std::uint64_t> numero_tras(const std::string& fuente, const std::string& inicio);

}  // namespace deriva
