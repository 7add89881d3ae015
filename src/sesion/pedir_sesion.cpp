// The requests of the session commands: sign-in style POSTs and the
// server-side sign-out, in the foreground or in the background.
#include <system_error>
#include <thread>

#include "inicio_de_sesion.hpp"

namespace fs = std::filesystem;

namespace detalle {

Resultado<std::string> cuerpo_de_exito(const ResultadoPedido& respuesta) {
  if (!respuesta) return fallo(respuesta.error().local ? errores::CONFIGURACION.texto() : std::string(SIN_CONEXION));
  if (respuesta->estado < 200 || respuesta->estado > 299)
    return fallo(armar_error_de_estado(respuesta->estado, respuesta->cuerpo));
  return utf8_con_reemplazo(respuesta->cuerpo);
}

Resultado<SesionObtenida> pedir_sesion(const fs::path& ruta, const json& cuerpo, std::string_view ruta_api) {
  Configuracion config = cargar_configuracion(ruta);
  auto url = url_de_ruta(config.urlBackend, ruta_api);
  if (!url) return fallo(errores::CONFIGURACION.texto());
  auto texto = cuerpo_de_exito(enviar_pedido({"POST", *url, std::nullopt, volcar(cuerpo), LIMITE_PEDIDO, TOPE_SESION}));
  if (!texto) return fallo(texto.error());
  if (auto eleccion = es_elegir_negocio(*texto)) return SesionObtenida{registro(*eleccion), std::nullopt, {}};
  return guardar_sesion_de_respuesta(ruta, *texto);
}

bool salir_en_servidor(std::string_view direccion, std::string_view token) {
  auto url = url_de_ruta(direccion, "/api/auth/salir");
  if (!url) return false;
  auto respuesta = enviar_pedido({"POST", *url, std::string(token), std::nullopt, LIMITE_SALIDA, TOPE_SESION});
  return respuesta && respuesta->estado >= 200 && respuesta->estado <= 299;
}

void salir_sesion_anterior(const SesionObtenida& obtenida) {
  if (!obtenida.reemplazada || obtenida.reemplazada->token == obtenida.token_nuevo) return;
  auto config = cargar_configuracion_app();
  std::string direccion = config ? config->urlBackend : "";
  try {
    // Bounded by the 5 s limit; the command that replaced the session does
    // not wait for it.
    std::thread([direccion = std::move(direccion), token = obtenida.reemplazada->token] {
      (void)salir_en_servidor(direccion, token);
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the old token is left to expire on the server.
  }
}

}  // namespace detalle
