// google_id: checks a Google ID token as Google documents it for a back
// end: an RS256 signature by one of the keys of a key set in Google's
// published form ({"keys": [{"kty": "RSA", "kid", "n", "e"}]}), the issuer,
// the audience (the program's OAuth client) and the expiry on the server's
// clock. A rescue account is taken only from a token that passes.
// Pure functions over their arguments; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "comun.hpp"

struct CuentaDeGoogle {
  std::string numero;  // the token's "sub"
  std::string correo;  // its "email" when Google verified it, else ""
};

// Why a token was refused, one word each: "formato" (not three base64url
// parts of JSON, or not RS256), "firma" (no key of the set signed it),
// "emisor", "audiencia", "vencido", "cuenta" (no usable "sub").
// Checks in that order; the first failure is the answer.
[[nodiscard]] Resultado<CuentaDeGoogle> verificar_id_token(std::string_view token, const json& claves,
                                                           std::string_view cliente, std::int64_t ahora_ms);

// Whether `claves` is a key set with at least one RSA key; the error says
// what is wrong with it.
[[nodiscard]] Resultado<void> revisar_claves_google(const json& claves);
