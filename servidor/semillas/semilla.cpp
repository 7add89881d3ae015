/*
 * Checks a JSON seed, creates the core tables and rewrites the base from a seed. leer_semilla
 * checks businesses first, since users, devices and the cartera part name business ids, and
 * returns the seed with absent lists filled in. sembrar empties the tables, writes businesses,
 * users and memberships, hands devices and cartera to their own writers and stamps the schema
 * version, all in one transaction. base_vacia reads that stamp and the row counts to decide
 * whether to seed.
 */
#include "semilla.hpp"

#include <map>
#include <set>

#include "cartera.hpp"
#include "cripto.hpp"
#include "equipos.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "semilla_cartera.hpp"
#include "semilla_equipos.hpp"

namespace {
// Raised whenever the tables change: a base written by an older stand-in
// is seeded afresh instead of being read with columns it lacks.
constexpr int VERSION_DE_LA_BASE = 3;

// Holds the core tables only; device and cartera tables come from their own schema functions. IF
// NOT EXISTS leaves existing tables as they are and adds no column to them, which is why
// base_vacia also checks the version.
const char* const ESQUEMA = R"sql(
CREATE TABLE IF NOT EXISTS negocios(
  id TEXT PRIMARY KEY, nombre TEXT NOT NULL, pais TEXT NOT NULL, moneda TEXT NOT NULL,
  moneda_cambiable INTEGER NOT NULL DEFAULT 1, telefono TEXT, direccion TEXT,
  documento_fiscal TEXT, correo_verificado INTEGER NOT NULL DEFAULT 0,
  puede_dar_de_alta INTEGER NOT NULL DEFAULT 0, marca TEXT, cobranza TEXT,
  logo_tipo TEXT, logo TEXT, creado_ms INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS usuarios(
  id TEXT PRIMARY KEY, nombre TEXT NOT NULL, correo TEXT NOT NULL UNIQUE,
  clave_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS membresias(
  usuario_id TEXT NOT NULL REFERENCES usuarios(id) ON DELETE CASCADE,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  rol TEXT NOT NULL, activo INTEGER NOT NULL DEFAULT 1, ultimo_ingreso_ms INTEGER,
  PRIMARY KEY(usuario_id, negocio_id));
CREATE TABLE IF NOT EXISTS sesiones(
  id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE,
  usuario_id TEXT NOT NULL REFERENCES usuarios(id) ON DELETE CASCADE,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  tipo TEXT NOT NULL, etiqueta TEXT, creada_ms INTEGER NOT NULL, ultimo_uso_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS codigos(
  proposito TEXT NOT NULL, clave TEXT NOT NULL, codigo_hash TEXT NOT NULL,
  vence_ms INTEGER NOT NULL, fallas INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(proposito, clave));
)sql";

// Checks one business: a unique non-empty id, a name that is not blank after trimming, a known
// country, and a valid currency when one is given. Contact members may be text or null,
// correoVerificado and monedaCambiable must be booleans, and marca and cobranza must be objects.
Resultado<void> revisar_negocio(const json& n, std::set<std::string>& ids) {
  if (!n.is_object()) return fallo("negocios: each one is an object");
  auto id = n.value("id", json()), nombre = n.value("nombre", json()), pais = n.value("pais", json());
  if (!id.is_string() || id.get<std::string>().empty() || !ids.insert(id.get<std::string>()).second)
    return fallo("negocios: a unique text id each");
  std::string donde = "negocio " + id.get<std::string>() + ": ";
  if (!nombre.is_string() || recortar(nombre.get<std::string>()).empty()) return fallo(donde + "nombre");
  if (!pais.is_string() || !buscar_pais(pais.get<std::string>())) return fallo(donde + "pais");
  if (n.contains("moneda") && (!n["moneda"].is_string() || !es_moneda(n["moneda"].get<std::string>())))
    return fallo(donde + "moneda");
  for (const char* k : {"telefono", "direccion", "documentoFiscal"})
    if (n.contains(k) && !n[k].is_string() && !n[k].is_null()) return fallo(donde + k);
  for (const char* k : {"correoVerificado", "monedaCambiable"})
    if (n.contains(k) && !n[k].is_boolean()) return fallo(donde + k);
  for (const char* k : {"marca", "cobranza"})
    if (n.contains(k) && !n[k].is_object()) return fallo(donde + k);
  return {};
}

Resultado<void> revisar_usuario(const json& u, const std::set<std::string>& negocios, std::set<std::string>& ids,
                                std::set<std::string>& correos) {
  if (!u.is_object()) return fallo("usuarios: each one is an object");
  auto id = u.value("id", json());
  if (!id.is_string() || id.get<std::string>().empty() || !ids.insert(id.get<std::string>()).second)
    return fallo("usuarios: a unique text id each");
  std::string donde = "usuario " + id.get<std::string>() + ": ";
  for (const char* k : {"nombre", "correo", "clave"})
    if (!u.contains(k) || !u[k].is_string() || u[k].get<std::string>().empty()) return fallo(donde + k);
  std::string correo = u["correo"].get<std::string>();
  if (correo != minusculas_ascii(recortar(correo)) || !correos.insert(correo).second)
    return fallo(donde + "correo (unique, trimmed, lower case)");
  if (!u.contains("negocios") || !u["negocios"].is_array()) return fallo(donde + "negocios");
  std::set<std::string> propios;
  for (const auto& m : u["negocios"]) {
    if (!m.is_object() || !m.value("id", json()).is_string() || !negocios.contains(m["id"].get<std::string>()) ||
        !propios.insert(m["id"].get<std::string>()).second)
      return fallo(donde + "negocios: each an existing business, once");
    if (!m.value("rol", json()).is_string() || !es_rol(m["rol"].get<std::string>())) return fallo(donde + "rol");
    if (m.contains("activo") && !m["activo"].is_boolean()) return fallo(donde + "activo");
  }
  return {};
}

// Seeds hash the same passwords again at every reset; Argon2 is slow on
// purpose, so each text is hashed once per process.
const std::string& hash_recordado(const std::string& clave) {
  // Keyed by the plain text and kept for the life of the process, so users who share a password
  // share one hash computation.
  static std::map<std::string, std::string> ya;
  auto it = ya.find(clave);
  if (it == ya.end()) it = ya.emplace(clave, hash_de_clave(clave)).first;
  return it->second;
}

// Absent, null and non-text members all give an empty value, which is written as NULL.
std::optional<std::string> opcional(const json& n, const char* clave) {
  auto it = n.find(clave);
  if (it == n.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Writes one checked business. moneda defaults to the country's currency, and buscar_pais cannot
// fail here because revisar_negocio accepted the country. ?9 is bound twice, so puede_dar_de_alta
// always equals correo_verificado, which defaults to true; monedaCambiable also defaults to true.
// marca and cobranza are stored as JSON text.
void sembrar_negocio(Base& base, const json& n, std::int64_t ahora_ms) {
  std::string pais = n["pais"];
  std::string moneda = n.value("moneda", std::string(buscar_pais(pais)->moneda));
  bool verificado = n.value("correoVerificado", true);
  std::optional<std::string> marca, cobranza;
  if (n.contains("marca")) marca = volcar(n["marca"]);
  if (n.contains("cobranza")) cobranza = volcar(n["cobranza"]);
  base.cambiar(
      "INSERT INTO negocios(id, nombre, pais, moneda, moneda_cambiable, telefono, direccion, "
      "documento_fiscal, correo_verificado, puede_dar_de_alta, marca, cobranza, creado_ms) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9, ?10, ?11, ?12)",
      n["id"].get<std::string>(), n["nombre"].get<std::string>(), pais, moneda, n.value("monedaCambiable", true),
      opcional(n, "telefono"), opcional(n, "direccion"), opcional(n, "documentoFiscal"), verificado, marca, cobranza,
      ahora_ms);
}
}  // namespace

// Accepts a list whose records have a text version for which comparar_versiones against "0" does
// not test false, and a text target and arch when present; other members pass unchecked, and the
// list comes back as given.
Resultado<json> leer_actualizaciones(const json& lista) {
  if (!lista.is_array()) return fallo("a list of update records");
  for (const auto& r : lista) {
    if (!r.is_object() || !r.value("version", json()).is_string() ||
        !comparar_versiones(r["version"].get<std::string>(), "0"))
      return fallo("each update record is an object with a text version like 2.3.0");
    for (const char* k : {"target", "arch"})
      if (r.contains(k) && !r[k].is_string()) return fallo(std::string(k) + ": text");
  }
  return lista;
}

Resultado<json> leer_semilla(std::string_view texto) {
  auto datos = leer_json(texto);
  if (!datos || !datos->is_object()) return fallo("the seed is not a JSON object");
  json s = *datos;
  for (const char* k : {"negocios", "usuarios"})
    if (!s.contains(k) || !s[k].is_array()) return fallo(std::string(k) + ": a list");
  // Absent actualizaciones become an empty list in the returned seed.
  if (!s.contains("actualizaciones")) s["actualizaciones"] = json::array();
  if (auto a = leer_actualizaciones(s["actualizaciones"]); !a) return fallo("actualizaciones: " + a.error());
  // negocios is filled while the businesses are checked and is then used to check users, devices
  // and rescue entries, so this order matters.
  std::set<std::string> negocios, usuarios, correos;
  for (const auto& n : s["negocios"])
    if (auto r = revisar_negocio(n, negocios); !r) return fallo(r.error());
  for (const auto& u : s["usuarios"])
    if (auto r = revisar_usuario(u, negocios, usuarios, correos); !r) return fallo(r.error());
  if (auto r = revisar_equipos_de_semilla(s, negocios); !r) return fallo(r.error());
  if (auto r = revisar_cartera_de_semilla(s); !r) return fallo(r.error());
  return s;
}

void crear_esquema(Base& base) {
  base.guion(ESQUEMA);
  crear_esquema_de_equipos(base);
  crear_esquema_de_cartera(base);
}

// A base needs seeding when its user_version is below VERSION_DE_LA_BASE, as for a new SQLite file
// at 0, or when it has neither a business nor a user.
bool base_vacia(Base& base) {
  auto version = base.consulta("PRAGMA user_version");
  if (version.paso() && version.entero(0) < VERSION_DE_LA_BASE) return true;
  auto s = base.consulta("SELECT (SELECT COUNT(*) FROM negocios) + (SELECT COUNT(*) FROM usuarios)");
  return s.paso() && s.entero(0) == 0;
}

void sembrar(Base& base, const json& semilla, std::int64_t ahora_ms) {
  // Everything below runs in one transaction, which is confirmed only at the end.
  Transaccion t(base);
  // Rows that reference users and businesses are deleted before those users and businesses.
  base.guion(
      "DELETE FROM sesiones; DELETE FROM codigos; "
      "DELETE FROM membresias; DELETE FROM usuarios; DELETE FROM negocios;");
  for (const auto& n : semilla["negocios"]) sembrar_negocio(base, n, ahora_ms);
  for (const auto& u : semilla["usuarios"]) {
    std::string id = u["id"];
    base.cambiar("INSERT INTO usuarios(id, nombre, correo, clave_hash) VALUES (?1, ?2, ?3, ?4)", id,
                 u["nombre"].get<std::string>(), u["correo"].get<std::string>(),
                 hash_recordado(u["clave"].get<std::string>()));
    // activo defaults to true; ultimo_ingreso_ms is left unset.
    for (const auto& m : u["negocios"])
      base.cambiar("INSERT INTO membresias(usuario_id, negocio_id, rol, activo) VALUES (?1, ?2, ?3, ?4)", id,
                   m["id"].get<std::string>(), m["rol"].get<std::string>(), m.value("activo", true));
  }
  sembrar_equipos(base, semilla, ahora_ms);
  sembrar_cartera(base, semilla, ahora_ms);
  // The version is stamped last and inside the transaction, so it is committed together with all
  // the rows above.
  base.guion("PRAGMA user_version = " + std::to_string(VERSION_DE_LA_BASE));
  t.confirmar();
}
