// adb phones: the queries a phone answers, the shipped agent, the probe
// and its phone cache, the operator's retry of the bridge, and the
// assistant's questions about a phone's set-up.
#pragma once
#include "puente_adb.hpp"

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

// The operator's retry: logs it, stops whatever server holds the port,
// of any version (kill-server, 60 s, outcome ignored), empties the phone
// cache, pauses 400 ms on c.esperas and starts again as
// preparar_adb_con_texto. With a program on the port that is silent or
// does not speak adb it asks it nothing more and answers "puerto-tomado"
// within the handshake's limit.
Resultado<std::string> reintentar_adb(const ContextoAdb& c);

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
