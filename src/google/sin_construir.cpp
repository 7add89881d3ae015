/*
 * Makes conectar_cuenta_google always fail with error_sin_construir's text.
 */
#include "google.hpp"

Resultado<registro> cuerpo_conectar_cuenta_google(Entorno&, const SinArgumentos&) {
  return fallo(error_sin_construir("conectar_cuenta_google"));
}
