/*
 * Each of these request bodies ignores its arguments and fails with error_sin_construir, which is
 * given the name of its own request; calling one has no other effect.
 */
#include "diario.hpp"

Resultado<registro> cuerpo_diario_registrar(Entorno&, const ArgsDiarioRegistrar&) {
  return fallo(error_sin_construir("diario_registrar"));
}
Resultado<registro> cuerpo_leer_bitacora(Entorno&, const ArgsLeerBitacora&) {
  return fallo(error_sin_construir("leer_bitacora"));
}
Resultado<registro> cuerpo_ruta_bitacora(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("ruta_bitacora"));
}
Resultado<registro> cuerpo_abrir_bitacora(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("abrir_bitacora"));
}
Resultado<registro> cuerpo_version_del_programa(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("version_del_programa"));
}
