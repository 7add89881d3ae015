/*
 * Holds the fixed tables of countries, currencies and per-role permissions, and builds a
 * business's JSON record from its stored row. Every role check goes through permitido, which
 * permisos_de runs over the full permission list to list what a role holds. negocio_json reads one
 * row, falls back to built-in brand and collection defaults when the stored JSON is absent or not
 * an object, and works out the business's current day in its country's time zone, or in the
 * default zone when the country code is not in the table.
 */
#include "negocio.hpp"

#include <array>

#include "fechas.hpp"

namespace {
// buscar_pais matches on the code field only and negocio_json reads the zone field, so a country
// absent from this table still loads, just with the default zone.
constexpr std::array<Pais, 5> PAISES{{{"HN", "HNL", "America/Tegucigalpa"},
                                      {"SV", "USD", "America/El_Salvador"},
                                      {"GT", "GTQ", "America/Guatemala"},
                                      {"NI", "NIO", "America/Managua"},
                                      {"CR", "CRC", "America/Costa_Rica"}}};
constexpr std::array<std::string_view, 5> MONEDAS{"USD", "HNL", "GTQ", "NIO", "CRC"};

// The list permisos_de walks: a permission left out of it is never listed for any role, even one
// permitido grants.
constexpr std::string_view TODOS[] = {
    "equipos.ver",       "equipos.alta",    "equipos.ordenes", "equipos.liberar",        "equipos.renombrar",
    "clientes.ver",      "clientes.editar", "creditos.crear",  "creditos.editar",        "creditos.anular",
    "creditos.importar", "pagos.registrar", "pagos.anular",    "ajustes.credito",        "gestiones.registrar",
    "reportes.ver",      "caja.propia",     "negocio.editar",  "negocio.cuentasRescate", "usuarios.gestionar"};

bool permitido(std::string_view rol, std::string_view permiso) {
  if (rol == "DUENO") return true;
  // Everything but the rescue accounts.
  if (rol == "ADMIN") return permiso != "negocio.cuentasRescate";
  // Enrols phones, creates clients and sales, takes payments.
  static const std::string_view VENDEDOR[] = {"equipos.ver",         "equipos.alta",   "clientes.ver",
                                              "clientes.editar",     "creditos.crear", "pagos.registrar",
                                              "gestiones.registrar", "caja.propia"};
  // Sees the portfolio, takes payments, records collection work.
  static const std::string_view COBRADOR[] = {"clientes.ver", "pagos.registrar", "gestiones.registrar", "caja.propia"};
  // Generic so the same linear scan serves both arrays, which have different lengths.
  auto en = [&](const auto& lista) {
    for (auto p : lista)
      if (p == permiso) return true;
    return false;
  };
  if (rol == "VENDEDOR") return en(VENDEDOR);
  if (rol == "COBRADOR") return en(COBRADOR);
  return false;
}

json texto_o_nulo(const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); }

// A missing value, unparseable text or parsed JSON that is not an object (an array, say) all give
// si_falta whole; a valid object is returned as stored, with no default keys merged into it.
json objeto_guardado(const std::optional<std::string>& texto, json si_falta) {
  if (!texto) return si_falta;
  auto leido = leer_json(*texto);
  return leido && leido->is_object() ? *leido : si_falta;
}
}  // namespace

const Pais* buscar_pais(std::string_view codigo) {
  for (const auto& p : PAISES)
    if (p.codigo == codigo) return &p;
  return nullptr;
}

bool es_moneda(std::string_view codigo) {
  for (auto m : MONEDAS)
    if (m == codigo) return true;
  return false;
}

bool es_rol(std::string_view rol) { return rol == "DUENO" || rol == "ADMIN" || rol == "VENDEDOR" || rol == "COBRADOR"; }

std::vector<std::string> permisos_de(std::string_view rol) {
  std::vector<std::string> lista;
  for (auto p : TODOS)
    if (permitido(rol, p)) lista.emplace_back(p);
  return lista;
}

bool rol_puede(std::string_view rol, std::string_view permiso) { return permitido(rol, permiso); }

// Cuts the business name to its first 40 code points by decoding and re-encoding each one, so a
// multibyte letter is never split: a 50-letter name keeps 40, a 12-letter one keeps all 12.
json marca_por_defecto(std::string_view nombre) {
  std::string visible;
  std::size_t pos = 0;
  for (int n = 0; n < 40 && pos < nombre.size(); ++n) agregar_utf8(visible, siguiente_codigo(nombre, pos));
  return {{"nombreVisible", visible}, {"colorPrimario", "#12161C"}, {"colorAcento", "#2450C8"},
          {"colorFondo", "#F6F7F9"},  {"telefonos", json::array()}, {"mostrarMonto", false}};
}

// Used whenever a business has no stored collection policy or the stored text is not an object.
json cobranza_por_defecto() {
  return {{"diasGracia", 2},
          {"mora", {{"tipo", "NINGUNO"}, {"valor", 0}}},
          {"diasPorVencer", 3},
          {"bloqueoAutomatico", {{"activo", false}, {"diasDeAtraso", 3}}},
          {"desbloquearAlPagar", true},
          {"recordatorios", {{"activo", false}, {"diasAntes", {1, 0}}}},
          {"horaEvaluacion", 8},
          {"maxDiasPromesa", 7}};
}

// Gives nullopt when no row has this id. Column 11 is only a flag for a stored logo, so the logo
// bytes are never read here, and decimales is 2 whatever the currency.
std::optional<json> negocio_json(Base& base, const std::string& id, std::int64_t ahora_ms) {
  auto s = base.consulta(
      "SELECT nombre, pais, moneda, moneda_cambiable, telefono, direccion, documento_fiscal, "
      "correo_verificado, puede_dar_de_alta, marca, cobranza, logo_tipo IS NOT NULL "
      "FROM negocios WHERE id = ?1",
      id);
  if (!s.paso()) return std::nullopt;
  std::string nombre = s.texto(0), pais = s.texto(1);
  const Pais* p = buscar_pais(pais);
  std::string zona(p ? p->zona : ZONA_PREDETERMINADA);
  return json{{"id", id},
              {"nombre", nombre},
              {"pais", pais},
              {"moneda", s.texto(2)},
              {"monedaCambiable", s.entero(3) != 0},
              {"decimales", 2},
              {"zonaHoraria", zona},
              {"telefono", texto_o_nulo(s.texto_opcional(4))},
              {"direccion", texto_o_nulo(s.texto_opcional(5))},
              {"documentoFiscal", texto_o_nulo(s.texto_opcional(6))},
              {"correoVerificado", s.entero(7) != 0},
              {"puedeDarDeAlta", s.entero(8) != 0},
              {"marca", objeto_guardado(s.texto_opcional(9), marca_por_defecto(nombre))},
              {"cobranza", objeto_guardado(s.texto_opcional(10), cobranza_por_defecto())},
              {"tieneLogo", s.entero(11) != 0},
              {"hoy", fecha_en_zona(ahora_ms, zona)}};
}
