// equipos: the businesses' enrolled devices as the stand-in keeps them: the
// schema of every device table (devices, orders, audit trail, simulated
// phones, offline codes, enrolments, rescue accounts), the device record,
// and the device item that GET /api/devices answers.
// Used under the core's lock. Nothing here opens a transaction: a caller
// that writes wraps its writes in one. A failing statement throws
// ErrorDeBase (see base.hpp).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base.hpp"
#include "comun.hpp"

// A reported position; coordinates in millionths of a degree.
struct Posicion {
  std::int64_t lat_e6 = 0, lon_e6 = 0, precision_m = 0, ms = 0;
};

struct Equipo {
  std::string id, negocio_id;
  std::optional<std::string> serial, imei, etiqueta, fabricante, modelo, version_android;
  std::string estado_deseado = "ACTIVE", estado_reportado = "ACTIVE";  // or "RESTRICTED"
  bool es_dueno = true;                                                // the agent is the phone's device owner
  std::int64_t creado_ms = 0;
  std::optional<std::int64_t> visto_ms, liberado_ms, desvinculado_ms;
  bool frp_activo = false, frp_soportado = true, oem_desbloqueo = false;
  // What the phone reported; nullopt when it never said.
  std::optional<bool> segundo_plano_sano, exento_de_ahorro, bloqueado_por_mora;
  std::optional<std::int64_t> contacto_ms, contacto_en_ms;
  std::int64_t intentos_offline = 0;
  // The day until which the collection policy leaves the device unlocked.
  std::optional<std::string> pausa_hasta;
  // The credit the device guarantees, and the summary the list shows of it
  // ({id, codigo, clienteNombre, estadoCobro, diasAtraso, vencido}); the
  // credit engine keeps the summary current.
  std::optional<std::string> credito_id;
  json credito = nullptr;
  json consentimiento = nullptr;  // {version, firmado, localizacion, fecha}
  std::optional<Posicion> posicion;
};

// Hours without a report after which a device counts as "sin señal".
inline constexpr std::int64_t SIN_SENAL_MS = 8LL * 3600 * 1000;

// Creates the device tables when missing. A device table of the first
// stand-in (one JSON column) is dropped first; the seed fills it again.
void crear_esquema_de_equipos(Base& base);

// The device, when it is in this business and was not unlinked.
std::optional<Equipo> buscar_equipo(Base& base, const std::string& negocio_id, const std::string& id);
// Any device by id, unlinked ones included (control routes, the simulation).
std::optional<Equipo> equipo_por_id(Base& base, const std::string& id);
// The business's devices, newest enrolment first; unlinked ones left out.
std::vector<Equipo> equipos_del_negocio(Base& base, const std::string& negocio_id);
// Inserts the device, or writes every column of the one with its id.
void guardar_equipo(Base& base, const Equipo& equipo);

// Released, or a release on its way: the business no longer commands it.
bool liberado_o_liberandose(Base& base, const Equipo& equipo);

// The device item of GET /api/devices: every member the interface reads,
// with `stale` judged on the server's clock and the release and rescue
// flags read from the orders. GET /api/devices/{id} adds the position.
json equipo_json(Base& base, const Equipo& equipo, std::int64_t ahora_ms);

// Writes one entry of the device's audit trail. `orden_id` and `usuario_id`
// are null when there are none.
void anotar_en_auditoria(Base& base, const std::string& equipo_id, const std::optional<std::string>& orden_id,
                         std::string_view evento, const json& detalle, const std::optional<std::string>& usuario_id,
                         std::int64_t ms);
// The newest entries first: [{id, commandId, event, detail, at, by}].
json auditoria_json(Base& base, const std::string& equipo_id, int cuantas);

// The YYYY-MM-DD date of today in the business's time zone.
std::string hoy_del_negocio(Base& base, const std::string& negocio_id, std::int64_t ahora_ms);
// A pause date a shop may choose: a valid date from today to today + 30.
bool pausa_valida(std::string_view fecha, std::string_view hoy);
