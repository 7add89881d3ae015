// diario: the journal, the cable log, the record of back-end calls and the
// program information. Commands: diario_registrar, ruta_bitacora,
// leer_bitacora, abrir_bitacora, version_del_programa. Any thread.
#pragma once
#include <cstdint>
#include <string>

#include "comun.hpp"

struct ArgsDiarioRegistrar {
  std::string nivel;
  std::string evento;
  json datos;
};
Resultado<ArgsDiarioRegistrar> leer_diario_registrar(const Argumentos& a);
Resultado<registro> cuerpo_diario_registrar(Entorno& e, const ArgsDiarioRegistrar& args);

struct ArgsLeerBitacora {
  std::uint64_t lineas = 200;
};
Resultado<ArgsLeerBitacora> leer_leer_bitacora(const Argumentos& a);
Resultado<registro> cuerpo_leer_bitacora(Entorno& e, const ArgsLeerBitacora& args);

Resultado<registro> cuerpo_ruta_bitacora(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_abrir_bitacora(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_version_del_programa(Entorno& e, const SinArgumentos&);
