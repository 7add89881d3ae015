#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"
#include "resultado.hpp"

// Reads one call's arguments by key. A required key that is missing, or a
// value of the wrong JSON type, fails with the argument-error text naming
// the command and the key (never the value). Optional keys that are missing
// or null take their default. Other keys are ignored.
class Argumentos {
 public:
  Argumentos(std::string_view comando, const json& objeto);

  Resultado<std::string> texto(std::string_view clave) const;
  Resultado<std::optional<std::string>> texto_opcional(std::string_view clave) const;
  Resultado<bool> booleano(std::string_view clave) const;
  Resultado<bool> booleano_o(std::string_view clave, bool defecto) const;
  // Any JSON number.
  Resultado<double> numero(std::string_view clave) const;
  // A non-negative JSON integer.
  Resultado<std::uint64_t> entero_o(std::string_view clave, std::uint64_t defecto) const;
  // Any JSON value, null included; required.
  Resultado<json> valor(std::string_view clave) const;
  // Any JSON value; null when missing.
  json valor_o_null(std::string_view clave) const;

  std::string_view comando() const { return comando_; }

 private:
  const json* buscar(std::string_view clave) const;
  std::string error(std::string_view clave, std::string_view motivo) const;

  std::string comando_;
  const json& objeto_;
};
