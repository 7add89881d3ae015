#include "backend.hpp"

Resultado<registro> cuerpo_exportar_a_descargas(Entorno&, const ArgsExportar&) {
  return fallo(error_sin_construir("exportar_a_descargas"));
}
Resultado<registro> cuerpo_abrir_enlace(Entorno&, const ArgsAbrirEnlace&) {
  return fallo(error_sin_construir("abrir_enlace"));
}
Resultado<registro> cuerpo_abrir_en_navegador(Entorno&, const ArgsAbrirEnNavegador&) {
  return fallo(error_sin_construir("abrir_en_navegador"));
}
