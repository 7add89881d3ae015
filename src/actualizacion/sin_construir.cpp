/*
 * Both update commands fail at once with a not-built error naming the command.
 */
#include "actualizacion.hpp"

Resultado<registro> cuerpo_buscar_actualizacion(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("buscar_actualizacion"));
}
Resultado<registro> cuerpo_instalar_actualizacion(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("instalar_actualizacion"));
}
