// adb: phones over the Android Debug Bridge: the runner, the server, the
// probe and phone list, enrolment, the agent protocol, the assistant probe
// and the device watcher. Commands: estado_adb, preparar_adb,
// reintentar_adb, listar_telefonos, dar_de_alta, consultar_alta,
// estado_asistente, revisar_antes_del_alta, reintentar_exencion_de_ahorro.
// Command bodies block the thread that runs them (adb runs up to 300 s).
#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "comun.hpp"
#include "plataforma.hpp"

// ---- Running the debug-bridge tool ----------------------------------------
// Every conversation with a phone is one run of `adb` through ejecutar_adb.
// Runs block the calling thread; any number may run at once from any thread.

// What a run needs from around it: the resource folder that holds the
// shipped tool ("adb" subfolder) and the clock that measures time limits.
// The program's own is ContextoAdb{}; tests point either elsewhere.
struct ContextoAdb {
  std::filesystem::path recursos = plataforma::carpeta_recursos();  // empty: none
  Reloj* reloj = &reloj_del_sistema();                               // never null
};

// A run that ended by itself. `salida` and `errores` are the child's stdout
// and stderr (not so named: both are C library macros on Windows), decoded as
// UTF-8 with every invalid sequence replaced by U+FFFD, each capped at
// TOPE_SALIDA_ADB bytes.
struct SalidaAdb {
  std::string salida;
  std::string errores;
  std::int32_t codigo = 0;
};
inline constexpr std::size_t TOPE_SALIDA_ADB = 16u << 20;

// The three ways a run fails.
struct ErrorAdbEjecucion {  // could not start ("{program}: {system text}"), or waiting failed
  std::string texto;
};
struct ErrorAdbTiempo {  // still running at the limit; killed
  std::uint64_t limite_s = 0;
};
struct ErrorAdbCodigo {  // ended by itself with an exit code other than 0
  SalidaAdb salida;
};
using ErrorAdb = std::variant<ErrorAdbEjecucion, ErrorAdbTiempo, ErrorAdbCodigo>;
using ResultadoAdb = std::expected<SalidaAdb, ErrorAdb>;

// Runs the tool with these arguments (no shell, no extra quoting) and a limit
// in whole seconds on c.reloj; exit code 0 gives SalidaAdb. The tool is
// recursos/adb/adb when that file exists, else `adb` from an absolute PATH
// folder, never the current folder. The child gets ADB_MDNS=0,
// ADB_MDNS_OPENSCREEN=0 and, when set, ANDROID_ADB_SERVER_PORT=PUERTO_ADB.
// A fake clock whose time moves only in the runner's pauses makes a long
// limit pass in milliseconds; a run meant to finish then needs a limit far
// beyond its length, or a clock that also sleeps for real.
ResultadoAdb ejecutar_adb(const ContextoAdb& c, const std::vector<std::string>& argumentos,
                          std::uint64_t limite_s);

// Where ejecutar_adb finds the tool; nothing when it is nowhere.
std::optional<std::filesystem::path> ruta_de_adb(const ContextoAdb& c);

// One line for logs, EstadoAdb's `detalle` and user messages:
// "no se pudo ejecutar adb: {texto}", "adb no respondio en {N} segundos", or
// the tool's own words (stdout, a space, stderr, trimmed), or when it said
// nothing "adb termino con codigo {codigo} y sin decir nada".
std::string describir_error_adb(const ErrorAdb& error);

// True when a describir_error_adb text says the phone or the bridge went
// away (a cut cable, a vanished phone, a time-out).
bool es_conexion_perdida(std::string_view descripcion);

// stdout, one space and stderr: the joined output callers search.
std::string salida_unida(const SalidaAdb& s);

// The rule of install, uninstall and device owner: the run ended with code 0
// and its joined output contains "Success" (case-sensitive).
bool dice_success(const ResultadoAdb& r);

// PUERTO_ADB: MORVASTA_PUERTO_ADB read once per process (thread-safe) by
// leer_puerto_adb; never changes afterwards.
const std::optional<std::string>& puerto_adb_configurado();

// The port text for a value of MORVASTA_PUERTO_ADB: trimmed, only digits,
// 1 to 65535, written without leading zeros; nothing otherwise (absent
// included): the tool refuses other ports on every run.
std::optional<std::string> leer_puerto_adb(const char* valor);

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
