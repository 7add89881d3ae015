/*
 * Each session command body fails at once with error_sin_construir naming that command, without
 * using its environment or arguments.
 */
#include "sesion.hpp"

Resultado<registro> cuerpo_iniciar_sesion(Entorno&, const ArgsIniciarSesion&) {
  return fallo(error_sin_construir("iniciar_sesion"));
}
Resultado<registro> cuerpo_registrar_negocio(Entorno&, const ArgsRegistrarNegocio&) {
  return fallo(error_sin_construir("registrar_negocio"));
}
Resultado<registro> cuerpo_cambiar_negocio(Entorno&, const ArgsCambiarNegocio&) {
  return fallo(error_sin_construir("cambiar_negocio"));
}
Resultado<registro> cuerpo_sesion_actual(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("sesion_actual"));
}
Resultado<registro> cuerpo_cerrar_sesion(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("cerrar_sesion"));
}
