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
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// ---- Command errors -------------------------------------------------------------

// One ErrorComando of the back-end, session, export and update commands;
// texto() is the compact {"error","mensaje"} text they fail with.
struct ErrorDeComando {
  std::string_view codigo;
  std::string_view mensaje;
  std::string texto() const { return armar_error(codigo, mensaje); }
};

namespace errores {
inline constexpr ErrorDeComando CONFIGURACION{
    "configuracion", "No se pudo preparar la conexión con el servidor. Cerrá Morvasta y volvé a abrirla."};
inline constexpr ErrorDeComando SESION_NO_GUARDADA{
    "no_se_guardo",
    "No pudimos guardar la sesión en esta computadora. Cerrá Morvasta, volvé a abrirla y entrá de nuevo."};
inline constexpr ErrorDeComando ARCHIVO_NO_GUARDADO{
    "no_se_guardo", "No se pudo guardar el archivo en Descargas. Revisá que haya espacio libre y volvé a intentar."};
inline constexpr ErrorDeComando SIN_DESCARGAS{"sin_descargas",
                                              "No encontramos la carpeta Descargas de esta computadora."};
inline constexpr ErrorDeComando DESCARGA_INVALIDA{"peticion_invalida",
                                                  "No se pudo preparar la descarga. Volvé a intentar."};
inline constexpr ErrorDeComando RUTA_RECHAZADA{
    "peticion_invalida", "No se pudo hacer. Cerrá Morvasta y volvé a abrirla; si sigue igual, avisale a Brenik."};
inline constexpr ErrorDeComando PEDIDO_NO_HECHO{
    "peticion_invalida", "No se pudo hacer. Volvé a intentar; si sigue igual, avisale a Brenik."};
inline constexpr ErrorDeComando EXPORTACION_GRANDE{
    "exportacion_grande",
    "El archivo es demasiado grande para bajarlo de una vez. Elegí un rango de fechas más corto."};
inline constexpr ErrorDeComando NOMBRE_INVALIDO{"nombre_invalido", "El nombre del archivo no sirve. Volvé a intentar."};
inline constexpr ErrorDeComando SIN_SESION{"sin_sesion", "Tu sesión se cerró. Entrá de nuevo para seguir."};
inline constexpr ErrorDeComando RUTA_RESERVADA{"ruta_reservada",
                                               "Para entrar o crear tu negocio usá la pantalla de entrar."};
inline constexpr ErrorDeComando RESPUESTA_INVALIDA{
    "respuesta_invalida", "El servidor contestó algo que no entendemos. Volvé a intentar en un momento."};
inline constexpr ErrorDeComando DATOS_INVALIDOS{"datos_invalidos",
                                                "Faltan datos para crear el negocio. Revisalos y volvé a intentar."};
inline constexpr ErrorDeComando BUSQUEDA_SIN_CONEXION{"sin-conexion", "No se pudo buscar si hay una versión nueva."};
inline constexpr ErrorDeComando ALTA_EN_CURSO{"alta_en_curso",
                                              "Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta."};
inline constexpr ErrorDeComando INSTALANDO{"instalando", "La versión nueva ya se está instalando."};
inline constexpr ErrorDeComando SIN_ACTUALIZACION{"sin_actualizacion",
                                                  "No encontramos la versión nueva. Cerrá Morvasta y volvé a abrirla."};
inline constexpr ErrorDeComando ACTUALIZACION_FALLO{
    "actualizacion_fallo", "No se pudo instalar la versión nueva. Revisá el internet y volvé a intentar."};
}  // namespace errores

// The bare failure text of a request that got no answer (not JSON).
inline constexpr std::string_view SIN_CONEXION = "sin-conexion";

// ---- Requests -----------------------------------------------------------------

// Time limits (whole request, answer included) and answer caps by caller.
inline constexpr std::chrono::seconds LIMITE_PEDIDO{15};
inline constexpr std::chrono::seconds LIMITE_LARGO{120};  // import, collection policy, exports
inline constexpr std::chrono::seconds LIMITE_SALIDA{5};   // sign-out
inline constexpr std::size_t TOPE_API = 20u << 20;
inline constexpr std::size_t TOPE_EXPORTACION = 60u << 20;
inline constexpr std::size_t TOPE_SESION = 2u << 20;

// Sets up the HTTP library once per process; any thread, any number of
// times. The first request does it when nobody did so before.
void preparar_cliente_http();

// The answer of a request: every status counts, 3xx included.
struct RespuestaBackend {
  std::uint16_t estado = 0;
  std::string cuerpo;  // the body's bytes as they came
};

// `local`: refused on this computer (client not built, method not
// supported, answer over the cap); else no answer came (connection, name,
// TLS, time limit, broken transfer). The text goes to the journal only.
struct FalloPedido {
  std::string texto;
  bool local = false;
};

using ResultadoPedido = std::expected<RespuestaBackend, FalloPedido>;

// One HTTP exchange on a client of its own: no shared connection, no
// redirect followed, no retry, TLS peer and host name always verified,
// headers sent in the given order and nothing else but Host, the
// User-Agent when given and the body's length.
struct PeticionHttp {
  std::string metodo;  // "GET", "POST", "PUT", "PATCH" or "DELETE"
  std::string url;     // absolute http or https
  std::vector<std::pair<std::string, std::string>> cabeceras;
  std::optional<std::string> cuerpo;  // sent unchanged
  std::optional<std::string> agente;  // User-Agent
  std::chrono::milliseconds limite{LIMITE_PEDIDO};
  std::size_t tope = TOPE_API;    // largest answer body kept
  bool descartar_cuerpo = false;  // read the answer body and drop it

  // Streaming: the body of a 2xx answer is handed to the receptor piece by
  // piece, with the length the answer announced (nullopt when it gave none
  // or not a number), instead of being kept (`tope` does not apply); a
  // false return ends the transfer as a local failure. Other answers are
  // kept as usual.
  using Receptor = std::function<bool(std::string_view trozo, std::optional<std::uint64_t> anunciado)>;
  Receptor receptor;
  // For long transfers, where `limite` is generous: a limit on connecting,
  // and an end when fewer than `velocidad_minima` bytes per second arrive
  // during `lapso_lento`. Zero leaves each off.
  std::chrono::milliseconds limite_conexion{0};
  std::uint32_t velocidad_minima = 0;
  std::chrono::seconds lapso_lento{0};
};
[[nodiscard]] ResultadoPedido enviar_http(const PeticionHttp& peticion);

// A request of the host's commands to the back end.
struct PedidoBackend {
  std::string metodo;
  Url url;                            // from url_de_ruta
  std::optional<std::string> token;   // Bearer credential
  std::optional<std::string> cuerpo;  // JSON text
  std::chrono::milliseconds limite{LIMITE_PEDIDO};
  std::size_t tope = TOPE_API;
};

// Sends with the User-Agent "Morvasta-Escritorio/<version>" and, in this
// order, "X-Morvasta: 1", "X-Morvasta-Version", "Authorization: Bearer"
// with the token, "Content-Type: application/json" with the body. A token
// that is not a b64token is refused as a local failure, never sent.
[[nodiscard]] ResultadoPedido enviar_pedido(const PedidoBackend& pedido);

// {"cuerpo": the body decoded as UTF-8 (invalid bytes replaced), "estado"}.
std::string armar_error_de_estado(std::uint16_t estado, std::string_view cuerpo);

// A route as the journal keeps it: query and fragment cut off, each
// identifier-like segment replaced by ":id".
std::string ruta_para_diario(std::string_view ruta);
// ":id" for a segment of 12 bytes or more holding an ASCII digit and an
// ASCII letter; any other segment unchanged.
std::string normalizar_segmento(std::string_view segmento);

// The answer text without its top-level "token" member (objects that have
// one are written again with sorted keys; anything else is returned as it
// is). nullopt when a token is there but cannot be taken out (the text is
// not readable JSON): such an answer must not be handed on.
std::optional<std::string> quitar_token(std::string_view cuerpo);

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
[[nodiscard]] Resultado<void> guardar_configuracion(const std::filesystem::path& ruta, const Configuracion& config,
                                                    Reloj& reloj = reloj_del_sistema());

// Under the lock: removes the saved session only if its token is exactly
// `token`. Every failure is swallowed.
void olvidar_sesion(const std::filesystem::path& ruta, std::string_view token);

// Under the lock: puts `nueva` (or no session) in place of the saved one
// and saves; nothing is written when both are absent. Answers the replaced
// session, or the save's failure text (the file keeps the old session).
[[nodiscard]] Resultado<std::optional<SesionGuardada>> reemplazar_sesion(const std::filesystem::path& ruta,
                                                                         std::optional<SesionGuardada> nueva);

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
// Forwards the page's request with the saved session's token and answers
// {estado, cuerpo} for every status. Reserved (session-making) routes and
// disguised paths (empty segments, encoded "/" or "\") are refused. A 401
// ends the saved session unless the answer's "error" is "credenciales".
Resultado<registro> cuerpo_peticion_api(Entorno& e, const ArgsPeticionApi& args);

// 120 s for the portfolio import and the collection-policy save (the
// path compared exactly, trailing "/" ignored), else 15 s.
std::chrono::seconds limite_de_peticion_api(const Url& url);

// The session is over: forgets it when it still holds `token`, journals
// "sesion.vencida" and tells the page with "sesion-vencida".
void avisar_sesion_vencida(Entorno& e, const std::filesystem::path& ruta, const std::optional<std::string>& token);

struct ArgsExportar {
  std::string ruta;
  std::string nombre;
};
Resultado<ArgsExportar> leer_exportar_a_descargas(const Argumentos& a);
// GETs the route with the saved session's token (120 s, 60 MiB, held in
// memory) and saves the body into the Downloads folder; answers the file's
// path. A 401, or no saved session, also ends the session as the proxy does.
Resultado<registro> cuerpo_exportar_a_descargas(Entorno& e, const ArgsExportar& args);

// The suggested name made safe to save: its last "/" or "\" part, without
// control characters or "*:<>?|, trimmed, without trailing dots and
// blanks; "archivo-" before a Windows device name (CON, COM1, "CON.tar.gz"
// alike); a stem of at most 120 characters (and, where names are limited
// by bytes, short enough for any numbered copy); an extension of at most
// 10 bytes after its dot. "" when nothing is left.
std::string limpiar_nombre_de_archivo(std::string_view nombre);

// Creates `nombre` in `carpeta` (made with its parents), else "stem (2).ext"
// up to "(200)", never replacing a file, and writes `bytes` into it; the
// new file's path. Fails with a text for the journal; a file that could
// not be fully written is removed.
[[nodiscard]] Resultado<std::filesystem::path> crear_archivo_unico(const std::filesystem::path& carpeta,
                                                                   std::string_view nombre, std::string_view bytes);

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
