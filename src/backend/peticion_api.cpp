// peticion_api: the page's requests to the back end, sent with the saved
// session's token, which the page never sees.
#include <chrono>

#include "configuracion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"
#include "peticion_api.hpp"
#include "url.hpp"

namespace fs = std::filesystem;

namespace {

// Paths the page may not reach through this proxy, compared after the route is read as a server
// would read it.
constexpr std::string_view RUTAS_RESERVADAS[] = {"/api/registro", "/api/auth/entrar", "/api/auth/cambiar-negocio"};
// Paths given LIMITE_LARGO instead of LIMITE_PEDIDO, matched exactly after trailing slashes are
// removed.
constexpr std::string_view RUTAS_LARGAS[] = {"/api/importar/creditos", "/api/negocio/cobranza"};

// Only a to z change, so "post" becomes POST while " GET" keeps its space and is refused later.
std::string mayusculas_ascii(std::string_view texto) {
  std::string salida(texto);
  for (char& c : salida)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return salida;
}

// A segment as a server reads it: percent escapes decoded, any ";"
// parameters cut off, ASCII letters lowered.
std::string segmento_leido(std::string_view crudo) {
  std::string s = decodificar_porcentajes(crudo);
  // Decoding comes before the cut, so an encoded semicolon also cuts. For example,
  // entrar;jsessionid=1 reads as entrar.
  return minusculas_ascii(s.substr(0, s.find(';')));
}

// An empty segment (but the last) or an encoded separator: servers that
// merge slashes or decode "%2F" would route it elsewhere than it reads.
bool ruta_disfrazada(const Url& url) {
  for (std::size_t i = 0; i < url.segmentos.size(); ++i) {
    const std::string bajo = minusculas_ascii(url.segmentos[i]);
    // A trailing empty segment is allowed, so /api/negocio/ passes. Lowering first catches both
    // %2F and %2f.
    if (bajo.empty() && i + 1 < url.segmentos.size()) return true;
    if (bajo.find("%2f") != std::string::npos || bajo.find("%5c") != std::string::npos) return true;
  }
  return false;
}

// Each segment is decoded and lowered, trailing empty ones are dropped, and the rest are joined
// with slashes. So /api/Auth/ENTRAR/// reads as /api/auth/entrar, and the segment auth%2Fentrar
// decodes to auth/entrar, which also matches.
bool ruta_reservada(const Url& url) {
  std::vector<std::string> leidos;
  for (const auto& s : url.segmentos) leidos.push_back(segmento_leido(s));
  while (!leidos.empty() && leidos.back().empty()) leidos.pop_back();
  std::string ruta;
  for (const auto& s : leidos) ruta += "/" + s;
  for (std::string_view reservada : RUTAS_RESERVADAS)
    if (ruta == reservada) return true;
  return false;
}

// A wrong password is a refusal, not the end of the session.
bool rechazo_de_credenciales(std::string_view cuerpo) {
  // A refusal only when the body is a JSON object whose error equals credenciales.
  auto valor = leer_json(cuerpo);
  return valor && valor->is_object() && valor->value("error", json()) == "credenciales";
}

}  // namespace

// The comparison is case-sensitive, so /api/Importar/creditos gets the ordinary limit.
std::chrono::seconds limite_de_peticion_api(const Url& url) {
  std::string ruta = url.pathname();
  while (ruta.ends_with('/')) ruta.pop_back();
  for (std::string_view larga : RUTAS_LARGAS)
    if (ruta == larga) return LIMITE_LARGO;
  return LIMITE_PEDIDO;
}

// The session is forgotten only when a token was sent, and that token is passed along. The tests
// expect a session saved meanwhile under another token to survive. The event is emitted even with
// no token.
void avisar_sesion_vencida(Entorno& e, const fs::path& ruta, const std::optional<std::string>& token) {
  if (token) olvidar_sesion(ruta, *token);
  registrar_en_diario(NivelDiario::warn, "sesion.vencida", nullptr);
  e.emitir(eventos::SESION_VENCIDA, nullptr);
}

Resultado<registro> cuerpo_peticion_api(Entorno& e, const ArgsPeticionApi& args) {
  auto ruta = ruta_configuracion_o_error();
  if (!ruta) return fallo(ruta.error());
  Configuracion config = cargar_configuracion(*ruta);
  // An absent method means GET, and lowercase letters are raised.
  const std::string metodo = args.metodo ? mayusculas_ascii(*args.metodo) : "GET";
  // The journal path comes from the raw route, so rejected routes are also logged in normalized
  // form.
  const std::string ruta_diario = ruta_para_diario(args.ruta);

  auto url = url_de_ruta(config.urlBackend, args.ruta);
  // The reserved check runs before the disguise check. So /api/auth%2Fentrar gets the reserved
  // answer with no journal entry, while /api/creditos%2F1 is rejected as invalid.
  if (url && ruta_reservada(*url)) return fallo(errores::RUTA_RESERVADA.texto());
  // Turning a disguised route into a failure sends it down the same logging path as an unparseable
  // one.
  if (url && ruta_disfrazada(*url)) url = fallo(std::string(RUTA_INVALIDA));
  if (!url) {
    registrar_en_diario(NivelDiario::warn, "api.ruta_rechazada", json{{"motivo", url.error()}, {"ruta", ruta_diario}});
    return fallo(errores::RUTA_RECHAZADA.texto());
  }

  std::optional<std::string> token;
  if (config.sesion) token = config.sesion->token;
  const auto inicio = std::chrono::steady_clock::now();
  // The steady clock times the call for the journal, unaffected by wall-clock changes.
  auto respuesta = enviar_pedido({metodo, *url, token, args.cuerpo, limite_de_peticion_api(*url), TOPE_API});
  const auto ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count());

  if (!respuesta) {
    registrar_llamada_api(metodo, ruta_diario, std::nullopt, ms, respuesta.error().texto);
    // A local refusal becomes PEDIDO_NO_HECHO, and a network failure becomes SIN_CONEXION.
    return fallo(respuesta.error().local ? errores::PEDIDO_NO_HECHO.texto() : std::string(SIN_CONEXION));
  }
  registrar_llamada_api(metodo, ruta_diario, respuesta->estado, ms, std::nullopt);
  std::string cuerpo = utf8_con_reemplazo(respuesta->cuerpo);
  // The 401 check reads the body after UTF-8 repair. A 401 that is not a credentials refusal ends
  // the session, and the answer is still returned.
  if (respuesta->estado == 401 && !rechazo_de_credenciales(cuerpo)) avisar_sesion_vencida(e, *ruta, token);
  auto sin_token = quitar_token(cuerpo);
  // quitar_token gives nullopt only for a body it could not rewrite. Failing here keeps a token
  // from reaching the page.
  if (!sin_token) return fallo(errores::PEDIDO_NO_HECHO.texto());
  registro resultado;
  resultado["estado"] = respuesta->estado;
  resultado["cuerpo"] = std::move(*sin_token);
  return resultado;
}
