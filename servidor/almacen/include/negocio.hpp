// negocio: the business record as the interface reads it, the countries and
// currencies, and what each role may do.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base.hpp"
#include "comun.hpp"

struct Pais {
  std::string_view codigo, moneda, zona;
};
// HN, SV, GT, NI, CR; nullptr for any other code.
const Pais* buscar_pais(std::string_view codigo);
bool es_moneda(std::string_view codigo);

// DUENO, ADMIN, VENDEDOR, COBRADOR.
bool es_rol(std::string_view rol);
// The permission names of a role, in the interface's order.
std::vector<std::string> permisos_de(std::string_view rol);
bool rol_puede(std::string_view rol, std::string_view permiso);

// The lock-screen brand and collection policy a business has before any edit.
json marca_por_defecto(std::string_view nombre);
json cobranza_por_defecto();

// The `Negocio` of `id` with `hoy` for the instant given; nullopt if absent.
std::optional<json> negocio_json(Base& base, const std::string& id, std::int64_t ahora_ms);
