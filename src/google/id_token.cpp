// The account's identity from an ID token's payload.
#include <string>

#include "google.hpp"

namespace {

// Maps one character of the URL-safe alphabet to its 6-bit value, so 'A' gives 0, 'a' gives 26 and
// '0' gives 52; -1 marks any other character, including the '+' and '/' of plain base64.
int valor_base64url(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Lenient on purpose: padding or not, and bits left over at the end are
// dropped, as JWT producers differ on both.
std::optional<std::string> decodificar_base64url(std::string_view texto) {
  std::string bytes;
  unsigned acumulado = 0;
  int bits = 0;
  for (char c : texto) {
    if (c == '=') break;
    int v = valor_base64url(c);
    if (v < 0) return std::nullopt;
    // Bits pile up six at a time and a byte leaves once eight are held: 'Zg' is 25 then 32, so 12
    // bits give one byte (1632 >> 4 = 102, 'f') and 4 bits stay unused.
    acumulado = (acumulado << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acumulado >> bits) & 0xFF);
    }
  }
  return bytes;
}

}  // namespace

std::optional<IdentidadGoogle> identidad_de_id_token(std::string_view id_token) {
  std::size_t primer_punto = id_token.find('.');
  if (primer_punto == std::string_view::npos) return std::nullopt;
  // Only the text between the first and second dot is decoded; with no second dot the rest of the
  // token is used, so a two-part token still yields its payload.
  std::string_view carga = id_token.substr(primer_punto + 1);
  carga = carga.substr(0, carga.find('.'));
  auto bytes = decodificar_base64url(carga);
  if (!bytes) return std::nullopt;
  auto datos = leer_json(*bytes);
  if (!datos || !datos->is_object()) return std::nullopt;
  auto sub = datos->find("sub");
  if (sub == datos->end() || !sub->is_string()) return std::nullopt;
  auto email = datos->find("email");
  // A missing or non-text email leaves it empty; only a bad sub makes the whole identity fail.
  return IdentidadGoogle{sub->get<std::string>(),
                         email != datos->end() && email->is_string() ? email->get<std::string>() : ""};
}
