/*
 * Turns the page's arguments into the typed argument structs of the session commands. Each reader
 * stops at the first member whose read fails and passes that error through unchanged, so a command
 * body only ever runs with complete arguments.
 */
#include "sesion.hpp"

Resultado<ArgsIniciarSesion> leer_iniciar_sesion(const Argumentos& a) {
  auto correo = a.texto("correo");
  if (!correo) return fallo(correo.error());
  auto clave = a.texto("clave");
  if (!clave) return fallo(clave.error());
  auto negocio = a.texto_opcional("negocioId");
  if (!negocio) return fallo(negocio.error());
  return ArgsIniciarSesion{*correo, *clave, *negocio};
}

Resultado<ArgsRegistrarNegocio> leer_registrar_negocio(const Argumentos& a) {
  auto datos = a.valor("datos");
  if (!datos) return fallo(datos.error());
  return ArgsRegistrarNegocio{*datos};
}

Resultado<ArgsCambiarNegocio> leer_cambiar_negocio(const Argumentos& a) {
  auto negocio = a.texto("negocioId");
  if (!negocio) return fallo(negocio.error());
  return ArgsCambiarNegocio{*negocio};
}
