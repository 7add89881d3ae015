// iniciar_sesion, registrar_negocio, cambiar_negocio and cerrar_sesion.
#include <chrono>

#include "inicio_de_sesion.hpp"

namespace fs = std::filesystem;
using Instante = std::chrono::steady_clock::time_point;

namespace {

// Journals the outcome; the page's answer.
Resultado<registro> anotar(std::string_view evento, Instante inicio,
                           const Resultado<detalle::SesionObtenida>& obtenida) {
  // A success passes on only the page's answer, whose token has already been stripped or was never
  // there. A failure keeps its error text, so the journal and the page see the same outcome.
  Resultado<registro> resultado = obtenida ? Resultado<registro>(obtenida->respuesta) : fallo(obtenida.error());
  registrar_resultado_sesion(evento, inicio, resultado);
  return resultado;
}

// Journals the outcome, then signs a replaced session out in the background.
Resultado<registro> terminar(std::string_view evento, Instante inicio, Resultado<detalle::SesionObtenida> obtenida) {
  Resultado<registro> resultado = anotar(evento, inicio, obtenida);
  // Only on success, since a failed request or save replaced no session. salir_sesion_anterior
  // itself skips a business-choice answer and a token that the server handed back unchanged.
  if (obtenida) detalle::salir_sesion_anterior(*obtenida);
  return resultado;
}

Resultado<detalle::SesionObtenida> cambiar(const fs::path& ruta, const ArgsCambiarNegocio& args) {
  Configuracion config = cargar_configuracion(ruta);
  // With no saved session there is no token to switch with. The failure is shaped like a 401
  // status answer, so the page reads it as a lost session.
  if (!config.sesion) return fallo(armar_error_de_estado(401, R"({"error":"sin_sesion"})"));
  auto url = url_de_ruta(config.urlBackend, "/api/auth/cambiar-negocio");
  if (!url) return fallo(errores::CONFIGURACION.texto());
  // Copied before the request, so that olvidar_sesion gets exactly the token that drew the 401.
  const std::string token = config.sesion->token;
  json cuerpo{{"negocioId", std::string(recortar(args.negocio_id))}};
  auto respuesta = enviar_pedido({"POST", *url, token, volcar(cuerpo), LIMITE_PEDIDO, TOPE_SESION});
  // The session is forgotten before the answer is turned into a failure, so the page still
  // receives the 401 status text.
  if (respuesta && respuesta->estado == 401) olvidar_sesion(ruta, token);
  auto texto = detalle::cuerpo_de_exito(respuesta);
  if (!texto) return fallo(texto.error());
  // The switch answer is saved the same way as a sign-in answer. Its replaced session is not
  // signed out, because cuerpo_cambiar_negocio journals through anotar rather than terminar.
  return detalle::guardar_sesion_de_respuesta(ruta, *texto);
}

}  // namespace

Resultado<registro> cuerpo_iniciar_sesion(Entorno&, const ArgsIniciarSesion& args) {
  // Taken first, so the journal's ms covers the whole request. A missing configuration path
  // returns before any journal entry is written.
  const Instante inicio = std::chrono::steady_clock::now();
  auto ruta = ruta_configuracion_o_error();
  if (!ruta) return fallo(ruta.error());
  json cuerpo{{"clave", args.clave},
              {"correo", std::string(recortar(args.correo))},
              {"etiqueta", etiqueta_equipo()},
              {"tipo", "escritorio"}};
  // A negocioId made only of blanks is left out rather than sent empty.
  if (args.negocio_id && !recortar(*args.negocio_id).empty())
    cuerpo["negocioId"] = std::string(recortar(*args.negocio_id));
  return terminar("sesion.entrar", inicio, detalle::pedir_sesion(*ruta, cuerpo, "/api/auth/entrar"));
}

Resultado<registro> cuerpo_registrar_negocio(Entorno&, const ArgsRegistrarNegocio& args) {
  const Instante inicio = std::chrono::steady_clock::now();
  auto ruta = ruta_configuracion_o_error();
  if (!ruta) return fallo(ruta.error());
  // A non-object is journalled as a failure, and no request is made.
  if (!args.datos.is_object()) return terminar("sesion.registro", inicio, fallo(errores::DATOS_INVALIDOS.texto()));
  // tipo and etiqueta are set after the copy, so they override any values the page sent under
  // those keys.
  json cuerpo = args.datos;
  cuerpo["tipo"] = "escritorio";
  cuerpo["etiqueta"] = etiqueta_equipo();
  return terminar("sesion.registro", inicio, detalle::pedir_sesion(*ruta, cuerpo, "/api/registro"));
}

Resultado<registro> cuerpo_cambiar_negocio(Entorno&, const ArgsCambiarNegocio& args) {
  const Instante inicio = std::chrono::steady_clock::now();
  auto ruta = ruta_configuracion_o_error();
  if (!ruta) return fallo(ruta.error());
  // The replaced token is only dropped here: the back end retires it as
  // part of the switch, and a sign-out sent for it is not part of the
  // exchange it expects.
  return anotar("sesion.cambiar_negocio", inicio, cambiar(*ruta, args));
}

Resultado<registro> cuerpo_cerrar_sesion(Entorno&, const SinArgumentos&) {
  const Instante inicio = std::chrono::steady_clock::now();
  auto ruta = ruta_configuracion_o_error();
  if (!ruta) return fallo(ruta.error());
  // The back-end address is read up front, because it is needed for the server sign-out after the
  // local session has been removed.
  const std::string direccion = cargar_configuracion(*ruta).urlBackend;
  // The local session goes first: signing out must work offline.
  auto quitada = reemplazar_sesion(*ruta, std::nullopt);
  // quitada fails when the file could not be written, and then the command fails. It holds nothing
  // when no session was saved, and then no server request is made. When there is a session, the
  // server sign-out runs in the foreground and its outcome never changes the result.
  Resultado<registro> resultado = registro();
  if (!quitada) resultado = fallo(errores::SESION_NO_GUARDADA.texto());
  else if (*quitada) (void)detalle::salir_en_servidor(direccion, (*quitada)->token);
  registrar_resultado_sesion("sesion.salir", inicio, resultado);
  return resultado;
}
