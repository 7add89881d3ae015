// codigos_offline: the eight digits a shop dictates to unlock a restricted
// phone that has no internet. Each code serves once; only its digest is
// kept, keyed with a key that lives outside the database: eight digits are
// few enough to try them all against a plain digest, so a copy of the
// database alone must not be enough to check a guess. Used under the core's
// lock, inside the caller's transaction.
#pragma once
#include <cstdint>
#include <string>

#include "base.hpp"
#include "resultado.hpp"

// The digests' key for the database at `ruta_de_la_base` (`base`, open):
// kept in the file beside it with ".llave" added (64 hexadecimal digits,
// made on first use, whole or not at all, readable by its owner only); a
// missing or empty file is made anew only while the database holds no
// code; the temporary keys a killed start left beside it are removed; a new
// random key for ":memory:". Fails, touching nothing, when the file cannot
// be read or made, holds something else, or is missing or empty beside
// codes.
Resultado<std::string> llave_de_codigos(const std::string& ruta_de_la_base, Base& base);
// Sets the key before serving; a process that never sets one uses a random
// key of its own.
void fijar_llave_de_codigos(std::string llave);

// A new code for the device; answers its digits (never stored or logged).
std::string emitir_codigo_offline(Base& base, const std::string& equipo_id, std::int64_t ahora_ms);

enum class CodigoTecleado { aceptado, usado, incorrecto };

// The phone checks a code typed on its lock screen: a good one lifts the
// restriction and clears the failed count; a used or wrong one adds a
// failure. Written to the audit trail either way; the stand-in learns of
// it at once, where a real phone would tell on its next contact.
CodigoTecleado teclear_codigo_offline(Base& base, const std::string& equipo_id, const std::string& codigo,
                                      std::int64_t ahora_ms);
