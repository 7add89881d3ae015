// sesion: sign-in, sign-out, business switch and registration, and the
// session state. Commands: iniciar_sesion, registrar_negocio,
// cambiar_negocio, sesion_actual, cerrar_sesion. Any thread.
//
// The session lives in "configuracion.json" (configuracion.hpp), changed only
// under CANDADO_CONFIGURACION and never across a request; its token never
// reaches an answer. A session replaced by a sign-in or a registration is
// signed out on the server in the background, on a thread of its own that
// reports nothing; one replaced by a business switch is only dropped. Each command but sesion_actual
// journals its outcome ("sesion.*", {ms, resultado}); sesion_actual only
// its troubles. Failures are the texts of pedido_backend.hpp: ErrorComando,
// {"cuerpo","estado"} or "sin-conexion".
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "comun.hpp"

struct ArgsIniciarSesion {
  std::string correo;
  std::string clave;
  std::optional<std::string> negocio_id;
};
Resultado<ArgsIniciarSesion> leer_iniciar_sesion(const Argumentos& a);
// POSTs {clave, correo, etiqueta, negocioId?, tipo "escritorio"} to
// "/api/auth/entrar". Answers the session answer without its token (the
// session saved), or the business-choice answer as it came (nothing saved).
Resultado<registro> cuerpo_iniciar_sesion(Entorno& e, const ArgsIniciarSesion& args);

struct ArgsRegistrarNegocio {
  json datos;
};
Resultado<ArgsRegistrarNegocio> leer_registrar_negocio(const Argumentos& a);
// As iniciar_sesion, with the page's `datos` object plus etiqueta and tipo
// to "/api/registro"; "datos_invalidos" when it is not an object.
Resultado<registro> cuerpo_registrar_negocio(Entorno& e, const ArgsRegistrarNegocio& args);

struct ArgsCambiarNegocio {
  std::string negocio_id;
};
Resultado<ArgsCambiarNegocio> leer_cambiar_negocio(const Argumentos& a);
// Switches the saved session to another business of the same user with
// its token, dropping the old token without a sign-out; a 401 forgets the
// session (without the expiry event).
Resultado<registro> cuerpo_cambiar_negocio(Entorno& e, const ArgsCambiarNegocio& args);

// {"estado":"activa","sesion":{what /api/auth/yo answered, without token}},
// {"estado":"sin-sesion"} (none saved, or a 401 that forgets it) or
// {"estado":"sin-conexion","sesionGuardada":true} (no answer, 429, 5xx or
// an answer without usuario and negocio). Other statuses fail.
Resultado<registro> cuerpo_sesion_actual(Entorno& e, const SinArgumentos&);
// Removes the saved session first, then signs it out on the server (5 s,
// outcome ignored): without a connection it still succeeds.
Resultado<registro> cuerpo_cerrar_sesion(Entorno& e, const SinArgumentos&);

// The computer's label sent with a sign-in: COMPUTERNAME, else HOSTNAME
// (the first set, valid and not blank), trimmed, without ".local" suffixes
// and control characters, blank runs made one blank, at most 60
// characters; "Computadora" when nothing is left.
std::string etiqueta_equipo();

// The journal's `resultado` of a command outcome: "ok"; "sin-conexion";
// the `estado` (a number) or else the `error` of a JSON failure text;
// "error" for anything else.
json resultado_de_sesion(const Resultado<registro>& resultado);

// Writes the journal entry `evento` {ms since `inicio`, resultado}: info
// on success, warn otherwise.
void registrar_resultado_sesion(std::string_view evento, std::chrono::steady_clock::time_point inicio,
                                const Resultado<registro>& resultado);
