/*
 * Checks a seed's clients and each business's carteraDemo flag, then writes those clients and the
 * demo portfolios of the flagged businesses. revisar_cartera_de_semilla has to accept the seed
 * before sembrar_cartera runs, because the writer dereferences the trimmed name without checking
 * it. Both use opcional: the checker to reject a blank name, the writer to turn each text member
 * into a trimmed optional.
 */
#include "semilla_cartera.hpp"

#include <set>

#include "cartera.hpp"

namespace {
std::optional<std::string> opcional(const json& c, const char* k) {
  auto it = c.find(k);
  // An absent, non-text or whitespace-only value gives nullopt, so a null or "  " field is stored
  // as no value.
  if (it == c.end() || !it->is_string() || recortar(it->get<std::string>()).empty()) return std::nullopt;
  return std::string(recortar(it->get<std::string>()));
}
}  // namespace

Resultado<void> revisar_cartera_de_semilla(const json& s) {
  std::set<std::string> negocios;
  for (const auto& n : s["negocios"]) {
    negocios.insert(n.value("id", ""));
    if (n.contains("carteraDemo") && !n["carteraDemo"].is_boolean())
      return fallo("negocio " + n.value("id", "") + ": carteraDemo (true or false)");
  }
  if (!s.contains("clientes")) return {};
  if (!s["clientes"].is_array()) return fallo("clientes: a list");
  std::set<std::string> ids;
  for (const auto& c : s["clientes"]) {
    // insert's second is false for a repeated id, so the second of two clients with the same id
    // fails here.
    if (!c.is_object() || !c.value("id", json()).is_string() || !ids.insert(c["id"].get<std::string>()).second)
      return fallo("clientes: a unique text id each");
    std::string donde = "cliente " + c["id"].get<std::string>() + ": ";
    if (!c.value("negocio", json()).is_string() || !negocios.contains(c["negocio"].get<std::string>()))
      return fallo(donde + "negocio (an existing business)");
    if (!opcional(c, "nombre")) return fallo(donde + "nombre");
    for (const char* k : {"documento", "telefono", "telefono2", "correo", "direccion", "notas"})
      if (c.contains(k) && !c[k].is_string() && !c[k].is_null()) return fallo(donde + k);
  }
  return {};
}

void sembrar_cartera(Base& base, const json& s, std::int64_t ahora_ms) {
  for (const auto& c : s.value("clientes", json::array())) {
    ClienteNuevo n{.nombre = *opcional(c, "nombre"),
                   .documento = opcional(c, "documento"),
                   .telefono = opcional(c, "telefono"),
                   .telefono2 = opcional(c, "telefono2"),
                   .correo = opcional(c, "correo"),
                   .direccion = opcional(c, "direccion"),
                   .notas = opcional(c, "notas")};
    // The seed's own id is handed to crear_cliente along with the business and the card.
    crear_cliente(base, c["negocio"], n, ahora_ms, c["id"].get<std::string>());
  }
  for (const auto& n : s["negocios"])
    if (n.value("carteraDemo", false)) sembrar_cartera_demo(base, n["id"], ahora_ms);
}
