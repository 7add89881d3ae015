// google: connecting a Google account through the system browser and a
// loopback listener. Command: conectar_cuenta_google. Blocks its thread for
// up to 300 s while the user answers in the browser.
#pragma once
#include "comun.hpp"

Resultado<registro> cuerpo_conectar_cuenta_google(Entorno& e, const SinArgumentos&);
