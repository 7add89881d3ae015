// ordenes: orders to a device and how each one ends, with the device's
// audit trail. An order is created pending ("QUEUED" in the trail),
// replaces the older pending orders of its kind (they end SUPERSEDED), and
// ends once: APPLIED, FAILED, EXPIRED or SUPERSEDED, each written to the
// trail. The device's wished state follows an order when it is created;
// its reported state when the phone applies it.
//
// The routes and the credit engine create orders only through
// crear_orden. Used under the core's lock, inside the caller's transaction.
#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base.hpp"
#include "comun.hpp"
#include "equipos.hpp"

struct OrdenNueva {
  std::string negocio_id, equipo_id;
  // LOCK, UNLOCK, RELEASE, LOCATE, BEEP, BEEP_STOP, PING, FRP_SET, AVISO.
  std::string tipo;
  std::string motivo;  // the reason recorded with it, 1 to 200 characters
  // BEEP {segundos: 1..600}; FRP_SET {accountIds: the business's rescue
  // account numbers}; AVISO {titulo: up to 60, mensaje: up to 240}; null
  // for the others.
  json carga = nullptr;
  // UNLOCK only: the collection policy leaves the device unlocked until
  // this YYYY-MM-DD date, today to today + 30 in the business's zone.
  std::optional<std::string> pausa_hasta;
  // Who asked; nullopt for the server itself (the collection policy).
  std::optional<std::string> usuario_id;
  // LOCK only: locked for arrears (the item's bloqueadoPorMora).
  bool por_mora = false;
};

// Why an order was not created: the HTTP status, the error code and the
// message the routes answer, and the body member at fault when there is one.
struct RechazoDeOrden {
  int estado = 400;
  std::string codigo, mensaje, campo;
};

// Checks the order against the device and the business and creates it;
// answers the new order's id. Refuses: an unknown type or bad payload
// (400 datos_invalidos), a device not in the business (404 no_encontrado),
// a released device (409 equipo_liberado), one whose release is on its way
// (409 liberacion_en_camino), LOCATE without the client's location consent
// (403 sin_consentimiento), FRP_SET to a phone without the protection
// (409 sin_soporte_frp). Writes nothing when it refuses.
[[nodiscard]] std::expected<std::string, RechazoDeOrden> crear_orden(Base& base, const OrdenNueva& orden,
                                                                     std::int64_t ahora_ms);

// A pending order as the simulated phone sees it.
struct OrdenPendiente {
  std::string id, equipo_id, tipo;
  std::int64_t creada_ms = 0, vence_ms = 0;
  json carga;
};
// Every pending order, oldest first.
std::vector<OrdenPendiente> ordenes_pendientes(Base& base);
// The device's pending orders for GET /api/devices/{id}, oldest first:
// [{id, type, reason, createdAt, expiresAt}].
json pendientes_json(Base& base, const std::string& equipo_id);

// The phone applied the order at `ms` (APPLIED with `detalle`), or could
// not (FAILED, `error` in the detail). Changes the device as the order says.
void aplicar_orden(Base& base, const OrdenPendiente& orden, std::int64_t ms, const json& detalle = json::object());
void fallar_orden(Base& base, const OrdenPendiente& orden, std::int64_t ms, const std::string& error);
// The order's time ran out before the phone took it.
void vencer_orden(Base& base, const OrdenPendiente& orden);
// Ends every pending order of the device as SUPERSEDED (release, unlink,
// reprovisioning); `por` says why in the detail.
void reemplazar_pendientes(Base& base, const std::string& equipo_id, const std::string& por, std::int64_t ms);
