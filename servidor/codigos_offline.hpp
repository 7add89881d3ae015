// codigos_offline: the eight digits a shop dictates to unlock a restricted
// phone that has no internet. Each code serves once; only its digest is
// kept. Used under the core's lock, inside the caller's transaction.
#pragma once
#include <cstdint>
#include <string>

#include "base.hpp"

// A new code for the device; answers its digits (never stored or logged).
std::string emitir_codigo_offline(Base& base, const std::string& equipo_id, std::int64_t ahora_ms);

enum class CodigoTecleado { aceptado, usado, incorrecto };

// The phone checks a code typed on its lock screen: a good one lifts the
// restriction and clears the failed count; a used or wrong one adds a
// failure. Written to the audit trail either way; the stand-in learns of
// it at once, where a real phone would tell on its next contact.
CodigoTecleado teclear_codigo_offline(Base& base, const std::string& equipo_id, const std::string& codigo,
                                      std::int64_t ahora_ms);
