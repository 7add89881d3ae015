/*
 * Verifies a Google ID token against a JSON key set and returns the account it names. The token is
 * split at its two dots, the header and payload are decoded from base64url into JSON objects, and
 * the signature is checked with RS256 against the key the header's kid selects (or every key when
 * it names none). Then the issuer, the audience, the expiry and the subject are checked, in that
 * order, and each failure returns its own short code. revisar_claves_google uses the same key
 * builder to check that a key set holds at least one usable RSA key.
 */
#include "google_id.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <sodium.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

std::optional<std::string> de_base64url(std::string_view texto) {
  // Every 4 characters decode to at most 3 bytes, and 3 more bytes cover a final partial group.
  // For example, 10 characters reserve 9 bytes for at most 7.
  std::string salida(texto.size() / 4 * 3 + 3, '\0');
  std::size_t largo = 0;
  const char* fin = nullptr;
  // The end pointer must reach the end of the text, so a stray character fails the whole decode
  // instead of yielding a prefix. Padding is not accepted.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(salida.data()), salida.size(), texto.data(), texto.size(),
                        nullptr, &largo, &fin, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      fin != texto.data() + texto.size())
    return std::nullopt;
  // The buffer shrinks to the bytes actually decoded.
  salida.resize(largo);
  return salida;
}

std::optional<json> objeto_base64url(std::string_view texto) {
  auto bytes = de_base64url(texto);
  if (!bytes) return std::nullopt;
  // The parse throws nothing: invalid JSON comes back as discarded. An array or a number is
  // rejected like invalid text.
  json valor = json::parse(*bytes, nullptr, false);
  if (valor.is_discarded() || !valor.is_object()) return std::nullopt;
  return valor;
}

const std::string* texto_en(const json& objeto, const char* clave) {
  auto it = objeto.find(clave);
  // A missing key and a non-string value both give null.
  return it != objeto.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

using Clave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The public key of a JWK's modulus and exponent (base64url, big-endian).
Clave clave_rsa(const json& jwk) {
  // Every failure returns this empty holder, which callers test as false.
  Clave nula(nullptr, EVP_PKEY_free);
  const std::string* n = texto_en(jwk, "n");
  const std::string* e = texto_en(jwk, "e");
  const std::string* kty = texto_en(jwk, "kty");
  if (!n || !e || !kty || *kty != "RSA") return nula;
  auto n_bytes = de_base64url(*n);
  auto e_bytes = de_base64url(*e);
  // An empty modulus or exponent is rejected before any key is built.
  if (!n_bytes || !e_bytes || n_bytes->empty() || e_bytes->empty()) return nula;
  // BN_bin2bn reads the bytes as a big-endian number. The unique_ptr frees it on every return
  // path.
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn_n(
      BN_bin2bn(reinterpret_cast<const unsigned char*>(n_bytes->data()), static_cast<int>(n_bytes->size()), nullptr),
      BN_free);
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn_e(
      BN_bin2bn(reinterpret_cast<const unsigned char*>(e_bytes->data()), static_cast<int>(e_bytes->size()), nullptr),
      BN_free);
  std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
  if (!bn_n || !bn_e || !bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bn_n.get()) ||
      !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, bn_e.get()))
    return nula;
  std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()), OSSL_PARAM_free);
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr),
                                                                  EVP_PKEY_CTX_free);
  EVP_PKEY* clave = nullptr;
  // EVP_PKEY_PUBLIC_KEY builds a key with only n and e; no private part is expected.
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
      EVP_PKEY_fromdata(ctx.get(), &clave, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
    return nula;
  // The new key's ownership passes to the returned holder.
  return Clave(clave, EVP_PKEY_free);
}

// RSASSA-PKCS1-v1_5 with SHA-256 over the token's first two parts.
bool firma_valida(const json& jwk, std::string_view firmado, const std::string& firma) {
  Clave clave = clave_rsa(jwk);
  if (!clave) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Only a return of exactly 1 counts. A 0 means a mismatch and a negative value means an error,
  // and both fail.
  return md && EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, clave.get()) == 1 &&
         EVP_DigestVerify(md.get(), reinterpret_cast<const unsigned char*>(firma.data()), firma.size(),
                          reinterpret_cast<const unsigned char*>(firmado.data()), firmado.size()) == 1;
}

// The keys that may have signed: the one the header names, or every RSA
// key when it names none.
bool firmado_por_el_conjunto(const json& claves, const json& cabecera, std::string_view firmado,
                             const std::string& firma) {
  const std::string* kid = texto_en(cabecera, "kid");
  auto lista = claves.is_object() ? claves.find("keys") : claves.end();
  if (!claves.is_object() || lista == claves.end() || !lista->is_array()) return false;
  for (const auto& jwk : *lista) {
    if (!jwk.is_object()) continue;
    const std::string* suyo = texto_en(jwk, "kid");
    // With a kid in the header, keys with another kid or none are skipped. Without one, every key
    // is tried. A non-RSA entry fails inside clave_rsa and is passed over.
    if (kid && (!suyo || *suyo != *kid)) continue;
    if (firma_valida(jwk, firmado, firma)) return true;
  }
  return false;
}

bool para_el_cliente(const json& carga, std::string_view cliente) {
  auto aud = carga.find("aud");
  // An empty configured client never matches any audience.
  if (cliente.empty() || aud == carga.end()) return false;
  if (aud->is_string()) return *aud == cliente;
  if (!aud->is_array()) return false;
  // An array audience passes if any of its strings equals the client.
  for (const auto& a : *aud)
    if (a.is_string() && a == cliente) return true;
  return false;
}

}  // namespace

Resultado<CuentaDeGoogle> verificar_id_token(std::string_view token, const json& claves, std::string_view cliente,
                                             std::int64_t ahora_ms) {
  const std::size_t p1 = token.find('.');
  const std::size_t p2 = p1 == std::string_view::npos ? p1 : token.find('.', p1 + 1);
  // Exactly two dots are required. "a.b.c" gives p1 = 1 and p2 = 3 with no third dot; "a.b" leaves
  // p2 at npos and fails.
  if (p2 == std::string_view::npos || token.find('.', p2 + 1) != std::string_view::npos) return fallo("formato");
  auto cabecera = objeto_base64url(token.substr(0, p1));
  auto carga = objeto_base64url(token.substr(p1 + 1, p2 - p1 - 1));
  auto firma = de_base64url(token.substr(p2 + 1));
  const std::string* alg = cabecera ? texto_en(*cabecera, "alg") : nullptr;
  if (!cabecera || !carga || !firma || !alg || *alg != "RS256") return fallo("formato");
  // The signed bytes are the header and payload text as received, dot included, not re-encoded
  // JSON.
  if (!firmado_por_el_conjunto(claves, *cabecera, token.substr(0, p2), *firma)) return fallo("firma");

  const std::string* iss = texto_en(*carga, "iss");
  // Both forms of the issuer, with and without the scheme, are accepted.
  if (!iss || (*iss != "accounts.google.com" && *iss != "https://accounts.google.com")) return fallo("emisor");
  if (!para_el_cliente(*carga, cliente)) return fallo("audiencia");
  auto exp = carga->find("exp");
  // exp is in seconds and the clock in milliseconds. For example, exp 1700 becomes 1,700,000 ms,
  // and the token counts as expired once the clock reaches that value.
  if (exp == carga->end() || !exp->is_number() || exp->get<double>() * 1000 <= static_cast<double>(ahora_ms))
    return fallo("vencido");
  const std::string* sub = texto_en(*carga, "sub");
  if (!sub || sub->empty() || sub->size() > 255) return fallo("cuenta");
  const std::string* email = texto_en(*carga, "email");
  auto verificado = carga->find("email_verified");
  // A missing email_verified counts as confirmed; only the boolean false drops the email.
  bool correo_confirmado = verificado == carga->end() || *verificado != false;
  // The email is empty when it is absent, unconfirmed or longer than 254 characters. The account
  // is still returned by its subject.
  return CuentaDeGoogle{*sub, email && correo_confirmado && email->size() <= 254 ? *email : ""};
}

Resultado<void> revisar_claves_google(const json& claves) {
  auto lista = claves.is_object() ? claves.find("keys") : claves.end();
  if (!claves.is_object() || lista == claves.end() || !lista->is_array())
    return fallo("not a key set: an object with a \"keys\" list");
  // The set passes at the first entry that yields a usable RSA key; the other entries are not
  // checked.
  for (const auto& jwk : *lista)
    if (jwk.is_object() && clave_rsa(jwk)) return {};
  return fallo("the key set holds no RSA key with \"n\" and \"e\"");
}
