// areas: the routes, one file per area of the API. A new area adds its
// function here and one line in registrar_areas().
#pragma once
#include "nucleo.hpp"

void registrar_areas(Rutas& api);
// Test-mode routes under /__prueba/ (see servidor/README.md).
void registrar_control(Rutas& control);

void rutas_de_auth(Rutas& api);                // sign-in, session, password, open sessions
void rutas_de_cuenta(Rutas& api);              // registration, e-mail check, password reset
void rutas_de_negocio(Rutas& api);             // the business record, brand, policy, logo
void rutas_de_escritorio(Rutas& api);          // journal upload, update check, required version
void rutas_de_reportes(Rutas& api);            // agenda, portfolio summary, cash, exports
void rutas_de_equipos(Rutas& api);             // the business's devices and their orders
void rutas_de_altas(Rutas& api);               // enrolment tickets and the agent's registration
void rutas_de_ajustes(Rutas& api);             // rescue accounts
void rutas_de_creditos(Rutas& api);            // credits: list, detail, simulation, new, changes, contract
void rutas_de_pagos(Rutas& api);               // payments, receipts, adjustments, settlement
void rutas_de_cierre_de_creditos(Rutas& api);  // annulment and restructure
void rutas_de_cobranza(Rutas& api);            // collection actions, locking and unlocking a credit's phones
void rutas_de_clientes(Rutas& api);            // clients: list and search, new, one with its credits, changes
void rutas_de_usuarios(Rutas& api);            // the business's people: roles, access, passwords
void rutas_de_importar(Rutas& api);            // the portfolio import from a CSV file
// Test-mode levers of the simulated phones behind the devices.
void registrar_control_de_equipos(Rutas& control);
