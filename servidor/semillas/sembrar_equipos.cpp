// Checking and writing the device part of a seed (see semilla_equipos.hpp).
#include <cmath>
#include <stdexcept>

#include "equipos.hpp"
#include "ordenes.hpp"
#include "semilla_equipos.hpp"
#include "simulacion.hpp"

namespace {
// Milliseconds per minute and per day, the units hace multiplies seed ages by.
constexpr std::int64_t MINUTO = 60'000, DIA = 24 * 60 * MINUTO;

// Kinds a device member may hold; estado admits only the two state words, and entero and numero
// admit only values of zero or more.
enum class Clase { texto, estado, booleano, entero, numero, objeto, lista };
struct Clave {
  std::string_view nombre;
  Clase clase;
};
// Every member a device object may carry, with its kind; revisar_equipo rejects any member not
// listed here.
constexpr Clave CLAVES[] = {
    {"id", Clase::texto},
    {"negocio", Clase::texto},
    {"serial", Clase::texto},
    {"imei", Clase::texto},
    {"etiqueta", Clase::texto},
    {"manufacturer", Clase::texto},
    {"model", Clase::texto},
    {"androidVersion", Clase::texto},
    {"desiredState", Clase::estado},
    {"reportedState", Clase::estado},
    {"isDeviceOwner", Clase::booleano},
    {"frpActive", Clase::booleano},
    {"frpSupported", Clase::booleano},
    {"oemUnlockAllowed", Clase::booleano},
    {"segundoPlanoSano", Clase::booleano},
    {"exentoDeAhorro", Clase::booleano},
    {"bloqueadoPorMora", Clase::booleano},
    {"contactoMs", Clase::entero},
    {"intentosFallidosOffline", Clase::entero},
    {"credito", Clase::objeto},
    {"consentimiento", Clase::objeto},
    {"altaHaceDias", Clase::numero},
    {"vistoHaceMin", Clase::numero},
    {"liberadoHaceDias", Clase::numero},
    {"contactoHaceMin", Clase::numero},
    {"ubicacion", Clase::objeto},
    {"simulacion", Clase::objeto},
    {"ordenes", Clase::lista},
};

// A float such as 3.0 fails entero because is_number_integer is false for it; 3 passes both entero
// and numero, and -1 fails both.
bool de_la_clase(const json& v, Clase c) {
  switch (c) {
    case Clase::texto:
      return v.is_string();
    case Clase::estado:
      return v == "ACTIVE" || v == "RESTRICTED";
    case Clase::booleano:
      return v.is_boolean();
    case Clase::entero:
      return v.is_number_integer() && v >= 0;
    case Clase::numero:
      return v.is_number() && v >= 0;
    case Clase::objeto:
      return v.is_object();
    case Clase::lista:
      return v.is_array();
  }
  return false;
}

// Checks one device: its id, then negocio, then each member's kind, then the inner shape of
// ubicacion, simulacion and ordenes. ids is shared across the seed's devices, so a repeated id
// fails on insert; negocios must already hold every business id.
Resultado<void> revisar_equipo(const json& e, const std::set<std::string>& negocios, std::set<std::string>& ids) {
  if (!e.is_object()) return fallo("equipos: each one is an object");
  auto id = e.value("id", json());
  if (!id.is_string() || id.get<std::string>().empty() || !ids.insert(id.get<std::string>()).second)
    return fallo("equipos: a unique text id each");
  std::string donde = "equipo " + id.get<std::string>() + ": ";
  auto negocio = e.value("negocio", json());
  if (!negocio.is_string() || !negocios.contains(negocio.get<std::string>()))
    return fallo(donde + "negocio (an existing business)");
  // The first unknown or wrongly typed member ends the check and is named in the error.
  for (const auto& [clave, valor] : e.items()) {
    const Clave* k = nullptr;
    for (const auto& c : CLAVES)
      if (c.nombre == clave) k = &c;
    if (!k) return fallo(donde + "unknown member " + clave);
    if (!de_la_clase(valor, k->clase)) return fallo(donde + clave);
  }
  // An optional inner member passes when it is absent or of the given kind.
  auto miembro = [](const json& o, const char* clave, Clase clase) {
    return !o.contains(clave) || de_la_clase(o[clave], clase);
  };
  // ubicacion is null here only when it is absent, since a present non-object already failed
  // above.
  if (auto u = e.value("ubicacion", json());
      !u.is_null() && !(u.value("lat", json()).is_number() && u.value("lon", json()).is_number() &&
                        miembro(u, "precisionM", Clase::entero) && miembro(u, "haceMin", Clase::numero)))
    return fallo(donde + "ubicacion: lat and lon, precisionM and haceMin");
  if (auto t = e.value("simulacion", json());
      !t.is_null() &&
      !(miembro(t, "demoraMs", Clase::entero) && miembro(t, "silencio", Clase::booleano) &&
        (!t.contains("falla") || t["falla"].is_null() || t["falla"].value("error", json()).is_string())))
    return fallo(donde + "simulacion: demoraMs, silencio, falla {error}");
  // payload is not checked; it reaches crear_orden as given.
  for (const auto& o : e.value("ordenes", json::array()))
    if (!o.is_object() || !o.value("type", json()).is_string() || !o.value("reason", json()).is_string() ||
        !miembro(o, "haceMin", Clase::numero) || !miembro(o, "error", Clase::texto) ||
        (o.contains("resultado") && o["resultado"] != "APPLIED" && o["resultado"] != "FAILED"))
      return fallo(donde + "ordenes: each with a type and a reason; resultado APPLIED or FAILED");
  return {};
}

// Absent cuentas counts as an empty list; each account needs a text numero and correo.
Resultado<void> revisar_rescate(const json& r, const std::set<std::string>& negocios) {
  if (!r.is_object() || !r.value("negocio", json()).is_string() || !negocios.contains(r["negocio"].get<std::string>()))
    return fallo("rescate: each names an existing negocio");
  auto cuentas = r.value("cuentas", json::array());
  if (!cuentas.is_array()) return fallo("rescate: cuentas is a list");
  for (const auto& c : cuentas)
    if (!c.is_object() || !c.value("numero", json()).is_string() || !c.value("correo", json()).is_string())
      return fallo("rescate: each account has a text numero and correo");
  return {};
}

std::optional<std::string> texto(const json& e, const char* clave) {
  auto it = e.find(clave);
  return it != e.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
}

std::optional<bool> booleano(const json& e, const char* clave) {
  auto it = e.find(clave);
  return it != e.end() && it->is_boolean() ? std::optional<bool>(it->get<bool>()) : std::nullopt;
}

// Turns an age into a moment before ahora: the member's value, or por_defecto when it is absent,
// times unidad, rounded to whole milliseconds. For example, 1.5 days is 129 600 000 ms before
// ahora.
std::int64_t hace(std::int64_t ahora, const json& e, const char* clave, double por_defecto, std::int64_t unidad) {
  return ahora - std::llround(e.value(clave, por_defecto) * static_cast<double>(unidad));
}

// Builds a device from a checked seed object. Unset ages default to enrolment 30 days ago and a
// sighting 5 minutes ago; reportedState follows desiredState, which defaults to ACTIVE.
Equipo equipo_de_semilla(const json& e, std::int64_t ahora) {
  Equipo q;
  q.id = e["id"];
  q.negocio_id = e["negocio"];
  q.serial = texto(e, "serial");
  q.imei = texto(e, "imei");
  q.etiqueta = texto(e, "etiqueta");
  q.fabricante = texto(e, "manufacturer");
  q.modelo = texto(e, "model");
  q.version_android = texto(e, "androidVersion");
  q.estado_deseado = e.value("desiredState", "ACTIVE");
  q.estado_reportado = e.value("reportedState", q.estado_deseado);
  q.creado_ms = hace(ahora, e, "altaHaceDias", 30, DIA);
  q.visto_ms = hace(ahora, e, "vistoHaceMin", 5, MINUTO);
  // A released device stops being owner unless isDeviceOwner, read next, says otherwise.
  if (e.contains("liberadoHaceDias")) {
    q.liberado_ms = hace(ahora, e, "liberadoHaceDias", 0, DIA);
    q.es_dueno = false;
  }
  q.es_dueno = booleano(e, "isDeviceOwner").value_or(q.es_dueno);
  q.frp_activo = booleano(e, "frpActive").value_or(false);
  q.frp_soportado = booleano(e, "frpSupported").value_or(true);
  q.oem_desbloqueo = booleano(e, "oemUnlockAllowed").value_or(false);
  q.segundo_plano_sano = booleano(e, "segundoPlanoSano");
  q.exento_de_ahorro = booleano(e, "exentoDeAhorro");
  q.bloqueado_por_mora = booleano(e, "bloqueadoPorMora");
  // The contact moment is set only alongside contactoMs, and defaults to 60 minutes ago.
  if (e.contains("contactoMs")) {
    q.contacto_ms = e["contactoMs"].get<std::int64_t>();
    q.contacto_en_ms = hace(ahora, e, "contactoHaceMin", 60, MINUTO);
  }
  q.intentos_offline = e.value("intentosFallidosOffline", std::int64_t{0});
  q.credito = e.value("credito", json());
  if (q.credito.is_object() && q.credito.value("id", json()).is_string()) q.credito_id = q.credito["id"];
  q.consentimiento = e.value("consentimiento", json());
  // Degrees are stored as millionths, so lat 4.711 becomes 4 711 000; precision defaults to 30 m
  // and the fix to 30 minutes ago.
  if (auto u = e.value("ubicacion", json()); u.is_object())
    q.posicion = Posicion{std::llround(u["lat"].get<double>() * 1e6), std::llround(u["lon"].get<double>() * 1e6),
                          u.value("precisionM", std::int64_t{30}), hace(ahora, u, "haceMin", 30, MINUTO)};
  return q;
}

// Gives the device a simulated phone that has been on the air since its last sighting, or since
// its enrolment when it has none, and lays the seed's simulacion over telefono_nuevo's defaults.
void sembrar_telefono(Base& base, const Equipo& q, const json& e, std::int64_t ahora) {
  TelefonoSimulado t = telefono_nuevo(base, q.negocio_id, q.id, ahora);
  t.al_aire_ms = q.visto_ms.value_or(q.creado_ms);
  // Were the interval 60 000 ms, an on-air moment of 125 000 would give a phase of 5 000.
  t.fase_ms = t.al_aire_ms % INTERVALO_DE_REPORTE_MS;
  if (q.posicion) t.lugar = {q.posicion->lat_e6, q.posicion->lon_e6, q.posicion->precision_m, 0};
  const json s = e.value("simulacion", json::object());
  t.demora_ms = s.value("demoraMs", t.demora_ms);
  t.silencio = s.value("silencio", false);
  t.falla = s.value("falla", json());
  guardar_telefono(base, q.id, t);
}

// Creates each order haceMin minutes before ahora, or at ahora when haceMin is absent, and when
// resultado is given resolves the order one minute after creation.
void sembrar_ordenes(Base& base, const Equipo& q, const json& e, std::int64_t ahora) {
  for (const auto& o : e.value("ordenes", json::array())) {
    const std::int64_t creada = hace(ahora, o, "haceMin", 0, MINUTO);
    OrdenNueva nueva{.negocio_id = q.negocio_id,
                     .equipo_id = q.id,
                     .tipo = o["type"],
                     .motivo = o["reason"],
                     .carga = o.value("payload", json())};
    auto id = crear_orden(base, nueva, creada);
    // A refused order throws an error naming the device and order type; under sembrar, this leaves
    // before the transaction is confirmed.
    if (!id)
      throw std::runtime_error("equipo " + q.id + ": " + o["type"].get<std::string>() + ": " + id.error().mensaje);
    const std::string resultado = o.value("resultado", "");
    if (resultado.empty()) continue;
    // The new order is found among the pending ones by its id; FAILED records the given error or a
    // default text.
    for (const auto& p : ordenes_pendientes(base)) {
      if (p.id != *id) continue;
      if (resultado == "FAILED") fallar_orden(base, p, creada + MINUTO, o.value("error", "el teléfono no pudo"));
      else aplicar_orden(base, p, creada + MINUTO);
    }
  }
}
}  // namespace

// Absent equipos and rescate become empty lists in s, so a seed returned by leer_semilla always
// has both lists, which sembrar_equipos reads without checking; device ids must be unique across
// all businesses.
Resultado<void> revisar_equipos_de_semilla(json& s, const std::set<std::string>& negocios) {
  for (const char* k : {"equipos", "rescate"}) {
    if (!s.contains(k)) s[k] = json::array();
    if (!s[k].is_array()) return fallo(std::string(k) + ": a list");
  }
  std::set<std::string> ids;
  for (const auto& e : s["equipos"])
    if (auto r = revisar_equipo(e, negocios, ids); !r) return r;
  for (const auto& r : s["rescate"])
    if (auto ok = revisar_rescate(r, negocios); !ok) return ok;
  return {};
}

// Replaces all device-side rows: rescue accounts and confirmations first, then each device
// followed by its phone and orders.
void sembrar_equipos(Base& base, const json& semilla, std::int64_t ahora) {
  // Emptied by the businesses' removal already; said here as well, so no
  // row of an earlier base outlives a new seed.
  base.guion(
      "DELETE FROM auditoria; DELETE FROM ordenes; DELETE FROM codigos_offline; "
      "DELETE FROM telefonos_simulados; DELETE FROM equipos; DELETE FROM altas; "
      "DELETE FROM cuentas_rescate; DELETE FROM muro_confirmado;");
  // Accounts get positions 1, 2, 3 in listed order, counted afresh for each rescue entry; the
  // connection moment defaults to 60 days ago.
  for (const auto& r : semilla["rescate"]) {
    std::int64_t posicion = 0;
    for (const auto& c : r.value("cuentas", json::array()))
      base.cambiar(
          "INSERT INTO cuentas_rescate(negocio_id, posicion, numero, correo, conectada_ms) VALUES (?1, ?2, ?3, ?4, ?5)",
          r["negocio"].get<std::string>(), ++posicion, c["numero"].get<std::string>(), c["correo"].get<std::string>(),
          hace(ahora, c, "conectadaHaceDias", 60, DIA));
    // A confirmation row is written only when confirmadoHaceDias is present.
    if (r.contains("confirmadoHaceDias"))
      base.cambiar("INSERT INTO muro_confirmado(negocio_id, ms) VALUES (?1, ?2)", r["negocio"].get<std::string>(),
                   hace(ahora, r, "confirmadoHaceDias", 0, DIA));
  }
  for (const auto& e : semilla["equipos"]) {
    Equipo q = equipo_de_semilla(e, ahora);
    // A consent record is dated the day the phone was enrolled.
    if (q.consentimiento.is_object() && !q.consentimiento.contains("fecha"))
      q.consentimiento["fecha"] = hoy_del_negocio(base, q.negocio_id, q.creado_ms);
    // The device row is saved before the phone and orders that carry its id.
    guardar_equipo(base, q);
    sembrar_telefono(base, q, e, ahora);
    sembrar_ordenes(base, q, e, ahora);
  }
}
