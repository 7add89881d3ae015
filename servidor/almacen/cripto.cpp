/*
 * Wraps libsodium for password hashes, random tokens, ids and digit codes, SHA-256 and HMAC
 * digests in hex, comparison that does not shortcut, and sealing text under a secret.
 * `preparar_cripto` must run first: it sets the password cost read by every later hash and
 * initialises the library. Sealed text is the base64 of a random nonce followed by the secret box.
 * Both `sellar` and `abrir_sellado` derive the box key from the secret with `llave_de`.
 */
#include "cripto.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace {
// libsodium's interactive limits by default: a fraction of a second per check.
unsigned long long OPERACIONES = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// Both costs are read on each hash; only `preparar_cripto` changes them.
std::size_t MEMORIA = crypto_pwhash_MEMLIMIT_INTERACTIVE;

std::string hex(const unsigned char* datos, std::size_t n) {
  // `sodium_bin2hex` writes a final NUL, so the buffer holds 2n+1 chars and the NUL is popped; 12
  // bytes give 24 digits.
  std::string salida(n * 2 + 1, '\0');
  sodium_bin2hex(salida.data(), salida.size(), datos, n);
  salida.pop_back();
  return salida;
}
// The secret-box key of a secret: a BLAKE2b digest of it, in a domain of its own.
void llave_de(std::string_view secreto, unsigned char (&llave)[crypto_secretbox_KEYBYTES]) {
  // Hashing this prefix before the secret gives a key unlike a plain BLAKE2b of the same secret;
  // the output is the box key's length.
  static constexpr std::string_view DOMINIO = "morvasta.sellado\n";
  crypto_generichash_state estado;
  crypto_generichash_init(&estado, nullptr, 0, sizeof llave);
  crypto_generichash_update(&estado, reinterpret_cast<const unsigned char*>(DOMINIO.data()), DOMINIO.size());
  crypto_generichash_update(&estado, reinterpret_cast<const unsigned char*>(secreto.data()), secreto.size());
  crypto_generichash_final(&estado, llave, sizeof llave);
}
}  // namespace

bool preparar_cripto(CostoDeClave costo) {
  // The minimum cost has to be set before the first hash, because `gastar_como_una_verificacion`
  // caches a hash made at the cost in force when it is first called.
  if (costo == CostoDeClave::minimo) {
    OPERACIONES = crypto_pwhash_OPSLIMIT_MIN;
    MEMORIA = crypto_pwhash_MEMLIMIT_MIN;
  }
  // `sodium_init` returns 1 when the library is already initialised, so calling this again still
  // returns true.
  return sodium_init() >= 0;
}

std::string hash_de_clave(std::string_view clave) {
  char salida[crypto_pwhash_STRBYTES];
  // The stored string carries the salt and both costs, so checking a password needs no cost
  // settings. The call fails only when it lacks memory.
  if (crypto_pwhash_str(salida, clave.data(), clave.size(), OPERACIONES, MEMORIA) != 0)
    throw std::runtime_error("crypto_pwhash_str: sin memoria");
  return salida;
}

bool clave_coincide(std::string_view hash, std::string_view clave) {
  // The copy supplies the terminating NUL that `crypto_pwhash_str_verify` needs.
  std::string h(hash);
  return crypto_pwhash_str_verify(h.c_str(), clave.data(), clave.size()) == 0;
}

void gastar_como_una_verificacion(std::string_view clave) {
  // Built once, at the first call. Checking against it makes a login with no matching user cost
  // about as much as a real check.
  static const std::string falso = hash_de_clave("morvasta-sin-usuario");
  (void)clave_coincide(falso, clave);
}

std::string token_nuevo() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 32 bytes encode to 43 URL-safe characters without padding; the length also counts the NUL that
  // ends the array's string.
  char salida[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(salida, sizeof salida, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return salida;
}

std::string id_nuevo() {
  unsigned char bytes[12];
  randombytes_buf(bytes, sizeof bytes);
  return hex(bytes, sizeof bytes);
}

std::string codigo_nuevo() {
  std::string codigo;
  // `randombytes_uniform` gives unbiased digits. Leading zeros are kept, so every code has 8
  // digits out of 10^8 possibilities.
  for (int i = 0; i < 8; ++i) codigo += static_cast<char>('0' + randombytes_uniform(10));
  return codigo;
}

std::string sha256_hex(std::string_view datos) {
  unsigned char h[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(datos.data()), datos.size());
  return hex(h, sizeof h);
}

std::string hmac_sha256_hex(std::string_view llave, std::string_view datos) {
  unsigned char h[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state estado;
  crypto_auth_hmacsha256_init(&estado, reinterpret_cast<const unsigned char*>(llave.data()), llave.size());
  crypto_auth_hmacsha256_update(&estado, reinterpret_cast<const unsigned char*>(datos.data()), datos.size());
  crypto_auth_hmacsha256_final(&estado, h);
  return hex(h, sizeof h);
}

// n random bytes give 2n hex digits; 32 give 64.
std::string hex_al_azar(std::size_t n) {
  std::vector<unsigned char> bytes(n);
  randombytes_buf(bytes.data(), bytes.size());
  return hex(bytes.data(), bytes.size());
}

bool iguales_sin_atajos(std::string_view a, std::string_view b) {
  // Digests have one length, so only equal inputs compare equal.
  unsigned char ha[crypto_hash_sha256_BYTES], hb[crypto_hash_sha256_BYTES];
  // Comparing fixed-length digests keeps the time from depending on the inputs' lengths or on
  // where they first differ.
  crypto_hash_sha256(ha, reinterpret_cast<const unsigned char*>(a.data()), a.size());
  crypto_hash_sha256(hb, reinterpret_cast<const unsigned char*>(b.data()), b.size());
  return sodium_memcmp(ha, hb, sizeof ha) == 0;
}

std::string sellar(std::string_view secreto, std::string_view texto) {
  unsigned char llave[crypto_secretbox_KEYBYTES];
  llave_de(secreto, llave);
  // The layout is the nonce, then the MAC, then the ciphertext; `crypto_secretbox_easy` writes the
  // MAC and ciphertext right after the nonce.
  std::string sobre(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texto.size(), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(sobre.data());
  // A fresh nonce each time means the same text under the same secret seals differently.
  randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(texto.data()),
                        texto.size(), bytes, llave);
  sodium_memzero(llave, sizeof llave);
  return a_base64(sobre);
}

std::optional<std::string> abrir_sellado(std::string_view secreto, std::string_view sellado) {
  auto sobre = de_base64(sellado);
  // Bad base64, or anything shorter than a nonce plus a MAC, cannot be a sealed box.
  if (!sobre || sobre->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  unsigned char llave[crypto_secretbox_KEYBYTES];
  llave_de(secreto, llave);
  const auto* bytes = reinterpret_cast<const unsigned char*>(sobre->data());
  std::string texto(sobre->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  bool abierto =
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texto.data()), bytes + crypto_secretbox_NONCEBYTES,
                                 sobre->size() - crypto_secretbox_NONCEBYTES, bytes, llave) == 0;
  sodium_memzero(llave, sizeof llave);
  // A wrong secret or altered bytes fail the MAC check and give nullopt.
  if (!abierto) return std::nullopt;
  return texto;
}

std::string a_base64(std::string_view bytes) {
  // The encoded length counts a trailing NUL, which the resize below removes.
  std::string salida(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(salida.data(), salida.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  salida.resize(salida.size() - 1);
  return salida;
}

std::optional<std::string> de_base64(std::string_view texto) {
  // The upper bound of the decoded size, with slack for a final partial group.
  std::vector<unsigned char> salida(texto.size() / 4 * 3 + 3);
  std::size_t largo = 0;
  const char* fin = nullptr;
  // With no characters to ignore, whitespace is refused. `fin` must reach the end, so trailing
  // text is rejected, and `largo` holds the real decoded length.
  if (sodium_base642bin(salida.data(), salida.size(), texto.data(), texto.size(), nullptr, &largo, &fin,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fin != texto.data() + texto.size())
    return std::nullopt;
  return std::string(reinterpret_cast<char*>(salida.data()), largo);
}
