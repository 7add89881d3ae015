#include "backend.hpp"

Resultado<registro> cuerpo_peticion_api(Entorno&, const ArgsPeticionApi&) {
  return fallo(error_sin_construir("peticion_api"));
}
Resultado<registro> cuerpo_exportar_a_descargas(Entorno&, const ArgsExportar&) {
  return fallo(error_sin_construir("exportar_a_descargas"));
}
