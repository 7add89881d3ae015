// pedido_backend: the host's requests to the back end and the texts its
// commands fail with. Joins an API route to the server's address, sends one
// request with a time limit and an answer cap, tells a failure on this
// computer from no answer, and keeps a route's journal form. Any thread;
// each request has a client of its own. Failures are values; nothing here
// throws, logs or shows anything.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comun.hpp"
#include "url.hpp"

// ---- Joining a route --------------------------------------------------------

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

// {"cuerpo": the body decoded as UTF-8 (invalid bytes replaced), "estado"}.
std::string armar_error_de_estado(std::uint16_t estado, std::string_view cuerpo);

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

// A route as the journal keeps it: query and fragment cut off, each
// identifier-like segment replaced by ":id".
std::string ruta_para_diario(std::string_view ruta);
// ":id" for a segment of 12 bytes or more holding an ASCII digit and an
// ASCII letter; any other segment unchanged.
std::string normalizar_segmento(std::string_view segmento);

// The answer text without its top-level "token" member: a JSON object that
// has one is written again with sorted keys; anything else, a text that is
// not JSON included, is returned as it is. nullopt when an object has a
// token but is too deeply nested to be written again: such an answer must
// not be handed on.
std::optional<std::string> quitar_token(std::string_view cuerpo);
