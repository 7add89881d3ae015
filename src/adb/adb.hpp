// adb: phones over the Android Debug Bridge: the runner, the server, the
// probe and phone list, enrolment, the agent protocol, the assistant probe
// and the device watcher. Commands: estado_adb, preparar_adb,
// reintentar_adb, listar_telefonos, dar_de_alta, consultar_alta,
// estado_asistente, revisar_antes_del_alta, reintentar_exencion_de_ahorro.
// Command bodies block the thread that runs them (adb runs up to 300 s).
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
  int version = 0;      // with servidor: the protocol version it speaks
  std::string detalle;  // with mudo and extrano: for EstadoAdb's `detalle`
};
// Connects to the port the tool uses (MORVASTA_PUERTO_ADB, else the tool's
// ANDROID_ADB_SERVER_PORT, else 5037) and asks, within
// c.limite_del_saludo. Never fails.
SaludoAdb saludar_al_servidor_adb(const ContextoAdb& c);
// The "puerto-tomado" record of a silent or strange holder; nothing else.
std::optional<EstadoAdb> puerto_tomado_por(const SaludoAdb& saludo);
// The server version this client speaks (the last number of `adb version`'s
// first line, 12 s); nothing when the tool does not say.
std::optional<int> version_del_cliente(const ContextoAdb& c);

// Starts the bridge server (start-server, 60 s) and reads the tool's
// version (12 s), unless the handshake finds the port held by a program
// that is no server. A failed or conflicted start is written to the cable
// log ("adb.arranque causa=… detalle=…", error). Blocks; never fails
// otherwise.
EstadoAdb levantar_adb(const ContextoAdb& c);

// levantar_adb's version text, or its mensaje_de.
Resultado<std::string> preparar_adb_con_texto(const ContextoAdb& c);

// The operator's retry: logs it, stops the server (kill-server, 60 s,
// outcome ignored) when the one on the port is of this client's own
// version (another version's is replaced by the client itself as it
// starts; a silent program cannot be asked), empties the phone cache,
// pauses 400 ms on c.esperas and starts again as preparar_adb_con_texto.
// With a silent program on the port it answers "puerto-tomado" within the
// handshake's limit.
Resultado<std::string> reintentar_adb(const ContextoAdb& c);

// ---- Limits on what a phone or the tool hands over ---------------------------
// Far beyond anything real, so that a runaway answer cannot fill the phone
// list, the memory or the cable log.

// Android keeps a property value within 92 bytes (PROP_VALUE_MAX); the
// read-only ones may be longer, but no maker's name, model or Android
// version comes near this. A longer value is no value: it reads as unknown.
inline constexpr std::size_t TOPE_DE_PROPIEDAD = 256;
// A USB host controller addresses at most 127 devices, hubs included; no
// counter holds more phones than that. Entries past it are not read.
inline constexpr std::size_t TOPE_DE_DISPOSITIVOS = 128;
// A line of `devices -l` runs to about a hundred bytes; a longer one is no
// device line and is skipped.
inline constexpr std::size_t TOPE_DE_LINEA_DE_DISPOSITIVO = 4096;

// ---- Phone queries ----------------------------------------------------------
// Each query is one blocking run; every failure gives its unknown value
// ("", false or nothing). None logs.

// The agent's package: the application id of the program.
inline constexpr std::string_view PAQUETE_AGENTE = plataforma::ID_APLICACION;

// One line of the device list.
struct EntradaDispositivo {
  std::string serial;
  std::string estado;                              // "device", "unauthorized", ..., or "no permissions"
  std::map<std::string, std::string> propiedades;  // key:value words ("model", ...)
  bool operator==(const EntradaDispositivo&) const = default;
};

// One line of `devices` or `devices -l`; nothing for a title, a notice
// ("* …"), an empty line or a serial alone.
std::optional<EntradaDispositivo> leer_linea_de_dispositivos(std::string_view linea);
// Every entry of a listing, in order, up to TOPE_DE_DISPOSITIVOS; a "\r"
// before each "\n" is dropped; lines past TOPE_DE_LINEA_DE_DISPOSITIVO are
// skipped.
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
// `getprop nombre`, trimmed (12 s); "" past TOPE_DE_PROPIEDAD.
std::string leer_propiedad(const ContextoAdb& c, const std::string& serial, const std::string& nombre);
// Market name, else vendor market name, else technical model (12 s); ""
// when the one found is past TOPE_DE_PROPIEDAD.
std::string leer_modelo_comercial(const ContextoAdb& c, const std::string& serial);
// A property as read: trimmed, or "" past TOPE_DE_PROPIEDAD.
std::string valor_de_propiedad(std::string_view texto);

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

// Accounts and users on the phone, as its account dump lists them.
struct CuentasYUsuarios {
  std::uint32_t cuentas = 0;
  std::uint32_t usuarios = 0;
  bool operator==(const CuentasYUsuarios&) const = default;
};
// `dumpsys account` (12 s); nothing when the run failed.
std::optional<CuentasYUsuarios> cuentas_y_usuarios(const ContextoAdb& c, const std::string& serial);
// One "Account {" line per account, one "User UserInfo{" head per user.
CuentasYUsuarios leer_cuentas_y_usuarios(std::string_view volcado);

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
// or shows a port conflict, or the handshake finds the port held by a
// program that is no server (the cache is then left as it was). Blocks.
std::expected<std::vector<Telefono>, EstadoAdb> sondear_telefonos(const ContextoAdb& c);

// ---- Changing the phone: the agent and its device owner ---------------------
// Blocking operations on one phone, shared by the enrolment and the
// watcher's automatic update. None logs: the callers log and report. Every
// wait and pause runs on c.esperas; every run's limit on c.reloj.

// The agent's device-admin receiver, the component made device owner.
inline constexpr std::string_view RECEPTOR_DUENO = "work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver";

// Installs the package at `ruta` (`install -t -r -g`, 300 s). When the
// phone's tool does not know -g, repeats once without it. A run that ended
// with code 0 but without "Success" (old phones print their refusal that
// way) fails as ErrorAdbCodigo carrying that output, so its description is
// what the tool printed.
std::expected<void, ErrorAdb> instalar_agente(const ContextoAdb& c, const std::string& serial,
                                              const std::filesystem::path& ruta);
// Whether an install that failed this way is repeated without -g.
bool pide_instalar_sin_permisos(std::string_view descripcion);

// Removes the agent (`uninstall`, 60 s); true when the phone said Success.
// With the real client an absent phone makes this wait out its 60 s.
bool desinstalar_agente(const ContextoAdb& c, const std::string& serial);

// Makes the agent device owner (`dpm set-device-owner`, 120 s): its stdout
// trimmed on Success, else the failure as instalar_agente gives it.
std::expected<std::string, ErrorAdb> hacer_dueno(const ContextoAdb& c, const std::string& serial);

// How a wait for a phone ended: back in state "device"; still not usable at
// the limit but last seen "unauthorized" (it came back and asks for the
// operator's permission); or not seen back at all.
enum class RegresoDelTelefono { volvio, sin_permiso, no_volvio };

// Looks the phone up (`devices`) every 0.8 s until it is listed as "device"
// (then pauses 1.2 s so it settles) or `limite_s` whole seconds have passed;
// the limit is checked only before each lookup.
RegresoDelTelefono esperar_telefono(const ContextoAdb& c, const std::string& serial, std::uint64_t limite_s);

// Removes the agent; when that fails, waits up to 30 s for the phone and
// tries once more. True when a removal succeeded (the phone is clean).
bool deshacer_instalacion(const ContextoAdb& c, const std::string& serial);

// A failed install's description says an installed copy blocks the new one.
bool es_conflicto_de_version(std::string_view descripcion);

// Why a run failed, for the callers that wait for a phone and retry. A
// time-out (a hung agent or tool) and a phone that withdrew its permission
// are told apart from a cut cable, though es_conexion_perdida counts all
// three as a lost connection.
enum class TipoDeFallo { otro, cable, tiempo, sin_permiso };
TipoDeFallo tipo_de_fallo(const ErrorAdb& error);

// Whether the phone is listed as "device" right now (one `devices` run).
bool sigue_conectado(const ContextoAdb& c, const std::string& serial);

// ---- Explanations for the operator ------------------------------------------
// The description of a failed run, matched (ASCII lower-cased) against
// ordered groups of phrases; the first phrase found picks its group.

struct GrupoDeFallo {
  std::vector<std::string_view> frases;  // lower case
  std::string_view problema;             // first paragraph
  std::string_view que_hacer;            // second paragraph
};
using TablaDeFallos = std::vector<GrupoDeFallo>;

// The nine groups of each table, in order.
const TablaDeFallos& TABLA_DE_INSTALACION();
const TablaDeFallos& TABLA_DE_DUENO();

// "{problema}\n\n{que_hacer}".
std::string explicacion_de(const GrupoDeFallo& grupo);
// The explanation of the first group with a phrase in `texto`; nothing
// when none matches.
std::optional<std::string> clasificar_fallo(std::string_view texto, const TablaDeFallos& tabla);
// clasificar_fallo with each table, else that table's fallback text.
std::string explicar_fallo_de_instalacion(std::string_view descripcion);
std::string explicar_fallo_de_dueno(std::string_view descripcion);
// A cut connection's explanation in that table (its last group), for a cut
// found by asking the bus when the failed run's words named no cause.
std::string explicar_corte(const TablaDeFallos& tabla);
// Android refuses a device owner for the users first, then for the
// accounts, one reason per try: when the phone has both, both at once.
std::string explicar_cuentas_y_usuarios();
// The refusal names the accounts or the users (device-owner groups 1, 2).
bool nombra_cuentas_o_usuarios(std::string_view descripcion);

// ---- Talking to the agent -----------------------------------------------------
// One broadcast to the agent's enrolment receiver; its result code (and for
// a query its result data) is read from what the tool printed.

inline constexpr std::string_view ACCION_ALTA = "work.brenik.morvasta.ALTA";
inline constexpr std::string_view RECEPTOR_ALTA = "work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver";

// `am broadcast` of ACCION_ALTA to RECEPTOR_ALTA, stopped packages included,
// with the request's three extra arguments (60 s).
ResultadoAdb enviar_broadcast_alta(const ContextoAdb& c, const std::string& serial,
                                   const std::array<std::string, 3>& extras);

// The code after "Broadcast completed: result=", else after the first
// "result=": an optional "-" and digits, as a signed 32-bit number.
std::optional<std::int32_t> leer_resultado_broadcast(std::string_view texto);
// The reason code in `data="rechazado:CODE"` (1 to 64 of A-Z a-z 0-9 _).
std::optional<std::string> leer_motivo_de_rechazo(std::string_view texto);

// What the agent says of the phone: "registrado", "sin-registro" (with the
// reason of a ticket it refused, when it gave one) or "sin-agente" (no
// usable answer).
struct ConsultaAlta {
  std::string estado;
  std::optional<std::string> motivo;
  bool operator==(const ConsultaAlta&) const = default;
};
// {estado, motivo}; motivo left out when absent.
registro registro_de(const ConsultaAlta& consulta);

// Asks the agent (`--ez consulta true`); fails only when the run failed.
std::expected<ConsultaAlta, ErrorAdb> consultar_alta_en_agente(const ContextoAdb& c, const std::string& serial);

// The command's work: refuses an unusable serial without running anything,
// asks, writes "alta.consulta …" to the cable log, and fails with a
// sentence for the operator when the run failed.
Resultado<ConsultaAlta> consultar_alta(const ContextoAdb& c, const std::string& serial);

enum class ResultadoEntrega { entregado, ya_registrado, boleto_invalido, sin_respuesta };
// "entregado", "ya-registrado", "boleto-invalido", "sin-respuesta".
std::string_view texto_de_entrega(ResultadoEntrega resultado);

// Hands the one-time ticket to the agent (`--es boleto T`): up to three
// attempts, a 2 s pause after an unanswered or failed one (a hung agent
// included). After a cut cable it tells the operator ("alta-progreso"
// "esperando-cable"), waits up to 90 s for the phone and, once it is back,
// says "entregando-boleto" again and retries at once; a phone that asks for
// its permission again ends the delivery. An "already registered" after an
// attempt whose answer was lost (the broadcast went out, no result came
// back) is this ticket's own: delivered. Never fails; every attempt is
// written to the cable log with the ticket shown as "[boleto]".
ResultadoEntrega entregar_boleto(const ContextoAdb& c, Entorno& e, const std::string& serial,
                                 const std::string& boleto);

// Emits "alta-progreso" {serial, etapa, texto, intento}.
void emitir_alta_progreso(Entorno& e, const std::string& serial, std::string_view etapa, std::string_view texto,
                          std::uint32_t intento);
inline constexpr std::string_view TEXTO_CABLE_CORTADO =
    "Se cortó la conexión con el teléfono. Volvé a conectar el cable: seguimos solos.";
inline constexpr std::string_view TEXTO_ENTREGANDO_BOLETO = "Enlazando el teléfono con tu negocio.";

// ---- Enrolment ------------------------------------------------------------------

// What a successful enrolment answers.
struct ResultadoAlta {
  std::string serial;
  bool device_owner = true;  // a run that cannot make the agent device owner fails instead
  std::string detalle;       // what the device-owner command printed; "" when it was not run
  std::vector<std::string> advertencias;
  bool exento_de_ahorro = false;
  bool boleto_entregado = false;
  ResultadoEntrega entrega_boleto = ResultadoEntrega::sin_respuesta;
  bool operator==(const ResultadoAlta&) const = default;
};
// {serial, deviceOwner, detalle, advertencias, exentoDeAhorro,
// boletoEntregado, entregaBoleto}.
registro registro_de(const ResultadoAlta& resultado);

// The one-time ticket as the back end makes it: 43 URL-safe base64
// characters (32 bytes unpadded), optionally followed by one "=".
bool boleto_valido(std::string_view boleto);

// Enrols one phone end to end: checks the phone and the ticket, removes a
// stray agent, installs the agent (or keeps a resumed one), makes it device
// owner, verifies, hands over the ticket and asks for the battery
// exemption, telling the operator each stage ("alta-progreso") and writing
// every decision to the cable log. Blocks for minutes.
// One at a time: it sets ALTA_EN_CURSO, and refuses at once with a
// sentence while another enrolment runs or the program's own update
// installs. Before it touches the phone it waits for the watcher's current
// work to end. On every path the flag is cleared and the phone's cache
// entry dropped. Fails with one Spanish text for the operator.
Resultado<ResultadoAlta> ejecutar_alta(const ContextoAdb& c, Entorno& e, const std::string& serial,
                                       bool permitir_varios, const std::string& boleto);

// ---- The device watcher ---------------------------------------------------------

// Held by the watcher while it works on the phones (a probe, the agent
// updates), never while it sleeps. An enrolment takes it once after
// setting ALTA_EN_CURSO, so no watcher work is left on a phone it enrols;
// the watcher tests the flag while holding it.
std::mutex& TRABAJO_DEL_VIGILANTE();

// What the watcher compares between probes: the phone's facts, leaving out
// its problem text, seconds and battery; joined by "|".
std::string firma_de(const Telefono& telefono);

// The device watcher: keeps the interface's list of phones current
// ("telefonos-cambiaron"), reports the bridge breaking and coming back
// ("adb-fallo", "adb-ok"), revives a broken server and brings the agent on
// enrolled phones up to the shipped version ("agente-actualizacion"),
// writing every change to the cable log. Its state lives from one cycle to
// the next; one thread runs it, never stopping. Each wait and pause runs on
// c.esperas, so tests step it cycle by cycle on a fake clock.
class Vigilante {
 public:
  Vigilante(const ContextoAdb& c, Entorno& e) : c_(c), e_(e) {}
  // Starts the bridge server and says how that went.
  void arrancar();
  // One turn: nothing but a 0.5 s pause while an enrolment runs; else a
  // probe, its report and the agent updates, then the wait its pace asks
  // for (2, 8 or 30 s in 0.5 s steps, cut short by an enrolment or by the
  // window coming back).
  void ciclo();

 private:
  struct Firma {
    std::string serial, texto;
    bool operator==(const Firma&) const = default;
  };
  bool revisar();  // true when the bus counts as empty for the pace
  void al_fallar(const EstadoAdb& fallo);
  void al_recuperar();
  bool actualizar_agentes(const std::vector<Telefono>& telefonos);
  bool actualizar_agente(const Telefono& telefono);
  void informar(const std::vector<Telefono>& telefonos);
  std::uint64_t ritmo(bool vacio);
  void esperar(std::uint64_t segundos);

  ContextoAdb c_;
  Entorno& e_;
  std::optional<EstadoAdb> ultimo_fallo_;
  std::uint32_t seguidos_ = 0;
  std::optional<std::int64_t> ultima_reanimacion_;
  std::vector<Firma> firmas_;
  std::map<std::string, std::uint64_t> intentos_;  // serial → version last tried
  std::optional<std::int64_t> inactivo_desde_;
  // The next good list is reported even when it looks the same: after the
  // start, a failure or a recovery the interface's list may be stale.
  bool informar_siempre_ = true;
};

// The watcher's thread body: arrancar, then ciclo for ever.
[[noreturn]] void vigilar_telefonos(const ContextoAdb& c, Entorno& e);
// Starts the watcher's thread with the program's own context; never joined.
void iniciar_vigilante(Entorno& e);

// ---- The assistant's questions ------------------------------------------------

// How far a phone's set-up has come. The switches and `cuentas` are
// nothing when not read.
struct EstadoAsistente {
  bool visible = false;     // listed by the bridge
  std::string estado;       // its bridge state; "" when not listed or not asked
  bool autorizado = false;  // "device" and it answers a shell command
  std::optional<bool> setup_terminado;
  std::optional<bool> modo_archivos;
  std::optional<bool> instalar_via_usb;
  std::optional<bool> depuracion_seguridad;
  std::optional<std::uint32_t> cuentas;
  bool operator==(const EstadoAsistente&) const = default;
};
// The record: visible, estado, autorizado, setupTerminado, modoArchivos,
// instalarViaUsb, depuracionSeguridad, cuentas; absent values are null.
registro registro_de(const EstadoAsistente& estado);

// The five answers of the assistant's one shell line, split at "@@" and
// trimmed; nothing when fewer than five came back.
using PiezasDelLote = std::array<std::string, 5>;
std::optional<PiezasDelLote> piezas_del_lote(std::string_view salida);
// The full answer the pieces give.
EstadoAsistente estado_del_lote(const PiezasDelLote& piezas);
// "asistente.sonda serial=… setup=… mtp=… adbinstall=… adbinput=… cuentas=…".
std::string linea_de_sonda(const std::string& serial, const PiezasDelLote& piezas);

// Asks the phone where its set-up stands. While ALTA_EN_CURSO is set it
// answers nothing known at once, without running the tool. Writes the
// findings to the cable log when they differ from the last ones written
// for this serial. Never fails.
EstadoAsistente estado_asistente(const ContextoAdb& c, const std::string& serial);

// Ready to enrol? The factory-unlock switch and the battery level.
struct RevisionPrevia {
  bool oem_desbloqueado = false;
  std::optional<std::uint8_t> bateria;
  bool operator==(const RevisionPrevia&) const = default;
};
// {oemDesbloqueado, bateria}.
registro registro_de(const RevisionPrevia& revision);
// Nothing is run for a serial the tool could misread; never fails.
RevisionPrevia revisar_antes_del_alta(const ContextoAdb& c, const std::string& serial);

// `settings get global oem_unlock_allowed` is "1" (12 s); false on failure.
bool oem_desbloqueado(const ContextoAdb& c, const std::string& serial);

// Adds the agent to the battery-optimisation whitelist and reads the list
// back (12 s each); true when the agent is on it as a user entry.
bool eximir_de_ahorro(const ContextoAdb& c, const std::string& serial);
// A whitelist listing names the agent on a "user,<package>,…" line.
bool exento_en_la_lista(std::string_view listado);

// The operator's retry of the exemption on a phone still listed as
// "device"; written to the cable log. Fails with a sentence otherwise.
Resultado<bool> reintentar_exencion_de_ahorro(const ContextoAdb& c, const std::string& serial);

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
