// google: connecting a Google account through the system browser and a
// loopback listener (OAuth 2.0 for installed applications with PKCE, RFC
// 7636, and a loopback redirect). Command: conectar_cuenta_google, which
// blocks its thread for up to 300 s while the user answers in the browser.
// Nothing is stored: the answer is the account's identity and the ID token
// that proves it, for the back end to check.
//
// The client secret, the authorization code, the PKCE verifier and the
// access and refresh tokens stay in memory: no journal entry, failure text
// or answer holds them. The ID token leaves only in a successful answer.
// Any thread; each attempt has its own listener and thread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "comun.hpp"
#include "plataforma.hpp"

// ---- Texts, PKCE and the authorization address ------------------------------

// Google's OAuth 2.0 endpoints for installed applications.
inline constexpr std::string_view URL_AUTORIZACION_GOOGLE = "https://accounts.google.com/o/oauth2/v2/auth";
inline constexpr std::string_view URL_TOKEN_GOOGLE = "https://oauth2.googleapis.com/token";

// The build's OAuth client, trimmed of white space at both ends.
std::string_view identificador_cliente();
std::string_view secreto_cliente();

// RFC 4648 base64url without padding: 32 bytes give 43 characters.
std::string codificar_base64url(std::span<const std::byte> bytes);

// The S256 challenge of a verifier: base64url of SHA-256 of its text.
std::string desafio_pkce(std::string_view verificador);

// "http://127.0.0.1:{puerto}": where the browser comes back.
std::string direccion_de_vuelta(std::uint16_t puerto);

// The authorization address for a redirect to "http://127.0.0.1:{puerto}".
std::string direccion_de_autorizacion(std::string_view endpoint, std::string_view cliente_id, std::uint16_t puerto,
                                      std::string_view desafio, std::string_view estado);

// ---- The ID token -------------------------------------------------------------

struct IdentidadGoogle {
  std::string sub;
  std::string email;  // "" when the token has none
};

// "sub" and "email" from the payload of an ID token, which is read but not
// verified (it came over TLS straight from the token endpoint). Nothing
// when there is no payload, it is not base64url, not a JSON object, or its
// "sub" is not a text.
std::optional<IdentidadGoogle> identidad_de_id_token(std::string_view id_token);

// ---- The loopback listener ----------------------------------------------------

// The listener's outcome: the authorization code, or a failure sentence.
using ResultadoDeVuelta = Resultado<std::string>;

namespace detalle {
struct EstadoDelCanal {
  std::mutex m;
  std::condition_variable cv;
  std::optional<ResultadoDeVuelta> valor;
  bool remitente_cerrado = false;
};
}  // namespace detalle

// The sending end of a one-shot channel. Destroyed without sending, it
// tells the receiver that nothing will come.
class RemitenteDeVuelta {
 public:
  explicit RemitenteDeVuelta(std::shared_ptr<detalle::EstadoDelCanal> estado) : estado_(std::move(estado)) {}
  RemitenteDeVuelta(RemitenteDeVuelta&&) noexcept = default;
  RemitenteDeVuelta& operator=(RemitenteDeVuelta&&) noexcept = delete;
  ~RemitenteDeVuelta();
  // Delivers the outcome; later calls are ignored. Kept, unread, when the
  // receiver has stopped waiting.
  void enviar(ResultadoDeVuelta resultado);

 private:
  std::shared_ptr<detalle::EstadoDelCanal> estado_;
};

class ReceptorDeVuelta {
 public:
  explicit ReceptorDeVuelta(std::shared_ptr<detalle::EstadoDelCanal> estado) : estado_(std::move(estado)) {}
  // The outcome, or nothing when `reloj` reaches `limite_ms` (monotonic)
  // first or the sender went away without sending.
  std::optional<ResultadoDeVuelta> esperar_hasta(const Reloj& reloj, std::int64_t limite_ms);

 private:
  std::shared_ptr<detalle::EstadoDelCanal> estado_;
};

struct CanalDeVuelta {
  RemitenteDeVuelta remitente;
  ReceptorDeVuelta receptor;
};
CanalDeVuelta canal_de_vuelta();

// The listener gives up this long after it started; the attempt waits as
// long for it.
inline constexpr std::chrono::milliseconds PLAZO_DE_VUELTA{300'000};
// How long one connection may take to send its request line. Real time
// (the system enforces it), so tests shorten it.
inline constexpr std::chrono::milliseconds LIMITE_DE_RECEPCION{10'000};

// The body of the listener's thread: accepts connections on `escucha` one
// at a time until the browser comes back with the result for `estado`,
// answers it with a small page and sends the code (or a failure sentence)
// on `remitente`, exactly once. Stray requests get 404; a connection that
// stays silent past the receive limit, or whose request line is too long,
// is closed unanswered and the wait goes on. Closes the listener before
// sending.
void servidor_de_vuelta(plataforma::EscuchaLocal escucha, std::string estado, RemitenteDeVuelta remitente,
                        std::shared_ptr<Reloj> reloj,
                        std::chrono::milliseconds limite_de_recepcion = LIMITE_DE_RECEPCION);

// The page shown in the browser after the redirect.
std::string pagina_de_vuelta(std::string_view titulo, std::string_view texto);

// Writes the 200 answer carrying `pagina` (its length counted in bytes);
// write errors are ignored.
void responder_html(plataforma::ConexionLocal& conexion, std::string_view pagina);

// ---- The token exchange -------------------------------------------------------

struct RespuestaHttp {
  long estado = 0;
  std::string cuerpo;
};

// POSTs `formulario` (application/x-www-form-urlencoded) to `url` on an
// HTTP client of its own (enviar_http): TLS verified, no redirect followed, the whole exchange
// within `limite`, at most 1 MiB of answer. Fails (with no detail: the
// text could name what was sent) when no complete answer came.
[[nodiscard]] Resultado<RespuestaHttp> pedir_token(const std::string& url, const std::string& formulario,
                                                   std::chrono::milliseconds limite);

// The form body of the token exchange, fields in Google's documented order.
std::string formulario_de_token(std::string_view code, std::string_view cliente_id, std::string_view secreto,
                                std::string_view verificador, std::string_view redirect_uri);

// The account from the token endpoint's answer ({numero, correo, idToken}),
// or the failure sentence that the answer calls for.
Resultado<registro> cuenta_de_respuesta(const RespuestaHttp& respuesta);

// ---- The attempt ------------------------------------------------------------------

struct AjustesDeConexion {
  std::string cliente_id;
  std::string secreto;
  std::string url_autorizacion{URL_AUTORIZACION_GOOGLE};
  std::string url_token{URL_TOKEN_GOOGLE};
  // Opens the authorization address in the user's browser.
  std::function<Resultado<void>(std::string_view)> abrir;
  std::shared_ptr<Reloj> reloj;
  std::chrono::milliseconds limite_de_recepcion = LIMITE_DE_RECEPCION;
  std::chrono::milliseconds limite_del_token{30'000};
};

// The build's client, Google's endpoints, the system's opener and clock.
AjustesDeConexion ajustes_de_fabrica();

// One sign-in attempt: listener, browser, wait, token exchange. Answers
// {numero, correo, idToken} or one Spanish sentence; journals its start, its
// listener's port and its end.
Resultado<registro> conectar_cuenta_google(const AjustesDeConexion& ajustes);

Resultado<registro> cuerpo_conectar_cuenta_google(Entorno& e, const SinArgumentos&);
