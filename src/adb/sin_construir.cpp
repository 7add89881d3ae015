/*
 * Makes cuerpo_dar_de_alta ignore its arguments and return the failure that error_sin_construir
 * builds for "dar_de_alta".
 */
#include "adb.hpp"

Resultado<registro> cuerpo_dar_de_alta(Entorno&, const ArgsDarDeAlta&) {
  return fallo(error_sin_construir("dar_de_alta"));
}
