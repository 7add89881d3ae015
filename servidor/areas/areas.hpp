// areas: the routes, one file per area of the API. A new area adds its
// function here and one line in registrar_areas().
#pragma once
#include "nucleo.hpp"

void registrar_areas(Rutas& api);
// Test-mode routes under /__prueba/ (see servidor/README.md).
void registrar_control(Rutas& control);

void rutas_de_auth(Rutas& api);        // sign-in, session, password, open sessions
void rutas_de_cuenta(Rutas& api);      // registration, e-mail check, password reset
void rutas_de_negocio(Rutas& api);     // the business record, brand, policy, logo
void rutas_de_escritorio(Rutas& api);  // journal upload, update check, required version
void rutas_de_reportes(Rutas& api);    // report exports
void rutas_de_equipos(Rutas& api);     // the business's devices and their orders
void rutas_de_altas(Rutas& api);       // enrolment tickets and the agent's registration
void rutas_de_ajustes(Rutas& api);     // rescue accounts
// Test-mode levers of the simulated phones behind the devices.
void registrar_control_de_equipos(Rutas& control);
