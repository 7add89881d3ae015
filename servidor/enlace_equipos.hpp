// enlace_equipos: the little the credit side needs from the device side: a
// device's facts, the ties between devices and credits, an order to lock or
// unlock a device, and a one-use offline unlock code. Kept narrow so the
// device store can change beneath it.
// Under the core's lock, inside the caller's transaction.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// Every device of the business, in the order the device side lists them.
std::vector<FichaDeEquipo> fichas_del_negocio(Base& base, const std::string& negocio_id, std::int64_t ahora_ms);

// A device tied to a credit, and whether the credit locked it for arrears.
struct Vinculo {
  std::string device_id;
  bool por_mora = false;
};
std::vector<Vinculo> vinculos_del_credito(Base& base, const std::string& credito_id);
// The credit a device is tied to, if any.
std::optional<std::string> credito_atado(Base& base, const std::string& device_id);
// Ties the device to the credit (leaving any other credit it had).
void atar_equipo(Base& base, const std::string& device_id, const std::string& credito_id, bool por_mora);
void soltar_equipos(Base& base, const std::string& credito_id);
// A restructure hands the devices to the new credit.
void mover_equipos(Base& base, const std::string& de, const std::string& a);
void marcar_por_mora(Base& base, const std::string& device_id, bool por_mora);

// Sends "LOCK" or "UNLOCK" with its reason (and, for an unlock, the day up
// to which the daily review leaves it alone); answers the order's id.
std::string orden_de_credito(Base& base, const std::string& negocio_id, const std::string& device_id,
                             const std::string& tipo, const std::string& motivo,
                             const std::optional<std::string>& pausa_hasta, std::int64_t ahora_ms);

// A one-use 8-digit code that unlocks the device without a connection.
std::string codigo_de_desbloqueo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                 const std::string& motivo, std::int64_t ahora_ms);
