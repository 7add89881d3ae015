// enlace_equipos: the little the credit side needs from the device side: a
// device's facts, the ties between devices and credits (the device's own
// credit), the summary of its credit that the device list shows, an order
// to lock or unlock a device, and a one-use offline unlock code. Kept
// narrow so the credit side never reads the device tables itself.
// Under the core's lock, inside the caller's transaction.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base.hpp"
#include "comun.hpp"

struct FichaDeEquipo {
  std::string id, nombre;
  std::string estado;  // "activo", "restringido" or "sin-senal"
  bool liberado = false, liberacion_en_camino = false;
  bool restringido = false;         // locked, or a lock on its way
  bool bloqueado_por_mora = false;  // the lock is for its credit's arrears
  // The day up to which an unlock with a pause leaves it alone (YYYY-MM-DD).
  std::optional<std::string> pausa_hasta;
};

// nullopt when the business has no such device (or it was unlinked).
std::optional<FichaDeEquipo> ficha_de_equipo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                             std::int64_t ahora_ms);

// A device tied to a credit, and whether it is locked for the credit's arrears.
struct Vinculo {
  std::string device_id;
  bool por_mora = false;
};
// The credit's devices, oldest enrolment first; unlinked ones left out.
std::vector<Vinculo> vinculos_del_credito(Base& base, const std::string& credito_id);
// The credit a device is tied to, if any.
std::optional<std::string> credito_atado(Base& base, const std::string& device_id);
// Ties the device to the credit (leaving any other credit it had); the
// summary follows with the credit's next refresh or resumir_en_equipos.
void atar_equipo(Base& base, const std::string& device_id, const std::string& credito_id);
// Unties every device of the credit and drops their summaries.
void soltar_equipos(Base& base, const std::string& credito_id);
// A restructure hands the devices to the new credit.
void mover_equipos(Base& base, const std::string& de, const std::string& a);
// Writes the credit's summary into each of its devices in its business.
void resumir_en_equipos(Base& base, const std::string& negocio_id, const std::string& credito_id, const json& resumen);

// Sends "LOCK" or "UNLOCK" with its reason (and, for an unlock, the day up
// to which the daily review leaves it alone) as a device order; a lock
// from a credit is a lock for its arrears. `usuario_id` is who asked
// (nullopt: the collection policy). Answers the order's id, or nullopt
// when the device side refuses the order (a released device, one whose
// release is on its way, one no longer in the business).
std::optional<std::string> orden_de_credito(Base& base, const std::string& negocio_id, const std::string& device_id,
                                            const std::string& tipo, const std::string& motivo,
                                            const std::optional<std::string>& pausa_hasta,
                                            const std::optional<std::string>& usuario_id, std::int64_t ahora_ms);

// A one-use 8-digit code that unlocks the device without a connection,
// written to its audit trail with the reason (the digits are not).
std::string codigo_de_desbloqueo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                 const std::string& motivo, std::int64_t ahora_ms);
