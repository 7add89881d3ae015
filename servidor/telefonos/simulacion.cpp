/*
 * Keeps the simulated phone behind each device in telefonos_simulados and brings devices, orders
 * and enrolment tickets forward to a given instant. avanzar_equipos first expires pending tickets,
 * then moves each on-air phone's last-seen time to its latest report slot, then walks the pending
 * orders. Each phone is loaded once into a map, avanzar_orden applies, fails or expires each order
 * at the instant it would have happened, and only phones whose scripted failure was used up are
 * saved. A phone's position comes from a hash of the device id, so the same device always gets the
 * same spot.
 */
#include "simulacion.hpp"

#include <map>

#include "ordenes.hpp"

namespace {
// Coordinates are millionths of a degree.
struct Capital {
  std::string_view pais;
  std::int64_t lat_e6, lon_e6;
};
constexpr Capital CAPITALES[] = {{"HN", 14081800, -87206800},
                                 {"SV", 13692900, -89218200},
                                 {"GT", 14634900, -90506900},
                                 {"NI", 12136400, -86251400},
                                 {"CR", 9928100, -84090700}};

// FNV-1a: the same id always lands on the same street.
std::uint64_t huella(std::string_view texto) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : texto) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Whether the phone's scripted failure takes this order; uses up one.
bool toca_fallar(TelefonoSimulado& t, const std::string& tipo, std::string& error) {
  // Null or any non-object `falla` means no order fails.
  if (!t.falla.is_object()) return false;
  if (auto tipos = t.falla.find("tipos"); tipos != t.falla.end() && tipos->is_array()) {
    bool esta = false;
    for (const auto& x : *tipos) esta = esta || x == tipo;
    if (!esta) return false;
  }
  error = t.falla.value("error", std::string("el teléfono no pudo aplicar la orden"));
  // An integer `veces` counts down and clears `falla` when it reaches 1 or less; without one,
  // every matching order keeps failing.
  if (auto veces = t.falla.find("veces"); veces != t.falla.end() && veces->is_number_integer()) {
    if (*veces <= 1) t.falla = nullptr;
    else *veces = veces->get<std::int64_t>() - 1;
  }
  return true;
}

bool sigue_pendiente(Base& base, const std::string& orden_id) {
  auto s = base.consulta("SELECT 1 FROM ordenes WHERE id = ?1 AND estado = 'PENDIENTE'", orden_id);
  return s.paso();
}

// One pending order, as its phone would have handled it by `ahora_ms`.
// Answers whether the phone's state changed.
bool avanzar_orden(Base& base, const OrdenPendiente& o, TelefonoSimulado& t, std::int64_t ahora_ms) {
  // A silent phone takes no order; the order only expires once its expiry has passed.
  if (t.silencio) {
    if (o.vence_ms <= ahora_ms) vencer_orden(base, o);
    return false;
  }
  // Created at 1000 while the phone came back on air at 5000, with a 3000 delay, the order is
  // handled at 8000.
  const std::int64_t momento = std::max(o.creada_ms, t.al_aire_ms) + t.demora_ms;
  // If it would be handled after its expiry, it expires instead, at its expiry.
  if (momento > o.vence_ms) {
    if (o.vence_ms <= ahora_ms) vencer_orden(base, o);
    return false;
  }
  if (momento > ahora_ms) return false;
  std::string error;
  // Answers true because `falla` may have changed and the phone must be saved.
  if (toca_fallar(t, o.tipo, error)) {
    fallar_orden(base, o, momento, error);
    return true;
  }
  json detalle = json::object();
  if (o.tipo == "LOCATE")
    detalle = {{"lat", static_cast<double>(t.lugar.lat_e6) / 1e6},
               {"lon", static_cast<double>(t.lugar.lon_e6) / 1e6},
               {"accuracyM", t.lugar.precision_m}};
  aplicar_orden(base, o, momento, detalle);
  // Applying touches only the order, not the phone's stored state.
  return false;
}
}  // namespace

TelefonoSimulado telefono_nuevo(Base& base, const std::string& negocio_id, const std::string& equipo_id,
                                std::int64_t ahora_ms) {
  auto s = base.consulta("SELECT pais FROM negocios WHERE id = ?1", negocio_id);
  std::string pais = s.paso() ? s.texto(0) : "";
  // A business that is missing or has an unlisted country falls back to the first capital.
  Capital centro = CAPITALES[0];
  for (const auto& c : CAPITALES)
    if (c.pais == pais) centro = c;
  // Within about 3 km of the centre.
  const std::uint64_t h = huella(equipo_id);
  TelefonoSimulado t;
  t.al_aire_ms = ahora_ms;
  // Later reports keep the same remainder modulo 15 minutes as the creation instant.
  t.fase_ms = ahora_ms % INTERVALO_DE_REPORTE_MS;
  // Each offset lies in −27000 to 26999 millionths of a degree; precision is 12 to 41.
  t.lugar = {centro.lat_e6 + static_cast<std::int64_t>(h % 54000) - 27000,
             centro.lon_e6 + static_cast<std::int64_t>((h >> 20) % 54000) - 27000,
             12 + static_cast<std::int64_t>((h >> 40) % 30), 0};
  return t;
}

std::optional<TelefonoSimulado> leer_telefono(Base& base, const std::string& equipo_id) {
  auto s = base.consulta(
      "SELECT demora_ms, silencio, al_aire_ms, fase_ms, falla, lat_e6, lon_e6, precision_m "
      "FROM telefonos_simulados WHERE equipo_id = ?1",
      equipo_id);
  if (!s.paso()) return std::nullopt;
  TelefonoSimulado t;
  t.demora_ms = s.entero(0);
  t.silencio = s.entero(1) != 0;
  t.al_aire_ms = s.entero(2);
  t.fase_ms = s.entero(3);
  // A stored failure that does not parse reads as none.
  if (!s.es_nulo(4)) t.falla = leer_json(s.texto(4)).value_or(nullptr);
  t.lugar = {s.entero(5), s.entero(6), s.entero(7), 0};
  return t;
}

void guardar_telefono(Base& base, const std::string& equipo_id, const TelefonoSimulado& t) {
  base.cambiar(
      "INSERT INTO telefonos_simulados(equipo_id, demora_ms, silencio, al_aire_ms, fase_ms, falla, lat_e6, lon_e6, "
      "precision_m) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(equipo_id) DO UPDATE SET "
      "demora_ms = ?2, silencio = ?3, al_aire_ms = ?4, fase_ms = ?5, falla = ?6, lat_e6 = ?7, lon_e6 = ?8, "
      "precision_m = ?9",
      equipo_id, t.demora_ms, t.silencio, t.al_aire_ms, t.fase_ms,
      t.falla.is_null() ? std::optional<std::string>() : volcar(t.falla), t.lugar.lat_e6, t.lugar.lon_e6,
      t.lugar.precision_m);
}

void avanzar_equipos(Base& base, std::int64_t ahora_ms) {
  // Tickets still pending at or past their expiry become "vencido".
  base.cambiar("UPDATE altas SET estado = 'vencido' WHERE estado = 'pendiente' AND vence_ms <= ?1", ahora_ms);
  // The last report of every phone that is on the air and still ours.
  base.cambiar(
      "UPDATE equipos SET visto_ms = max(coalesce(visto_ms, 0), ?1 - ((?1 - t.fase_ms) % ?2)) "
      "FROM telefonos_simulados AS t WHERE t.equipo_id = equipos.id AND t.silencio = 0 "
      "AND t.al_aire_ms <= ?1 - ((?1 - t.fase_ms) % ?2) "
      "AND equipos.liberado_ms IS NULL AND equipos.desvinculado_ms IS NULL",
      ahora_ms, INTERVALO_DE_REPORTE_MS);
  // One copy per phone, so a failure used up by one order counts for the next order on the same
  // phone.
  std::map<std::string, TelefonoSimulado> telefonos;
  std::map<std::string, bool> cambiados;
  for (const auto& o : ordenes_pendientes(base)) {
    auto it = telefonos.find(o.equipo_id);
    if (it == telefonos.end()) {
      auto t = leer_telefono(base, o.equipo_id);
      if (!t) continue;  // a device without a phone behind it never answers
      it = telefonos.emplace(o.equipo_id, *t).first;
    }
    // Applying a release ends the orders behind it.
    if (!sigue_pendiente(base, o.id)) continue;
    if (avanzar_orden(base, o, it->second, ahora_ms)) cambiados[o.equipo_id] = true;
  }
  for (const auto& [id, cambio] : cambiados) guardar_telefono(base, id, telefonos.at(id));
}
