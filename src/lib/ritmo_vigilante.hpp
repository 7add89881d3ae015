#pragma once
#include "comun.hpp"

// The page reports whether its window is visible and focused; the device
// watcher paces itself on it.
struct ArgsRitmoVigilante {
  bool activa = true;
};
Resultado<ArgsRitmoVigilante> leer_ritmo_vigilante(const Argumentos& a);
Resultado<registro> cuerpo_ritmo_vigilante(Entorno& e, const ArgsRitmoVigilante& args);
