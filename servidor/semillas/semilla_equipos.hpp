// semilla_equipos: the device part of a seed: its "equipos" and "rescate"
// lists, how they are checked and written, and the demo businesses' fleet.
//
// A device: {"id", "negocio", serial?, imei?, etiqueta?, manufacturer?,
// model?, androidVersion?, desiredState?, reportedState? ("ACTIVE" or
// "RESTRICTED"), isDeviceOwner?, frpActive?, frpSupported?,
// oemUnlockAllowed?, segundoPlanoSano?, exentoDeAhorro?, bloqueadoPorMora?
// (booleans), contactoMs?, intentosFallidosOffline? (whole numbers),
// credito? ({id, codigo, clienteNombre, estadoCobro, diasAtraso, vencido}),
// consentimiento? (its fecha, when absent, the day of the enrolment),
// altaHaceDias? (30), vistoHaceMin? (5), liberadoHaceDias?,
// contactoHaceMin?, ubicacion? ({lat, lon, precisionM, haceMin}),
// simulacion? ({demoraMs, silencio, falla}), ordenes? ([{type, reason,
// payload?, haceMin, resultado? ("APPLIED" or "FAILED"), error?}])}.
// Times are counted back from the moment of seeding.
// Rescue accounts: {"negocio", "cuentas": [{numero, correo,
// conectadaHaceDias?}], "confirmadoHaceDias"?}.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "base.hpp"
#include "comun.hpp"

// Checks the seed's "equipos" and "rescate" (each an empty list when
// absent); the error names the first bad member.
Resultado<void> revisar_equipos_de_semilla(json& semilla, const std::set<std::string>& negocios);

// Writes the rescue accounts, then the devices, their phones and orders.
// Throws when a seeded order is refused (the error names the device).
void sembrar_equipos(Base& base, const json& semilla, std::int64_t ahora_ms);

// The demo seed with the demo businesses' fleet and rescue accounts added.
json con_flota_demo(json semilla);
