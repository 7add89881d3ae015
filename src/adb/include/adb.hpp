// adb: phones over the Android Debug Bridge, as host commands: estado_adb,
// preparar_adb, reintentar_adb, listar_telefonos, dar_de_alta,
// consultar_alta, estado_asistente, revisar_antes_del_alta,
// reintentar_exencion_de_ahorro. Command bodies block the thread that runs
// them (adb runs up to 300 s). The work is in four sub-modules, each with
// its header: puente_adb.hpp (runner and server), telefonos_adb.hpp
// (queries and probe), alta_adb.hpp (enrolment and agent), vigilante_adb.hpp
// (watcher).
#pragma once
#include "vigilante_adb.hpp"

// ---- Host commands ----------------------------------------------------------

struct ArgsSerial {
  std::string serial;
};
Resultado<ArgsSerial> leer_serial(const Argumentos& a);

struct ArgsDarDeAlta {
  std::string serial;
  bool permitir_varios = false;
  std::string boleto;
};
Resultado<ArgsDarDeAlta> leer_dar_de_alta(const Argumentos& a);

Resultado<registro> cuerpo_estado_adb(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_preparar_adb(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_reintentar_adb(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_listar_telefonos(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_dar_de_alta(Entorno& e, const ArgsDarDeAlta& args);
Resultado<registro> cuerpo_consultar_alta(Entorno& e, const ArgsSerial& args);
Resultado<registro> cuerpo_estado_asistente(Entorno& e, const ArgsSerial& args);
Resultado<registro> cuerpo_revisar_antes_del_alta(Entorno& e, const ArgsSerial& args);
Resultado<registro> cuerpo_reintentar_exencion_de_ahorro(Entorno& e, const ArgsSerial& args);
