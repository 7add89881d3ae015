// sesion_actual: whether the saved session still holds, asked of the server.
#include "inicio_de_sesion.hpp"
#include "diario.hpp"

namespace {

// A degraded answer rather than a failure: the saved session is kept, and the page is told that
// one exists. The event is journalled as a warning.
registro sin_conexion() {
  registrar_en_diario(NivelDiario::warn, "sesion.actual", json{{"resultado", "sin-conexion"}});
  registro r;
  r["estado"] = "sin-conexion";
  r["sesionGuardada"] = true;
  return r;
}

// Only a failure the user can act on; a server in trouble is "sin-conexion".
std::string error_anotado(std::string texto) {
  registrar_en_diario(NivelDiario::warn, "sesion.actual", json{{"resultado", "error"}});
  return texto;
}

// An answer that names both the user and the business.
std::optional<json> sesion_confirmada(std::string_view cuerpo) {
  // Invalid UTF-8 is replaced rather than refused before parsing.
  auto valor = leer_json(utf8_con_reemplazo(cuerpo));
  if (!valor || !valor->is_object()) return std::nullopt;
  auto usuario = valor->find("usuario");
  auto negocio = valor->find("negocio");
  if (usuario == valor->end() || !usuario->is_object() || negocio == valor->end() || !negocio->is_object())
    return std::nullopt;
  // Any token the server echoes back is stripped, so it never reaches the page.
  valor->erase("token");
  return valor;
}

}  // namespace

Resultado<registro> cuerpo_sesion_actual(Entorno&, const SinArgumentos&) {
  auto ruta = ruta_configuracion_o_error();
  if (!ruta) return fallo(ruta.error());
  Configuracion config = cargar_configuracion(*ruta);
  // With nothing saved, the command answers without making a request or writing to the journal.
  if (!config.sesion) return registro{{"estado", "sin-sesion"}};
  auto url = url_de_ruta(config.urlBackend, "/api/auth/yo");
  if (!url) return fallo(error_anotado(errores::CONFIGURACION.texto()));

  const std::string token = config.sesion->token;
  auto respuesta = enviar_pedido({"GET", *url, token, std::nullopt, LIMITE_PEDIDO, TOPE_SESION});
  // Every request failure, local or not, counts as offline here, unlike in cuerpo_de_exito.
  if (!respuesta) return sin_conexion();
  const std::uint16_t estado = respuesta->estado;
  if (estado >= 200 && estado <= 299) {
    auto sesion = sesion_confirmada(respuesta->cuerpo);
    if (!sesion) return sin_conexion();
    registro r;
    r["estado"] = "activa";
    r["sesion"] = registro(*sesion);
    return r;
  }
  if (estado == 401) {
    olvidar_sesion(*ruta, token);
    return registro{{"estado", "sin-sesion"}};
  }
  // Rate limiting and server errors keep the session. For example, 503 answers sin-conexion, while
  // 403 fails with the {cuerpo, estado} text.
  if (estado == 429 || (estado >= 500 && estado <= 599)) return sin_conexion();
  return fallo(error_anotado(armar_error_de_estado(estado, respuesta->cuerpo)));
}
