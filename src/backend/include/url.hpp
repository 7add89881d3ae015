// url: the URL reader of the back-end module, after the URL Standard
// (WHATWG) for http, https and mailto, and the reading of a query's
// name=value pairs. Pure; any thread. Failures are values.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resultado.hpp"

// Failure texts of analizar_url. URL_NO_ADMITIDA: "file" URLs, and host
// names outside ASCII (or with an "xn--" label), which would need the full
// IDNA mapping; a browser would accept some of them.
inline constexpr std::string_view URL_INVALIDA = "url invalida";
inline constexpr std::string_view URL_NO_ADMITIDA = "url no admitida";

// A URL record of the URL Standard (WHATWG). Every text member holds ASCII
// only, percent-encoded as the standard writes it.
struct Url {
  std::string esquema;  // lower case, without ":"
  std::string usuario;
  std::string clave;
  std::optional<std::string> anfitrion;   // serialised host ("[::1]" for IPv6); "" is an empty host
  std::optional<std::uint16_t> puerto;    // absent also when it is the scheme's default
  std::vector<std::string> segmentos;     // the path, dot segments resolved
  std::optional<std::string> ruta_opaca;  // the path of "mailto:x@y" and the like, instead of segmentos
  std::optional<std::string> consulta;    // after "?", without it
  std::optional<std::string> fragmento;   // after "#", without it

  bool especial() const;  // http, https, ws, wss, ftp, file
  // Named after the standard's URL attributes and equal to them.
  std::string href() const;
  std::string protocol() const;
  std::string host() const;
  std::string hostname() const;
  std::string port() const;
  std::string pathname() const;
  std::string search() const;
};

// Parses `entrada`, resolved against `base` when given: tabs and newlines
// dropped, leading and trailing controls and spaces trimmed, "\" read as
// "/" in special URLs, "." and ".." (also as "%2e") resolved, IPv4 in any
// form the standard allows, IPv6, default ports dropped. Invalid UTF-8
// reads as U+FFFD. Fails with URL_INVALIDA or URL_NO_ADMITIDA.
[[nodiscard]] Resultado<Url> analizar_url(std::string_view entrada, const Url* base = nullptr);

// Percent-decodes bytes: "%XX" (hex, either case) gives that byte; a "%"
// not followed by two hex digits stays as it is.
std::string decodificar_porcentajes(std::string_view entrada);

// One name or value of a query read as a form: "+" is a space, then the
// escapes are decoded (so "%2B" stays a "+"); bytes, not checked as UTF-8.
std::string decodificar_valor_de_formulario(std::string_view crudo);

// One pair of a query read as a form (application/x-www-form-urlencoded):
// "+" is a space and escapes are decoded; bytes, not checked as UTF-8.
struct ParDeConsulta {
  std::string nombre;
  std::string valor;  // "" when the piece has no "="
  bool operator==(const ParDeConsulta&) const = default;
};
// The pairs of `consulta` (without its "?"), in order: split at every "&",
// empty pieces skipped, each at its first "=".
std::vector<ParDeConsulta> leer_consulta(std::string_view consulta);

// The same pairs as they stand in `consulta`, nothing decoded (views into it),
// for a reader that compares names exactly as they came.
struct ParCrudo {
  std::string_view nombre, valor;
};
std::vector<ParCrudo> partir_consulta(std::string_view consulta);
