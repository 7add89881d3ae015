// minisign signatures (https://jedisct1.github.io/minisign/) checked with
// libsodium. The key setting is base64 of the public-key file; a release's
// signature is base64 of the .minisig file:
//   untrusted comment: ...
//   base64(algorithm "Ed"/"ED" || key id (8) || Ed25519 signature (64))
//   trusted comment: <text>
//   base64(Ed25519 signature of (signature (64) || <text>))
#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

#include "actualizacion.hpp"

namespace {

// Length of the key id that ties a signature to the key that made it.
constexpr std::size_t LARGO_ID = 8;

struct ClavePublica {
  std::array<unsigned char, LARGO_ID> id;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> clave;
};

// The four parts read from a .minisig file; algoritmo is only checked in verificar_firma.
struct FirmaMinisign {
  std::string algoritmo;
  std::array<unsigned char, LARGO_ID> id;
  std::array<unsigned char, crypto_sign_BYTES> firma;
  std::string comentario;  // the trusted comment's text
  std::array<unsigned char, crypto_sign_BYTES> firma_global;
};

// Strict standard base64 of exactly `largo` bytes (any length when 0).
std::optional<std::string> de_base64(std::string_view texto, std::size_t largo = 0) {
  // The buffer is the text's length, which is always enough for decoded base64. The call fails on
  // any unparsed trailing character because fin must reach the end, and on a wrong decoded length
  // when largo is set.
  std::string bytes(texto.size(), '\0');
  std::size_t n = 0;
  const char* fin = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), texto.data(), texto.size(),
                        nullptr, &n, &fin, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fin != texto.data() + texto.size() || (largo != 0 && n != largo))
    return std::nullopt;
  bytes.resize(n);
  return bytes;
}

// The file's lines, without their "\n" or "\r\n".
std::vector<std::string_view> lineas(std::string_view texto) {
  std::vector<std::string_view> salida;
  while (!texto.empty()) {
    std::size_t fin = texto.find('\n');
    std::string_view linea = texto.substr(0, fin);
    if (linea.ends_with('\r')) linea.remove_suffix(1);
    salida.push_back(linea);
    // A last line without "\n" still counts. A final "\n" adds no empty line, because the loop
    // stops on empty text.
    if (fin == std::string_view::npos) break;
    texto.remove_prefix(fin + 1);
  }
  return salida;
}

template <std::size_t N>
void copiar(std::array<unsigned char, N>& destino, std::string_view origen) {
  // Copies exactly N bytes without checking the length. Callers pass only views into de_base64
  // results of fixed length. For the key that is 42 bytes, so substr(2) holds 40 bytes, at least
  // the 8 of the id, and substr(10) holds exactly 32.
  std::memcpy(destino.data(), origen.data(), N);
}

Resultado<ClavePublica> leer_clave(std::string_view base64) {
  const std::string error = "the updater public key is not a minisign public key";
  // recortar is applied only to the key setting; the suite relies on it to accept a trailing line
  // break.
  auto archivo = de_base64(recortar(base64));
  if (!archivo) return fallo(error);
  auto l = lineas(*archivo);
  if (l.size() < 2 || !l[0].starts_with("untrusted comment:")) return fallo(error);
  auto bytes = de_base64(l[1], 2 + LARGO_ID + crypto_sign_PUBLICKEYBYTES);
  // A key must be in the "Ed" form; the signature's algorithm is checked separately.
  if (!bytes || !bytes->starts_with("Ed")) return fallo(error);
  ClavePublica c;
  copiar(c.id, std::string_view(*bytes).substr(2));
  copiar(c.clave, std::string_view(*bytes).substr(2 + LARGO_ID));
  return c;
}

Resultado<FirmaMinisign> leer_firma(std::string_view base64) {
  const std::string error = "the signature is not a minisign signature";
  auto archivo = de_base64(base64);
  if (!archivo) return fallo(error);
  auto l = lineas(*archivo);
  constexpr std::string_view CONFIABLE = "trusted comment: ";
  if (l.size() < 4 || !l[0].starts_with("untrusted comment:") || !l[2].starts_with(CONFIABLE)) return fallo(error);
  auto bytes = de_base64(l[1], 2 + LARGO_ID + crypto_sign_BYTES);
  auto global = de_base64(l[3], crypto_sign_BYTES);
  if (!bytes || !global) return fallo(error);
  FirmaMinisign f;
  f.algoritmo = bytes->substr(0, 2);
  copiar(f.id, std::string_view(*bytes).substr(2));
  copiar(f.firma, std::string_view(*bytes).substr(2 + LARGO_ID));
  f.comentario = std::string(l[2].substr(CONFIABLE.size()));
  copiar(f.firma_global, *global);
  return f;
}

bool ed25519(const std::array<unsigned char, crypto_sign_BYTES>& firma, std::string_view mensaje,
             const ClavePublica& clave) {
  return crypto_sign_verify_detached(firma.data(), reinterpret_cast<const unsigned char*>(mensaje.data()),
                                     mensaje.size(), clave.clave.data()) == 0;
}

}  // namespace

Resultado<void> revisar_clave_publica(std::string_view clave) {
  auto c = leer_clave(clave);
  if (!c) return fallo(c.error());
  return {};
}

Resultado<void> verificar_firma(std::string_view datos, std::string_view firma, std::string_view clave) {
  // This runs on every verification; only a negative result is treated as failure.
  if (sodium_init() < 0) return fallo("libsodium could not be initialised");
  auto c = leer_clave(clave);
  if (!c) return fallo(c.error());
  auto f = leer_firma(firma);
  if (!f) return fallo(f.error());
  // The id comparison only gives a clearer error. A different key carrying the same id still fails
  // in the Ed25519 check below.
  if (f->id != c->id) return fallo("the signature was made with another key");

  std::string resumen;  // "ED": the signature covers the BLAKE2b-512 digest
  // For "ED", datos is hashed with unkeyed BLAKE2b at crypto_generichash_BYTES_MAX (64 bytes), and
  // that digest is what was signed.
  if (f->algoritmo == "ED") {
    resumen.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash(reinterpret_cast<unsigned char*>(resumen.data()), resumen.size(),
                       reinterpret_cast<const unsigned char*>(datos.data()), datos.size(), nullptr, 0);
  } else if (f->algoritmo != "Ed") {
    return fallo("the signature algorithm is not supported");
  }
  if (!ed25519(f->firma, f->algoritmo == "ED" ? std::string_view(resumen) : datos, *c))
    return fallo("signature verification failed");

  // The global signature covers the 64 signature bytes followed by the comment text, so editing
  // the trusted comment fails here even when the file's own signature is valid.
  std::string global(f->firma.begin(), f->firma.end());
  global += f->comentario;
  if (!ed25519(f->firma_global, global, *c)) return fallo("the trusted comment's signature is not valid");
  return {};
}
