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
  Reloj* reloj = &reloj_del_sistema();                               // never null
  Reloj* esperas = &reloj_del_sistema();                             // never null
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

// Starts the bridge server (start-server, 60 s) and reads the tool's
// version (12 s). A failed or conflicted start is written to the cable log
// ("adb.arranque causa=… detalle=…", error). Blocks; never fails otherwise.
EstadoAdb levantar_adb(const ContextoAdb& c);

// levantar_adb's version text, or its mensaje_de.
Resultado<std::string> preparar_adb_con_texto(const ContextoAdb& c);

// The operator's retry: logs it, stops the server (kill-server, 60 s,
// outcome ignored), empties the phone cache, pauses 400 ms on c.esperas and
// starts again as preparar_adb_con_texto.
Resultado<std::string> reintentar_adb(const ContextoAdb& c);

// ---- Phone queries ----------------------------------------------------------
// Each query is one blocking run; every failure gives its unknown value
// ("", false or nothing). None logs.

// The agent's package: the application id of the program.
inline constexpr std::string_view PAQUETE_AGENTE = plataforma::ID_APLICACION;

// One line of the device list.
struct EntradaDispositivo {
  std::string serial;
  std::string estado;  // "device", "unauthorized", ..., or "no permissions"
  std::map<std::string, std::string> propiedades;  // key:value words ("model", ...)
  bool operator==(const EntradaDispositivo&) const = default;
};

// One line of `devices` or `devices -l`; nothing for a title, a notice
// ("* …"), an empty line or a serial alone.
std::optional<EntradaDispositivo> leer_linea_de_dispositivos(std::string_view linea);
// Every entry of a listing, in order; a "\r" before each "\n" is dropped.
std::vector<EntradaDispositivo> leer_dispositivos(std::string_view listado);

// A serial the program is willing to pass to the tool: 1 to 64 printable
// ASCII characters without spaces or "?", not starting with "-" (it would
// read as an option).
bool serial_valido(std::string_view serial);
// False for emulators ("emulator-…") and network devices ("host:port").
bool es_telefono_por_cable(std::string_view serial);

// The entry of `serial` in a fresh `devices` listing (12 s).
std::optional<EntradaDispositivo> buscar_dispositivo(const ContextoAdb& c, const std::string& serial);
// The phone runs `echo ok` (12 s).
bool responde_eco(const ContextoAdb& c, const std::string& serial);
// `getprop nombre`, trimmed (12 s).
std::string leer_propiedad(const ContextoAdb& c, const std::string& serial, const std::string& nombre);
// Market name, else vendor market name, else technical model (12 s).
std::string leer_modelo_comercial(const ContextoAdb& c, const std::string& serial);

// Who holds the phone. `paquete` is the other device owner, with Ajeno only.
struct EstadoAgente {
  enum Clase {
    Desconocido,  // the device-owner listing could not be read
    Limpio,       // no device owner, agent not installed
    Suelto,       // agent installed but not device owner (or listing failed)
    Nuestro,      // the agent is the device owner
    Ajeno,        // another package is the device owner
  };
  Clase clase = Desconocido;
  std::string paquete;
  bool operator==(const EstadoAgente&) const = default;
};
// Its name for log lines: Nuestro, …, or Ajeno("com.example.mdm").
std::string texto_de(const EstadoAgente& estado);

// Installed (`pm list packages`, 12 s) and device owner (`dumpsys
// device_policy`, 60 s).
EstadoAgente estado_del_agente(const ContextoAdb& c, const std::string& serial);
// The installed agent's versionCode (`dumpsys package`, 60 s).
std::optional<std::uint64_t> version_instalada_del_agente(const ContextoAdb& c, const std::string& serial);
// The battery level 0-255 (`dumpsys battery`, 12 s).
std::optional<std::uint8_t> nivel_de_bateria(const ContextoAdb& c, const std::string& serial);

// The readers of those outputs, for the queries and their tests.
// A `pm list packages` output naming the agent exactly.
bool lista_al_agente(std::string_view salida);
// The agent state a `dumpsys device_policy` output gives. An output without
// its heading line (a cut stream) is unreadable: Desconocido, never "no owner".
EstadoAgente leer_estado_del_agente(std::string_view volcado, bool instalado);
// The first readable "versionCode=N" word of a `dumpsys package` output.
std::optional<std::uint64_t> leer_version_code(std::string_view volcado);
// The first "level:" line of a `dumpsys battery` output, when it reads 0-255.
std::optional<std::uint8_t> leer_nivel_de_bateria(std::string_view volcado);

// ---- The shipped agent ------------------------------------------------------

// The agent package the program installs and its version.
struct AgenteIncluido {
  std::filesystem::path paquete;  // recursos/agente.apk
  std::uint64_t version_code = 0;
};

// Reads recursos/agente-version.json and checks it against
// recursos/agente.apk (SHA-256, package name, versionCode 100 or more).
// Only the resource folder counts: a package planted in the working folder
// would become device owner of customers' phones. Fails with a text for
// the operator, or the system's or the JSON reader's.
Resultado<AgenteIncluido> cargar_meta_agente(const ContextoAdb& c);

// META_AGENTE: cargar_meta_agente of the first caller's resource folder,
// computed once per process (concurrent first callers wait) and kept, so a
// broken file stays broken until the program restarts.
const Resultado<AgenteIncluido>& META_AGENTE(const ContextoAdb& c);

// ---- Probe and phone list ---------------------------------------------------

// One phone as the interface shows it. `situacion` is "listo",
// "no-contesta", "sin-permiso", "offline", "conectando", "sin-controlador",
// "modo-especial", "desconocido" or "serial-invalido"; `problema` and
// `que_hacer` are "" when "listo".
struct Telefono {
  std::string serial;
  std::string estado;
  std::string fabricante;
  std::string modelo;
  std::string version_android;
  std::string situacion;
  std::string problema;
  std::string que_hacer;
  std::uint64_t segundos_asi = 0;  // whole seconds in its current `estado`
  bool ya_configurado = false;     // the agent is device owner
  std::optional<std::uint64_t> version_agente;
  std::optional<std::uint64_t> version_agente_incluida;
  bool actualizacion_pendiente = false;
  bool agente_suelto = false;
  std::string otro_administrador;
  std::optional<std::uint8_t> bateria;
  bool duplicado = false;
  bool operator==(const Telefono&) const = default;
};

// The record with its 17 keys in order (serial, estado, fabricante, modelo,
// versionAndroid, situacion, problema, queHacer, segundosAsi, yaConfigurado,
// versionAgente, versionAgenteIncluida, actualizacionPendiente,
// agenteSuelto, otroAdministrador, bateria, duplicado); absent numbers are null.
registro registro_de(const Telefono& telefono);
registro registro_de(const std::vector<Telefono>& telefonos);

// What one probe learnt of one serial; instants are c.esperas->monotono_ms().
struct EntradaDeCache {
  std::optional<std::uint64_t> version_agente;
  std::string fabricante;
  std::string modelo;  // the commercial name only
  std::string version_android;
  std::string estado;
  EstadoAgente estado_agente;
  std::int64_t desde = 0;       // entered `estado`
  std::int64_t consultado = 0;  // written
  std::optional<std::uint8_t> bateria;
  bool respondio = false;  // "device" and it answered the echo
};

// CacheDeTelefonos: serial → what the last probe learnt, so that probes
// every few seconds do not ask an answering phone everything again. One
// lock, held only for a lookup, a store, a prune or the emptying.
class CacheDeTelefonos {
 public:
  std::optional<EntradaDeCache> copia(const std::string& serial) const;
  void guardar(const std::string& serial, EntradaDeCache entrada);
  void olvidar(const std::string& serial);
  // Keeps only these serials.
  void podar(const std::vector<std::string>& vigentes);
  void vaciar();
  std::size_t cantidad() const;

 private:
  mutable std::mutex m_;
  std::map<std::string, EntradaDeCache> entradas_;
};

// The process-wide cache, made empty on first use.
CacheDeTelefonos& CACHE_DE_TELEFONOS();

// The next probe asks this phone everything again.
void olvidar_telefono(const std::string& serial);

// Lists the phones on the cable (emulators and network devices left out),
// asks each what the cache does not know, and describes each, in listing
// order. Fails with the bridge's EstadoAdb when the listing itself failed
// or shows a port conflict (the cache is then left as it was). Blocks.
std::expected<std::vector<Telefono>, EstadoAdb> sondear_telefonos(const ContextoAdb& c);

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
