// Reading the back end's sign-in answers, saving their session, and the
// journal's record of each command's outcome.
#include "inicio_de_sesion.hpp"
#include "diario.hpp"

namespace fs = std::filesystem;

namespace detalle {
namespace {

// A member that is text and not blank, trimmed.
std::optional<std::string> texto_lleno(const json& objeto, const char* nombre) {
  auto it = objeto.find(nombre);
  if (it == objeto.end() || !it->is_string()) return std::nullopt;
  // Trimmed before the emptiness check, so a value of only blanks counts as missing.
  std::string texto(recortar(it->get_ref<const std::string&>()));
  if (texto.empty()) return std::nullopt;
  return texto;
}

std::optional<SesionGuardada> sesion_de_respuesta(const json& r) {
  if (!r.is_object()) return std::nullopt;
  auto usuario = r.find("usuario");
  auto negocio = r.find("negocio");
  // Both members must be objects before their ids are looked up in them.
  if (usuario == r.end() || !usuario->is_object() || negocio == r.end() || !negocio->is_object()) return std::nullopt;
  auto token = texto_lleno(r, "token");
  auto usuario_id = texto_lleno(*usuario, "id");
  auto negocio_id = texto_lleno(*negocio, "id");
  // A token that could not travel in an Authorization header as it stands
  // would be dropped by the next load: refuse it now.
  if (!token || !es_token_valido(*token) || !usuario_id || !negocio_id) return std::nullopt;
  // The email is optional: when it is missing or is not text, correo is saved empty.
  auto correo = usuario->find("correo");
  std::string texto_correo = correo != usuario->end() && correo->is_string() ? correo->get<std::string>() : "";
  return SesionGuardada{*token, *usuario_id, *negocio_id, std::string(recortar(texto_correo))};
}

}  // namespace

std::optional<json> es_elegir_negocio(std::string_view texto) {
  auto valor = leer_json(texto);
  // An answer that carries a token is a session, even when elegirNegocio is also true.
  if (!valor || !valor->is_object() || valor->contains("token")) return std::nullopt;
  auto elegir = valor->find("elegirNegocio");
  // Only the boolean true matches; a string such as "true" does not.
  if (elegir == valor->end() || *elegir != true) return std::nullopt;
  return valor;
}

Resultado<SesionObtenida> guardar_sesion_de_respuesta(const fs::path& ruta, std::string_view texto) {
  auto valor = leer_json(texto);
  auto nueva = valor ? sesion_de_respuesta(*valor) : std::nullopt;
  if (!nueva) return fallo(errores::RESPUESTA_INVALIDA.texto());
  // On a write failure the old session stays on disk and the command answers no_se_guardo.
  auto reemplazada = reemplazar_sesion(ruta, *nueva);
  if (!reemplazada) return fallo(errores::SESION_NO_GUARDADA.texto());
  // valor is set here, since nueva exists only when parsing succeeded. The token is removed from
  // the page's answer but kept in token_nuevo, so salir_sesion_anterior can compare it with the
  // replaced token.
  valor->erase("token");
  return SesionObtenida{registro(*valor), std::move(*reemplazada), nueva->token};
}

}  // namespace detalle

json resultado_de_sesion(const Resultado<registro>& resultado) {
  if (resultado) return "ok";
  // SIN_CONEXION is plain text, not JSON, so it is matched before any parsing.
  if (resultado.error() == SIN_CONEXION) return "sin-conexion";
  auto valor = leer_json(resultado.error());
  if (!valor || !valor->is_object()) return "error";
  // estado is checked before error. For example, {"cuerpo":"{}","estado":401} journals the number
  // 401.
  if (auto estado = valor->find("estado"); estado != valor->end()) return *estado;
  if (auto error = valor->find("error"); error != valor->end()) return *error;
  return "error";
}

void registrar_resultado_sesion(std::string_view evento, std::chrono::steady_clock::time_point inicio,
                                const Resultado<registro>& resultado) {
  // Measured on steady_clock, so a change to the wall clock cannot distort ms.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
  registrar_en_diario(
      resultado ? NivelDiario::info : NivelDiario::warn, evento,
      json{{"ms", static_cast<std::uint64_t>(ms.count())}, {"resultado", resultado_de_sesion(resultado)}});
}
