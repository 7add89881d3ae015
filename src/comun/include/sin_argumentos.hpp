#pragma once
#include "argumentos.hpp"

// The arguments of a command that takes none; any object is accepted.
struct SinArgumentos {};
inline Resultado<SinArgumentos> leer_sin_argumentos(const Argumentos&) { return SinArgumentos{}; }
