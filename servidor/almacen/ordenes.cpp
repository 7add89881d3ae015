/*
 * Creates, lists and settles the orders a business sends to a device. crear_orden checks type,
 * reason, device state and payload, ends the still-pending orders of the same family as
 * SUPERSEDED, inserts the new one with an expiry taken from its type, audits it and then moves the
 * device's desired state. A pending order later leaves PENDIENTE through aplicar_orden,
 * fallar_orden or vencer_orden, all of which end in terminar, whose update only touches rows still
 * pending. A lock or unlock that fails or expires puts the desired state back to what the phone
 * last reported.
 */
#include "ordenes.hpp"

#include <cmath>

#include "cripto.hpp"
#include "fechas.hpp"
#include "textos.hpp"

namespace {
// Millisecond units for the expiry periods below.
constexpr std::int64_t MINUTO = 60'000, HORA = 60 * MINUTO, DIA = 24 * HORA;

// A type with an empty familia skips the supersede sweep in crear_orden, and an empty family never
// equals a non-empty one, so such orders neither end others nor are ended by a new order.
struct Tipo {
  std::string_view nombre;
  std::string_view familia;  // a new order ends the pending ones of its family
  std::int64_t vigencia_ms;  // how long it waits for the phone
};
// A lock waits for the phone for weeks; a question about where it is now
// is worthless after a quarter of an hour; a notice within the next day.
constexpr Tipo TIPOS[] = {
    {"LOCK", "estado", 30 * DIA},
    {"UNLOCK", "estado", 30 * DIA},
    {"RELEASE", "liberacion", 30 * DIA},
    {"LOCATE", "ubicacion", 15 * MINUTO},
    {"BEEP", "sonido", 15 * MINUTO},
    {"BEEP_STOP", "sonido", 15 * MINUTO},
    {"PING", "", 15 * MINUTO},
    {"FRP_SET", "muro", 30 * DIA},
    {"AVISO", "", DIA},
};

// Gives nullptr for a name not in TIPOS, which crear_orden turns into a 400 on field type.
const Tipo* buscar_tipo(std::string_view nombre) {
  for (const auto& t : TIPOS)
    if (t.nombre == nombre) return &t;
  return nullptr;
}

// Builds the error side of every expected-returning function here; campo names the offending
// request field and stays empty when no single field is to blame.
std::unexpected<RechazoDeOrden> rechazo(int estado, std::string codigo, std::string mensaje, std::string campo = {}) {
  return std::unexpected(RechazoDeOrden{estado, std::move(codigo), std::move(mensaje), std::move(campo)});
}

std::unexpected<RechazoDeOrden> carga_invalida(std::string mensaje) {
  return rechazo(400, "datos_invalidos", std::move(mensaje), "payload");
}

// A trimmed text of 1 to `maximo` characters.
std::optional<std::string> texto_corto(const json& objeto, std::string_view clave, std::size_t maximo) {
  // texto_de yields nullptr for a missing or non-string key. The length is counted in code points
  // after trimming, so "  hola  " counts 4 and a blank text fails.
  const std::string* t = objeto.is_object() ? texto_de(objeto, clave) : nullptr;
  if (!t) return std::nullopt;
  std::string limpio(recortar(*t));
  if (limpio.empty() || caracteres(limpio) > maximo) return std::nullopt;
  return limpio;
}

bool es_cuenta_de_rescate(Base& base, const std::string& negocio_id, const std::string& numero) {
  auto s = base.consulta("SELECT 1 FROM cuentas_rescate WHERE negocio_id = ?1 AND numero = ?2", negocio_id, numero);
  return s.paso();
}

// The payload kept with the order, or the refusal.
std::expected<json, RechazoDeOrden> leer_carga(Base& base, const OrdenNueva& o, const Equipo& equipo) {
  // Only BEEP, AVISO and FRP_SET carry a payload; every other type gets null, which crear_orden
  // stores as SQL NULL and leaves out of the audit detail. Each branch rebuilds the object, so
  // extra keys sent by the caller are dropped.
  const json& c = o.carga;
  if (o.tipo == "BEEP") {
    auto it = c.is_object() ? c.find("segundos") : c.end();
    // is_number_integer turns down 30.5 and the string "30"; 600 passes and 601 fails.
    if (!c.is_object() || it == c.end() || !it->is_number_integer() || *it < 1 || *it > 600)
      return carga_invalida("Decí cuántos segundos tiene que sonar, de 1 a 600.");
    return json{{"segundos", *it}};
  }
  if (o.tipo == "AVISO") {
    auto titulo = texto_corto(c, "titulo", 60), mensaje = texto_corto(c, "mensaje", 240);
    if (!titulo || !mensaje)
      return carga_invalida("El aviso lleva un título de hasta 60 letras y un mensaje de hasta 240.");
    return json{{"titulo", *titulo}, {"mensaje", *mensaje}};
  }
  if (o.tipo == "FRP_SET") {
    // Checked before the payload, so a phone without support gets 409 even when the payload is
    // also wrong.
    if (!equipo.frp_soportado)
      return rechazo(409, "sin_soporte_frp",
                     "Este teléfono es anterior a Android 11 y no admite la cuenta de rescate.");
    auto it = c.is_object() ? c.find("accountIds") : c.end();
    if (!c.is_object() || it == c.end() || !it->is_array() || it->empty())
      return carga_invalida("Falta decir qué cuentas de rescate se le mandan.");
    // Every id must be a string naming a rescue account of this business; one bad entry refuses
    // the whole list, which is then kept exactly as sent.
    for (const auto& numero : *it)
      if (!numero.is_string() || !es_cuenta_de_rescate(base, o.negocio_id, numero.get<std::string>()))
        return carga_invalida("Una de esas cuentas no es una cuenta de rescate del negocio.");
    return json{{"accountIds", *it}};
  }
  return nullptr;
}

std::expected<void, RechazoDeOrden> revisar_equipo(Base& base, const OrdenNueva& o, const Equipo& equipo,
                                                   std::int64_t ahora_ms) {
  // Checks run in this order: released, release on its way, location consent, then the pause
  // rules.
  if (equipo.liberado_ms)
    return rechazo(409, "equipo_liberado", "Este equipo ya fue liberado: el negocio ya no lo administra.");
  if (liberado_o_liberandose(base, equipo))
    return rechazo(409, "liberacion_en_camino",
                   "La liberación de este equipo ya salió. Hasta que el teléfono la confirme no se le mandan "
                   "otras órdenes.");
  // Consent must be an object whose localizacion is true; a missing key counts as no consent.
  if (o.tipo == "LOCATE" &&
      !(equipo.consentimiento.is_object() && equipo.consentimiento.value("localizacion", false) == true))
    return rechazo(403, "sin_consentimiento",
                   "El cliente no autorizó la localización de este equipo, así que no se puede pedir dónde está.");
  if (o.pausa_hasta && o.tipo != "UNLOCK")
    return rechazo(400, "datos_invalidos", "La fecha de pausa va solo con un desbloqueo.", "pausaHasta");
  // pausa_valida is given the business's own today, not the server's date.
  if (o.pausa_hasta && !pausa_valida(*o.pausa_hasta, hoy_del_negocio(base, o.negocio_id, ahora_ms)))
    return rechazo(400, "datos_invalidos", "Elegí una fecha de hoy a 30 días.", "pausaHasta");
  return {};
}

// The PENDIENTE guard means a row already settled keeps its first estado and resuelta_ms.
void terminar(Base& base, const OrdenPendiente& o, std::string_view estado, std::int64_t ms, const json& detalle) {
  base.cambiar("UPDATE ordenes SET estado = ?2, resuelta_ms = ?3 WHERE id = ?1 AND estado = 'PENDIENTE'", o.id, estado,
               ms);
  anotar_en_auditoria(base, o.equipo_id, o.id, estado, detalle, std::nullopt, ms);
}

// A lock or unlock that never took: the list shows what the phone has.
void volver_a_lo_reportado(Base& base, const OrdenPendiente& o) {
  // Other types never moved the desired state, so there is nothing to put back.
  if (o.tipo != "LOCK" && o.tipo != "UNLOCK") return;
  auto equipo = equipo_por_id(base, o.equipo_id);
  if (!equipo) return;
  equipo->estado_deseado = equipo->estado_reportado;
  // Going back to ACTIVE also clears the arrears flag, so an arrears lock that never reached the
  // phone does not leave the flag set.
  if (equipo->estado_deseado == "ACTIVE" && equipo->bloqueado_por_mora) equipo->bloqueado_por_mora = false;
  guardar_equipo(base, *equipo);
}

// The business's wish changes with the order, before the phone hears of it.
void seguir_la_orden(Base& base, Equipo& equipo, const OrdenNueva& o) {
  if (o.tipo == "LOCK") {
    equipo.estado_deseado = "RESTRICTED";
    // Taken from the order, so a manual lock clears an arrears flag left by an earlier one.
    equipo.bloqueado_por_mora = o.por_mora;
  } else if (o.tipo == "UNLOCK") {
    equipo.estado_deseado = "ACTIVE";
    if (equipo.bloqueado_por_mora) equipo.bloqueado_por_mora = false;
    // Replaced outright: an unlock with no pause date clears any earlier pause.
    equipo.pausa_hasta = o.pausa_hasta;
  } else {
    // Other types leave the device record alone, so there is nothing to save.
    return;
  }
  guardar_equipo(base, equipo);
}

std::vector<OrdenPendiente> leer_pendientes(Sentencia s) {
  std::vector<OrdenPendiente> lista;
  while (s.paso()) {
    // Column 5 may be NULL; NULL and unparseable text both end up as a null payload.
    auto carga = s.es_nulo(5) ? std::optional<json>() : leer_json(s.texto(5));
    lista.push_back({s.texto(0), s.texto(1), s.texto(2), s.entero(3), s.entero(4), carga.value_or(nullptr)});
  }
  return lista;
}

// Ends in a space so callers can append AND or ORDER BY directly.
const char* const PENDIENTES =
    "SELECT id, equipo_id, tipo, creada_ms, vence_ms, carga FROM ordenes WHERE estado = 'PENDIENTE' ";

// Turns degrees into rounded integer millionths: 14.0723456 becomes 14072346. A missing key gives
// 0.
std::int64_t millonesimas(const json& detalle, const char* clave) {
  return std::llround(detalle.value(clave, 0.0) * 1e6);
}
}  // namespace

std::expected<std::string, RechazoDeOrden> crear_orden(Base& base, const OrdenNueva& o, std::int64_t ahora_ms) {
  const Tipo* tipo = buscar_tipo(o.tipo);
  // Field names in refusals are the request's own keys.
  if (!tipo) return rechazo(400, "datos_invalidos", "Esa orden no existe.", "type");
  std::string motivo(recortar(o.motivo));
  if (motivo.empty() || caracteres(motivo) > 200)
    return rechazo(400, "datos_invalidos", "La orden lleva un motivo de hasta 200 letras.", "reason");
  auto equipo = buscar_equipo(base, o.negocio_id, o.equipo_id);
  if (!equipo) return rechazo(404, "no_encontrado", "Ese equipo no está en la lista del negocio.");
  // Device checks come before the payload, whose FRP_SET branch queries the rescue accounts.
  if (auto r = revisar_equipo(base, o, *equipo, ahora_ms); !r) return std::unexpected(r.error());
  auto carga = leer_carga(base, o, *equipo);
  if (!carga) return std::unexpected(carga.error());

  // Made before the sweep so each superseded order can name its successor under por in its audit
  // detail.
  std::string id = id_nuevo();
  if (!tipo->familia.empty())
    for (const auto& vieja :
         leer_pendientes(base.consulta(std::string(PENDIENTES) + "AND equipo_id = ?1", o.equipo_id)))
      if (buscar_tipo(vieja.tipo)->familia == tipo->familia)
        terminar(base, vieja, "SUPERSEDED", ahora_ms, {{"por", id}});
  base.cambiar(
      "INSERT INTO ordenes(id, equipo_id, tipo, motivo, carga, pausa_hasta, por_mora, usuario_id, creada_ms, "
      "vence_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
      id, o.equipo_id, o.tipo, motivo, carga->is_null() ? std::optional<std::string>() : volcar(*carga), o.pausa_hasta,
      o.tipo == "LOCK" && o.por_mora, o.usuario_id, ahora_ms, ahora_ms + tipo->vigencia_ms);
  json detalle = {{"type", o.tipo}, {"reason", motivo}};
  if (!carga->is_null()) detalle["payload"] = *carga;
  if (o.pausa_hasta) detalle["pausaHasta"] = *o.pausa_hasta;
  anotar_en_auditoria(base, o.equipo_id, id, "QUEUED", detalle, o.usuario_id, ahora_ms);

  // The device's wish moves only after the order is inserted and audited.
  seguir_la_orden(base, *equipo, o);
  return id;
}

std::vector<OrdenPendiente> ordenes_pendientes(Base& base) {
  // Oldest first; rowid breaks ties between orders created in the same millisecond.
  return leer_pendientes(base.consulta(std::string(PENDIENTES) + "ORDER BY creada_ms, rowid"));
}

json pendientes_json(Base& base, const std::string& equipo_id) {
  auto s = base.consulta(
      "SELECT id, tipo, motivo, creada_ms, vence_ms FROM ordenes WHERE estado = 'PENDIENTE' AND equipo_id = ?1 "
      "ORDER BY creada_ms, rowid",
      equipo_id);
  json lista = json::array();
  while (s.paso())
    lista.push_back({{"id", s.texto(0)},
                     {"type", s.texto(1)},
                     {"reason", s.texto(2)},
                     {"createdAt", instante_iso(s.entero(3))},
                     {"expiresAt", instante_iso(s.entero(4))}});
  return lista;
}

void aplicar_orden(Base& base, const OrdenPendiente& o, std::int64_t ms, const json& detalle_dado) {
  auto equipo = equipo_por_id(base, o.equipo_id);
  if (!equipo) return;
  json detalle = detalle_dado.is_object() ? detalle_dado : json::object();
  // Last-seen never moves backwards: the later of the stored value and ms, or ms when none is
  // stored.
  equipo->visto_ms = std::max(equipo->visto_ms.value_or(ms), ms);
  if (o.tipo == "LOCK") {
    equipo->estado_reportado = "RESTRICTED";
  } else if (o.tipo == "UNLOCK") {
    equipo->estado_reportado = "ACTIVE";
  } else if (o.tipo == "RELEASE") {
    equipo->liberado_ms = ms;
    // A release ends administration: the phone is left active, no longer device owner and without
    // the rescue-account wall.
    equipo->estado_deseado = equipo->estado_reportado = "ACTIVE";
    equipo->es_dueno = false;
    equipo->frp_activo = false;
    if (equipo->bloqueado_por_mora) equipo->bloqueado_por_mora = false;
  } else if (o.tipo == "LOCATE") {
    // Accuracy defaults to 0 when the phone does not report it; the fix is stamped with the report
    // time ms.
    equipo->posicion = Posicion{millonesimas(detalle, "lat"), millonesimas(detalle, "lon"),
                                detalle.value("accuracyM", std::int64_t{0}), ms};
  } else if (o.tipo == "PING") {
    // Round trip from creation to report: created at 1000 and applied at 3500 gives 2500 ms, kept
    // on the device and in the audit detail.
    equipo->contacto_ms = ms - o.creada_ms;
    equipo->contacto_en_ms = ms;
    detalle["contactoMs"] = ms - o.creada_ms;
  } else if (o.tipo == "FRP_SET") {
    equipo->frp_activo = true;
  }
  guardar_equipo(base, *equipo);
  terminar(base, o, "APPLIED", ms, detalle);
  // Run after terminar, so the RELEASE itself has already left PENDIENTE and is not swept; every
  // other pending order of the phone ends with por "liberado".
  if (o.tipo == "RELEASE") reemplazar_pendientes(base, o.equipo_id, "liberado", ms);
}

void fallar_orden(Base& base, const OrdenPendiente& o, std::int64_t ms, const std::string& error) {
  if (auto equipo = equipo_por_id(base, o.equipo_id)) {
    // A failure report still counts as the phone being seen.
    equipo->visto_ms = std::max(equipo->visto_ms.value_or(ms), ms);
    guardar_equipo(base, *equipo);
  }
  terminar(base, o, "FAILED", ms, {{"error", error}});
  volver_a_lo_reportado(base, o);
}

void vencer_orden(Base& base, const OrdenPendiente& o) {
  // The recorded time is the order's own expiry, not when the sweep noticed it.
  terminar(base, o, "EXPIRED", o.vence_ms, json::object());
  volver_a_lo_reportado(base, o);
}

// Unlike the sweep in crear_orden, this ends every pending order of the device regardless of
// family.
void reemplazar_pendientes(Base& base, const std::string& equipo_id, const std::string& por, std::int64_t ms) {
  for (const auto& o : leer_pendientes(base.consulta(std::string(PENDIENTES) + "AND equipo_id = ?1", equipo_id)))
    terminar(base, o, "SUPERSEDED", ms, {{"por", por}});
}
