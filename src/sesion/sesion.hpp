// sesion: sign-in, sign-out, business switch and registration, and the
// session state. Commands: iniciar_sesion, registrar_negocio,
// cambiar_negocio, sesion_actual, cerrar_sesion. Any thread.
#pragma once
#include <optional>
#include <string>

#include "comun.hpp"

struct ArgsIniciarSesion {
  std::string correo;
  std::string clave;
  // An absent or blank value means no business was chosen, and the sign-in body then leaves out
  // negocioId.
  std::optional<std::string> negocio_id;
};
Resultado<ArgsIniciarSesion> leer_iniciar_sesion(const Argumentos& a);
Resultado<registro> cuerpo_iniciar_sesion(Entorno& e, const ArgsIniciarSesion& args);

struct ArgsRegistrarNegocio {
  // Can hold any JSON; registration refuses a non-object with datos_invalidos.
  json datos;
};
Resultado<ArgsRegistrarNegocio> leer_registrar_negocio(const Argumentos& a);
Resultado<registro> cuerpo_registrar_negocio(Entorno& e, const ArgsRegistrarNegocio& args);

struct ArgsCambiarNegocio {
  // Trimmed before it is sent.
  std::string negocio_id;
};
Resultado<ArgsCambiarNegocio> leer_cambiar_negocio(const Argumentos& a);
Resultado<registro> cuerpo_cambiar_negocio(Entorno& e, const ArgsCambiarNegocio& args);

// Unlike the other commands, it journals only its troubles, not every outcome.
Resultado<registro> cuerpo_sesion_actual(Entorno& e, const SinArgumentos&);
// Succeeds offline, because the local session is removed before the server is told.
Resultado<registro> cuerpo_cerrar_sesion(Entorno& e, const SinArgumentos&);
