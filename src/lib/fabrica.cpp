/*
 * Assembles the program's Fabrica: the compiled-in context, a window built from the given options,
 * the system error box, the one-time startup with the compiled credential, and commands dispatched
 * through the process executor.
 */
#include "ajustes_compilacion.hpp"
#include "lib.hpp"
#include "plataforma.hpp"

Fabrica fabrica_del_programa(ventana::Opciones opciones) {
  Fabrica f;
  f.construir_contexto = contexto_generado;
  f.construir_aplicacion = [opciones](ventana::Contexto contexto, ventana::Ganchos ganchos) {
    ventana::Opciones completas = opciones;
    // When the local data folder cannot be had, carpeta_datos keeps whatever opciones already
    // held.
    if (auto local = plataforma::carpeta_local()) completas.carpeta_datos = *local / "webview";
    return ventana::construir(std::move(contexto), std::move(ganchos), std::move(completas));
  };
  f.mostrar_error = ventana::mostrar_error;
  f.arranque = [](Entorno& entorno) { arranque_app(ajustes::CREDENCIAL_DIARIO, pasos_del_programa(entorno)); };
  f.manejar = [](Entorno& entorno, Llamada llamada) {
    return despachar_invocacion(entorno, ejecutor_del_proceso(), tabla_de_comandos(), std::move(llamada));
  };
  return f;
}
