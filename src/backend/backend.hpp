// backend: the configuration file, requests to the back end, the API proxy,
// export to Downloads and link opening. Commands: peticion_api,
// exportar_a_descargas, abrir_enlace, abrir_en_navegador (the last two only
// check and start a program, so they may run on the thread delivering the
// call). Any thread.
//
// Offers a URL parser of its own (the URL Standard for http, https and
// mailto), the server-address rules, the joining of an API route to the
// server, and "configuracion.json" with its lock. Failures are values;
// nothing here throws, logs or shows anything.
#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ajustes_compilacion.hpp"
#include "comun.hpp"

// ---- URLs -----------------------------------------------------------------

// Failure texts of analizar_url. URL_NO_ADMITIDA: "file" URLs, and host
// names outside ASCII (or with an "xn--" label), which would need the full
// IDNA mapping; a browser would accept some of them.
inline constexpr std::string_view URL_INVALIDA = "url invalida";
inline constexpr std::string_view URL_NO_ADMITIDA = "url no admitida";

// A URL record of the URL Standard (WHATWG). Every text member holds ASCII
// only, percent-encoded as the standard writes it.
struct Url {
  std::string esquema;                   // lower case, without ":"
  std::string usuario;
  std::string clave;
  std::optional<std::string> anfitrion;  // serialised host ("[::1]" for IPv6); "" is an empty host
  std::optional<std::uint16_t> puerto;   // absent also when it is the scheme's default
  std::vector<std::string> segmentos;    // the path, dot segments resolved
  std::optional<std::string> ruta_opaca; // the path of "mailto:x@y" and the like, instead of segmentos
  std::optional<std::string> consulta;   // after "?", without it
  std::optional<std::string> fragmento;  // after "#", without it

  bool especial() const;  // http, https, ws, wss, ftp, file
  // Named after the standard's URL attributes and equal to them.
  std::string href() const;
  std::string origin() const;  // "null" for every scheme but the special ones
  std::string protocol() const;
  std::string host() const;
  std::string hostname() const;
  std::string port() const;
  std::string pathname() const;
  std::string search() const;
  std::string hash() const;
};

// Parses `entrada`, resolved against `base` when given: tabs and newlines
// dropped, leading and trailing controls and spaces trimmed, "\" read as
// "/" in special URLs, "." and ".." (also as "%2e") resolved, IPv4 in any
// form the standard allows, IPv6, default ports dropped. Invalid UTF-8
// reads as U+FFFD. Fails with URL_INVALIDA or URL_NO_ADMITIDA.
[[nodiscard]] Resultado<Url> analizar_url(std::string_view entrada, const Url* base = nullptr);

// ---- Server address ---------------------------------------------------------

// "https://" and the default back-end host, without a trailing "/".
extern const std::string DIRECCION_PREDETERMINADA;
// The maker's own domain: of its names only the default host is accepted.
inline constexpr std::string_view DOMINIO_PROPIO = ajustes::DOMINIO_PROPIO;

// Nothing when `texto` (trimmed, trailing "/" removed) is an acceptable
// server address: https, or http on "localhost", 127.0.0.1 or [::1]; no
// user or password; not a name of DOMINIO_PROPIO other than the default
// host. Else one Spanish message.
[[nodiscard]] Resultado<void> validar_direccion_servidor(std::string_view texto);

// The address the program uses: `url_backend` trimmed when acceptable,
// else DIRECCION_PREDETERMINADA; trailing "/" removed.
std::string direccion_efectiva(std::string_view url_backend);

inline constexpr std::string_view RUTA_INVALIDA = "ruta invalida";

// Joins an API route ("/api/...", optional query) to the server address:
// the route's path replaces the address's. Fails with RUTA_INVALIDA for an
// empty route, one not starting with a single "/", holding "\", white
// space or a control character, or resolving outside the address's origin
// or outside "/api/"; with the message of validar_direccion_servidor for a
// bad address.
[[nodiscard]] Resultado<Url> url_de_ruta(std::string_view direccion, std::string_view ruta);

// ---- Configuration file -----------------------------------------------------

struct SesionGuardada {
  std::string token;  // Bearer credential; never handed to the interface
  std::string usuarioId;
  std::string negocioId;
  std::string correo;  // "" when the server gave none
  bool operator==(const SesionGuardada&) const = default;
};

struct Configuracion {
  std::string urlBackend;  // after loading, always the effective address
  std::optional<SesionGuardada> sesion;
};

// Held from the load to the end of the save by every change of the saved
// session. Plain loads do not take it; never hold it across a request.
extern std::mutex CANDADO_CONFIGURACION;

// RFC 6750 b64token: the only tokens that may be saved or sent.
bool es_token_valido(std::string_view token);

// "configuracion.json" in the per-user configuration folder, which is
// created on every call. Fails with an internal text.
[[nodiscard]] Resultado<std::filesystem::path> ruta_configuracion();
// The same, failing with the ErrorComando "configuracion" instead.
[[nodiscard]] Resultado<std::filesystem::path> ruta_configuracion_o_error();

// Never fails: a missing, unreadable or malformed file (wrong types, a
// member named twice, text after the value) gives no session and the
// default address. A session whose token is not a b64token is dropped.
Configuracion cargar_configuracion(const std::filesystem::path& ruta);
// ruta_configuracion, then cargar_configuracion.
[[nodiscard]] Resultado<Configuracion> cargar_configuracion_app();

// Writes the file through "configuracion.json.tmp" (user-only, flushed),
// moved over it in up to 3 attempts 60 ms apart. Fails with a text; the
// previous file is then untouched and the temporary file gone.
[[nodiscard]] Resultado<void> guardar_configuracion(const std::filesystem::path& ruta,
                                                    const Configuracion& config,
                                                    Reloj& reloj = reloj_del_sistema());

// Under the lock: removes the saved session only if its token is exactly
// `token`. Every failure is swallowed.
void olvidar_sesion(const std::filesystem::path& ruta, std::string_view token);

// Under the lock: puts `nueva` (or no session) in place of the saved one
// and saves; nothing is written when both are absent. Answers the replaced
// session, or the save's failure text (the file keeps the old session).
[[nodiscard]] Resultado<std::optional<SesionGuardada>> reemplazar_sesion(
    const std::filesystem::path& ruta, std::optional<SesionGuardada> nueva);

// ---- Link opening -------------------------------------------------------------

// Build settings: the hosts an https link may name (compared with the
// link's host in lower case), and the start of a map-search address, to
// which "lat,lon" is appended.
inline constexpr auto& SITIOS_PERMITIDOS = ajustes::SITIOS_PERMITIDOS;
inline constexpr std::string_view ENLACE_DE_MAPA = ajustes::ENLACE_DE_MAPA;

// Hands `direccion` to the system, which opens it with the program of its
// kind; does not wait for that program. Fails with "La dirección tiene
// caracteres que no se pueden abrir" (a double quote, line feed or carriage
// return) or "No se pudo abrir el navegador: {system text}".
[[nodiscard]] Resultado<void> abrir_direccion(std::string_view direccion);

// ---- Host commands ------------------------------------------------------------

struct ArgsPeticionApi {
  std::string ruta;
  std::optional<std::string> metodo;
  std::optional<std::string> cuerpo;
};
Resultado<ArgsPeticionApi> leer_peticion_api(const Argumentos& a);
Resultado<registro> cuerpo_peticion_api(Entorno& e, const ArgsPeticionApi& args);

struct ArgsExportar {
  std::string ruta;
  std::string nombre;
};
Resultado<ArgsExportar> leer_exportar_a_descargas(const Argumentos& a);
Resultado<registro> cuerpo_exportar_a_descargas(Entorno& e, const ArgsExportar& args);

struct ArgsAbrirEnlace {
  std::string url;
};
Resultado<ArgsAbrirEnlace> leer_abrir_enlace(const Argumentos& a);
Resultado<registro> cuerpo_abrir_enlace(Entorno& e, const ArgsAbrirEnlace& args);

struct ArgsAbrirEnNavegador {
  double lat = 0;
  double lon = 0;
};
Resultado<ArgsAbrirEnNavegador> leer_abrir_en_navegador(const Argumentos& a);
Resultado<registro> cuerpo_abrir_en_navegador(Entorno& e, const ArgsAbrirEnNavegador& args);
