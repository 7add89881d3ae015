// equipos_al_dia: the device routes' handlers, run after the simulated
// phones and the credits of the session's business were brought up to the
// server's time.
#pragma once
#include "nucleo.hpp"

// The handler, run after the devices, and the credits of the session's
// business, were brought up to the server's time.
Manejador al_dia(Manejador manejador);
