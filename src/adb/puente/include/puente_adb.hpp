// adb bridge, lowest layer: runs of the debug-bridge tool, what a failed
// run means, the handshake on the server's port, and starting the server.
// Runs block the calling thread; any number may run at once from any thread.
#pragma once
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <mutex>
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

// What the bridge work needs from around it: the resource folder that holds
// the shipped tool ("adb" subfolder) and the agent files, the clock that
// measures each run's time limit, and the clock of everything else that
// waits or ages (the phone cache, the state thresholds, the pauses between
// runs). The program's own is ContextoAdb{}; tests point each elsewhere,
// so that a probe's ages move by hand while its runs still end by themselves.
struct ContextoAdb {
  std::filesystem::path recursos = plataforma::carpeta_recursos();  // empty: none
  Reloj* reloj = &reloj_del_sistema();                              // never null
  Reloj* esperas = &reloj_del_sistema();                            // never null
  // How long the server's port may stay silent to our handshake (real
  // time). A server answers in milliseconds; three seconds leave room for a
  // machine under load and still name a silent program in moments.
  std::chrono::milliseconds limite_del_saludo{3000};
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
ResultadoAdb ejecutar_adb(const ContextoAdb& c, const std::vector<std::string>& argumentos, std::uint64_t limite_s);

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

// The port text for a value of MORVASTA_PUERTO_ADB: trimmed, kept when it
// is only ASCII digits (no range checked: "0" and "99999" stay as they are,
// and the tool says it cannot use them); nothing otherwise, absent included.
std::optional<std::string> leer_puerto_adb(const char* valor);

// ---- The bridge server ------------------------------------------------------

// The bridge's health as the operator sees it. `causa` is "listo",
// "puerto-tomado", "sin-programa", "colgado" or "no-responde"; the texts
// are "" when ok; `detalle` is the technical description of the failure;
// `version` the tool's version line when ok.
struct EstadoAdb {
  bool ok = false;
  std::string causa;
  std::string titulo;
  std::string texto;
  std::string que_hacer;
  std::string detalle;
  std::string version;
  bool operator==(const EstadoAdb&) const = default;
};

// The record with keys ok, causa, titulo, texto, queHacer, detalle, version.
registro registro_de(const EstadoAdb& estado);

// What a failed EstadoAdb says to the operator: "{texto}\n\n{queHacer}",
// trimmed. The error text of preparar_adb, reintentar_adb, listar_telefonos
// and the enrolment.
std::string mensaje_de(const EstadoAdb& estado);

// The "puerto-tomado" record when `texto` shows another program holding
// the bridge's port (`detalle` is `texto` trimmed); nothing otherwise.
std::optional<EstadoAdb> detectar_puerto_tomado(std::string_view texto);

// What a failed run means for the bridge: a port conflict in its
// description, else by kind: could not run → "sin-programa", time-out →
// "colgado", non-zero exit → "no-responde".
EstadoAdb diagnosticar_adb(const ErrorAdb& error);

// What holds the bridge server's port, asked with the handshake every
// client starts with ("host:version") before any run of the tool.
struct SaludoAdb {
  enum class Clase {
    nadie,     // nothing sure: nobody listens, or it went away; the tool decides
    servidor,  // a bridge server answered
    mudo,      // a program took the port and says nothing
    extrano,   // a program answers that is no bridge server
  };
  Clase clase = Clase::nadie;
  std::string detalle;  // with mudo and extrano: for EstadoAdb's `detalle`
};
// Connects to the port the tool uses (MORVASTA_PUERTO_ADB, else the tool's
// ANDROID_ADB_SERVER_PORT, else 5037) and asks, within
// c.limite_del_saludo; nobody, without connecting, when that text names no
// TCP port. Never fails.
SaludoAdb saludar_al_servidor_adb(const ContextoAdb& c);
// The TCP port (1 to 65535) a text of digits names; nothing otherwise.
std::optional<std::uint16_t> numero_de_puerto(std::string_view texto);
// The "puerto-tomado" record of a silent or strange holder; nothing else.
std::optional<EstadoAdb> puerto_tomado_por(const SaludoAdb& saludo);

// Starts the bridge server (start-server, 60 s) and reads the tool's
// version (12 s), unless the handshake finds the port held by a program
// that is no server. A failed or conflicted start is written to the cable
// log ("adb.arranque causa=… detalle=…", error). Blocks; never fails
// otherwise.
EstadoAdb levantar_adb(const ContextoAdb& c);

// levantar_adb's version text, or its mensaje_de.
Resultado<std::string> preparar_adb_con_texto(const ContextoAdb& c);

// Writes a failed or conflicted start to the cable log
// ("adb.arranque causa=… detalle=…", error).
void anotar_arranque_fallido(const EstadoAdb& estado);

// A boolean in a cable-log line.
inline std::string si_no(bool valor) { return valor ? "true" : "false"; }
