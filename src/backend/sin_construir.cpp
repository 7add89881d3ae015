/*
 * Exporting to downloads always returns a not-built error, whatever the arguments.
 */
#include "backend.hpp"

Resultado<registro> cuerpo_exportar_a_descargas(Entorno&, const ArgsExportar&) {
  return fallo(error_sin_construir("exportar_a_descargas"));
}
