// actualizacion: the program's own update: the check, the pending update,
// the signed download and the hand-over to the installer. Commands:
// buscar_actualizacion, instalar_actualizacion. Any thread.
#pragma once
#include "comun.hpp"

Resultado<registro> cuerpo_buscar_actualizacion(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_instalar_actualizacion(Entorno& e, const SinArgumentos&);
