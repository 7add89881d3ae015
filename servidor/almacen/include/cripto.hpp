// cripto: passwords, tokens and digests (libsodium). Any thread, after
// preparar_cripto() succeeded once.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The work of a new password hash: libsodium's interactive limits, or its
// minimum for test runs, whose hundreds of sign-ins would otherwise take
// minutes. Either verifies the other's hashes: each carries its own limits.
enum class CostoDeClave { interactivo, minimo };

// Initialises libsodium and sets the cost of new hashes (before any thread
// starts); false when it cannot run.
bool preparar_cripto(CostoDeClave costo = CostoDeClave::interactivo);

// Argon2id hash in libsodium's self-describing text form (salt and limits
// included). Slow on purpose: never under the core's lock.
std::string hash_de_clave(std::string_view clave);
// Whether `clave` matches `hash`, at the limits the hash carries; false for
// a malformed hash as well. As slow as a hash.
bool clave_coincide(std::string_view hash, std::string_view clave);
// Spends the same work as a real check, so an unknown e-mail answers as slowly.
void gastar_como_una_verificacion(std::string_view clave);

// 32 random bytes, base64url without padding (43 characters).
std::string token_nuevo();
// 24 lower-case hexadecimal characters.
std::string id_nuevo();
// 8 random decimal digits.
std::string codigo_nuevo();

std::string sha256_hex(std::string_view datos);
// HMAC-SHA-256 of `datos` under `llave`, in lower-case hexadecimal.
std::string hmac_sha256_hex(std::string_view llave, std::string_view datos);
// `n` random bytes in lower-case hexadecimal.
std::string hex_al_azar(std::size_t n);
// Compares two texts without an early exit on the first difference.
bool iguales_sin_atajos(std::string_view a, std::string_view b);

// Seals `texto` (XSalsa20-Poly1305, a random nonce) under a key derived from
// `secreto`; base64 of the nonce and the sealed bytes. Only who holds the
// secret opens it.
std::string sellar(std::string_view secreto, std::string_view texto);
// The text sealed by sellar() under the same secret; nullopt for another
// secret or a damaged seal.
std::optional<std::string> abrir_sellado(std::string_view secreto, std::string_view sellado);

std::string a_base64(std::string_view bytes);
// Standard base64 with padding; nullopt when malformed.
std::optional<std::string> de_base64(std::string_view texto);
