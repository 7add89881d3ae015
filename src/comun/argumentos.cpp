/*
 * Reads typed values out of one command's JSON arguments. Every accessor finds its key through
 * buscar, which answers nullptr both for a missing key and when the held value is not an object,
 * and then checks the JSON type. Required accessors fail with "falta" on a missing key, while the
 * "_o" and "_opcional" ones return their default for a missing key or null. objeto_ is a
 * reference, so the json handed to the constructor must outlive the Argumentos.
 */
#include "argumentos.hpp"

Argumentos::Argumentos(std::string_view comando, const json& objeto) : comando_(comando), objeto_(objeto) {}

const json* Argumentos::buscar(std::string_view clave) const {
  if (!objeto_.is_object()) return nullptr;
  auto it = objeto_.find(clave);
  return it == objeto_.end() ? nullptr : &*it;
}

std::string Argumentos::error(std::string_view clave, std::string_view motivo) const {
  return "argumento `" + std::string(clave) + "` inválido para el comando `" + comando_ + "`: " + std::string(motivo);
}

Resultado<std::string> Argumentos::texto(std::string_view clave) const {
  const json* v = buscar(clave);
  if (!v) return fallo(error(clave, "falta"));
  // A present null is not a string, so it fails here instead of counting as missing.
  if (!v->is_string()) return fallo(error(clave, "se esperaba un texto"));
  return v->get<std::string>();
}

Resultado<std::optional<std::string>> Argumentos::texto_opcional(std::string_view clave) const {
  const json* v = buscar(clave);
  if (!v || v->is_null()) return std::optional<std::string>{};
  if (!v->is_string()) return fallo(error(clave, "se esperaba un texto"));
  return std::optional<std::string>{v->get<std::string>()};
}

Resultado<bool> Argumentos::booleano(std::string_view clave) const {
  const json* v = buscar(clave);
  if (!v) return fallo(error(clave, "falta"));
  if (!v->is_boolean()) return fallo(error(clave, "se esperaba true o false"));
  return v->get<bool>();
}

Resultado<bool> Argumentos::booleano_o(std::string_view clave, bool defecto) const {
  const json* v = buscar(clave);
  if (!v || v->is_null()) return defecto;
  if (!v->is_boolean()) return fallo(error(clave, "se esperaba true o false"));
  return v->get<bool>();
}

Resultado<double> Argumentos::numero(std::string_view clave) const {
  const json* v = buscar(clave);
  if (!v) return fallo(error(clave, "falta"));
  if (!v->is_number()) return fallo(error(clave, "se esperaba un número"));
  // Integers and floats alike are returned as double, so -58 reads as -58.0.
  return v->get<double>();
}

// The unsigned check comes first so that values above the signed maximum, up to
// 18446744073709551615, are accepted. A signed value passes only when it is 0 or more. Floats such
// as 3.0 fail both checks.
Resultado<std::uint64_t> Argumentos::entero_o(std::string_view clave, std::uint64_t defecto) const {
  const json* v = buscar(clave);
  if (!v || v->is_null()) return defecto;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v->get<std::int64_t>());
  return fallo(error(clave, "se esperaba un número entero no negativo"));
}

Resultado<json> Argumentos::valor(std::string_view clave) const {
  const json* v = buscar(clave);
  if (!v) return fallo(error(clave, "falta"));
  // The value is returned even when it is null; only absence fails.
  return *v;
}

json Argumentos::valor_o_null(std::string_view clave) const {
  const json* v = buscar(clave);
  return v ? *v : json(nullptr);
}
