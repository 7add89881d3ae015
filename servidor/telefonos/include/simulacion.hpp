// simulacion: the phones behind the stand-in's devices, simulated on the
// stand-in's own clock (the one the test routes move). A phone reports
// every 15 minutes unless it is silent; it applies each order a delay after
// it could receive it, or fails it when told to; an order it has not taken
// by its expiry ends EXPIRED. An enrolment ticket not used by its expiry
// ends "vencido".
//
// Nothing runs by itself: every route that shows or changes devices first
// brings them up to the server's time (`al_dia`, equipos_al_dia.hpp), so a
// test moves the clock and reads the outcome instead of waiting. Every
// outcome carries the instant it happened at, not the instant it was
// noticed.
// Used under the core's lock.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base.hpp"
#include "comun.hpp"
#include "equipos.hpp"

inline constexpr std::int64_t INTERVALO_DE_REPORTE_MS = 15 * 60'000;

struct TelefonoSimulado {
  std::int64_t demora_ms = 3000;  // from receiving an order to applying it
  bool silencio = false;          // off or without signal: no reports, no orders taken
  std::int64_t al_aire_ms = 0;    // when it last came back from silence
  std::int64_t fase_ms = 0;       // its reports fall at fase + k × 15 minutes
  // Orders that fail: {error, tipos (only these types; absent: all),
  // veces (that many; absent: until changed)}; null: none fail.
  json falla = nullptr;
  Posicion lugar;  // where a LOCATE finds it (its `ms` unused)
};

// A phone for a new device: reporting from now, in the business's
// country, a few kilometres from its capital.
TelefonoSimulado telefono_nuevo(Base& base, const std::string& negocio_id, const std::string& equipo_id,
                                std::int64_t ahora_ms);
std::optional<TelefonoSimulado> leer_telefono(Base& base, const std::string& equipo_id);
void guardar_telefono(Base& base, const std::string& equipo_id, const TelefonoSimulado& telefono);

// Brings every device, order and enrolment ticket up to `ahora_ms`.
void avanzar_equipos(Base& base, std::int64_t ahora_ms);
