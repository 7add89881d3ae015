// enlace_equipos: the little the credit side needs from the device side:
// a device's facts, an order to lock or unlock it, and a one-use offline
// unlock code. Kept narrow so the device store can change beneath it.
// Under the core's lock, inside the caller's transaction.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base.hpp"

struct FichaDeEquipo {
  std::string id, nombre;
  std::string estado;  // "activo", "restringido" or "sin-senal"
  bool liberado = false, liberacion_en_camino = false;
  bool restringido = false;  // locked, or a lock on its way
};

// nullopt when the business has no such device.
std::optional<FichaDeEquipo> ficha_de_equipo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                             std::int64_t ahora_ms);

// Sends "LOCK" or "UNLOCK" with its reason (and, for an unlock, the day up
// to which the daily review leaves it alone); answers the order's id.
std::string orden_de_credito(Base& base, const std::string& negocio_id, const std::string& device_id,
                             const std::string& tipo, const std::string& motivo,
                             const std::optional<std::string>& pausa_hasta, std::int64_t ahora_ms);

// A one-use 8-digit code that unlocks the device without a connection.
std::string codigo_de_desbloqueo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                 const std::string& motivo, std::int64_t ahora_ms);
