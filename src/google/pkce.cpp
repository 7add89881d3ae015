// The client's credentials, PKCE (RFC 7636, S256) and the authorization
// address the browser is sent to.
#include <sodium.h>

#include <array>
#include <string>

#include "ajustes_compilacion.hpp"
#include "google.hpp"

// Trimmed so stray white space in the build settings does not reach the authorization address or
// the token form.
std::string_view identificador_cliente() { return recortar(ajustes::GOOGLE_CLIENTE_ID); }
std::string_view secreto_cliente() { return recortar(ajustes::GOOGLE_CLIENTE_SECRETO); }

std::string codificar_base64url(std::span<const std::byte> bytes) {
  constexpr int VARIANTE = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // sodium_base64_encoded_len counts room for the terminating NUL: 32 bytes give 44, and the cut
  // at the first NUL leaves 43.
  std::string texto(sodium_base64_encoded_len(bytes.size(), VARIANTE), '\0');
  sodium_bin2base64(texto.data(), texto.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    VARIANTE);
  texto.resize(texto.find('\0'));  // the length above counts the terminator
  return texto;
}

// The verifier's characters are hashed as given, not decoded first, which is what S256 asks for.
std::string desafio_pkce(std::string_view verificador) {
  std::array<std::byte, crypto_hash_sha256_BYTES> resumen;
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(resumen.data()),
                     reinterpret_cast<const unsigned char*>(verificador.data()), verificador.size());
  return codificar_base64url(resumen);
}

std::string direccion_de_vuelta(std::uint16_t puerto) { return "http://127.0.0.1:" + std::to_string(puerto); }

std::string direccion_de_autorizacion(std::string_view endpoint, std::string_view cliente_id, std::uint16_t puerto,
                                      std::string_view desafio, std::string_view estado) {
  std::string redirect;
  for (char c : direccion_de_vuelta(puerto)) {
    if (c == ':') redirect += "%3A";
    else if (c == '/') redirect += "%2F";
    else redirect += c;
  }
  // The challenge and the state are base64url text, already URL-safe, so they are appended as they
  // are; prompt=select_account makes Google show its account chooser.
  std::string d(endpoint);
  d += "?client_id=";
  d += cliente_id;
  d += "&redirect_uri=" + redirect;
  d += "&response_type=code&scope=openid%20email&code_challenge=";
  d += desafio;
  d += "&code_challenge_method=S256&state=";
  d += estado;
  d += "&prompt=select_account";
  return d;
}
