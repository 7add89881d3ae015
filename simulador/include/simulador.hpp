// simulador: simulated Android phones behind an adb server of our own. It
// speaks the host smart-socket protocol of the adb 29 client (the real
// `adb` program is the client), so every command line the program runs
// goes through the real client's wording and exit codes. Each phone
// answers from its state; a simulated agent answers the enrolment
// broadcasts. Tests drive it in process; `morvasta-telefono` wraps it for
// the command line with a small HTTP control channel.
//
// Listens on 127.0.0.1 only. Every public method is thread-safe. A stopped
// simulator closes every connection; a hung request ends when its client
// goes away or the simulator stops.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comun.hpp"

namespace simulador {

inline constexpr const char* PAQUETE_AGENTE = "work.brenik.morvasta";
inline constexpr const char* RECEPTOR_DUENO = "work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver";
inline constexpr const char* RECEPTOR_ALTA = "work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver";
inline constexpr const char* ACCION_ALTA = "work.brenik.morvasta.ALTA";
// The version the adb 29 client speaks; any other makes it restart "its" server.
inline constexpr int VERSION_DEL_CLIENTE = 41;

// How the agent answers broadcasts beyond its normal result codes.
enum class Conducta {
  normal,
  silencioso,  // completes with result=0, as a receiver that sets nothing
  mudo,        // prints the "Broadcasting" line and no result line
  colgado,     // prints the "Broadcasting" line and never completes
};

struct Agente {
  bool registrado = false;
  std::string rechazo;           // reason code of the last ticket it refused
  std::string rechazar_boletos;  // not empty: every ticket is refused with this reason
  Conducta conducta = Conducta::normal;
  std::optional<int> codigo_fijo;  // every broadcast completes with this code
  std::string ultimo_boleto;       // the last ticket it took
  std::string boleto_en_camino;    // being presented to the back end right now
};

// What the back end said when the agent presented a ticket.
struct Registro {
  enum class Fin {
    registrado,        // the phone is registered: it takes the ticket (1)
    rechazado,         // the ticket was good, the registration refused: the
                       // agent took it (1) and remembers `motivo`
    boleto_rechazado,  // the ticket is unknown, used or expired: refused (3)
    sin_respuesta,     // no usable answer: the broadcast completes with 0
  };
  Fin fin = Fin::sin_respuesta;
  std::string motivo;  // the back end's reason code
};

// What the agent tells the back end about its phone.
struct Identidad {
  std::string serial, fabricante, modelo, version_android;
};

// Presents a ticket to the back end; called without the simulator's lock.
using Registrador = std::function<Registro(const std::string& boleto, const Identidad& telefono)>;

// Presents tickets to morvasta-servidor at `url` (http://host:port), on its
// route POST /api/agente/registro.
Registrador registrador_http(std::string url);

struct Telefono {
  std::string serial;
  // "device", "unauthorized", "offline", "no permissions", "recovery", ...;
  // "ausente" is not listed at all.
  std::string estado = "device";
  // A phone that left comes back as `vuelve_como` at this monotonic instant.
  std::optional<std::int64_t> vuelve_en_ms;
  std::string vuelve_como = "device";

  std::string fabricante = "samsung";
  std::string modelo = "SM-A525M";              // ro.product.model
  std::string nombre_comercial = "Galaxy A52";  // ro.product.marketname; "" = unset
  std::string nombre_comercial_proveedor;       // ro.product.vendor.marketname
  std::string producto = "a52qnsxx";
  std::string dispositivo = "a52q";
  std::string version_android = "13";
  int bateria = 85;
  // An old phone: no shell protocol v2 and no `cmd`, so the client pushes
  // packages and every shell command exits 0 whatever it printed.
  bool protocolo_antiguo = false;

  std::optional<std::uint64_t> version_agente;  // installed agent, when any
  std::string dueno;                            // device-owner package, "" none
  int cuentas = 0;
  int usuarios = 1;
  bool setup_terminado = true;
  std::string modo_usb = "mtp,adb";  // sys.usb.state
  std::string instalar_via_usb;      // persist.security.adbinstall, "" = unset
  std::string depuracion_seguridad;  // persist.security.adbinput, "" = unset
  bool oem_desbloqueado = false;
  std::vector<std::string> exentos;  // user entries of the battery whitelist
  std::vector<std::string> otros_paquetes;
  // Not empty: every install is refused, e.g.
  // "INSTALL_FAILED_USER_RESTRICTED: Install canceled by user".
  std::string rechazo_instalacion;
  bool acepta_permisos = true;  // false: the package manager knows no "-g"
  Agente agente;

  std::map<std::string, std::string> archivos;  // pushed files: path -> SHA-256
  // Removals of its device-owner package that Android refused: what a
  // program that never undoes an owned phone leaves at 0.
  int desinstalaciones_negadas = 0;
  std::uint64_t transporte = 0;  // set by the simulator
};

// The demo phone: a Samsung Galaxy A52 on Android 13, ready to enrol.
Telefono telefono_de_muestra(std::string serial = "R58N123ABC");

// The phone as JSON (camelCase keys) and back. `leer_telefono` lays the
// given keys over `base` and fails on an unknown key or a wrong type.
json describir(const Telefono& t);
Resultado<Telefono> leer_telefono(const json& descripcion, Telefono base);

// A scripted fault. It applies to requests whose phone-side command line
// (or host service string) begins with `prefijo`.
enum class TipoFalla {
  corte,    // sends `salida` and closes without the exit status
  cuelgue,  // sends `salida` and never finishes
  salida,   // answers `salida`, `error`, `codigo` instead of the phone;
            // on a host service, OKAY with `salida` when there is one,
            // else FAIL with `error`
};

struct Falla {
  std::string serial;  // "" any phone, and the host services
  std::string prefijo;
  TipoFalla tipo = TipoFalla::salida;
  std::string salida;
  std::string error;
  int codigo = 0;
  int veces = 1;  // 0 = every time
  // Seconds the phone then stays off the bus, back as "device" (a cable
  // pulled just as this request arrives); 0 = it stays.
  int ausencia = 0;
  // The phone carries the command out before the fault ends its stream:
  // with `corte` and `ausencia`, a cable pulled after the phone did the
  // work (a package installed, a device owner set) but before its answer
  // came back.
  bool ejecuta = false;
  // Not 0: `salida` repeated up to this many bytes, a runaway answer. A
  // host service's answer stops at 65,535 bytes, the most its four hex
  // digits of length can say.
  std::size_t tamano = 0;
  // Matching requests let through before it applies (the second
  // `pm list packages` of a run, the listing after `whitelist +…`).
  int saltar = 0;
};

Resultado<Falla> leer_falla(const json& descripcion);

// One request as the client sent it; `serial` names the phone of a
// device service ("" for host services).
struct Peticion {
  std::string serial;
  std::string servicio;
};

inline constexpr std::size_t MAXIMO_TRANSCRIPCION = 100'000;

// What a package file is, found by its SHA-256.
struct Paquete {
  std::string application_id;
  std::uint64_t version_code = 0;
};

class Simulador {
 public:
  // `reloj` decides when an absent phone comes back.
  explicit Simulador(Reloj& reloj = reloj_del_sistema());
  ~Simulador();
  Simulador(const Simulador&) = delete;
  Simulador& operator=(const Simulador&) = delete;

  // Listens on 127.0.0.1:puerto (0 = chosen); answers the port.
  [[nodiscard]] Resultado<std::uint16_t> iniciar(std::uint16_t puerto = 0);
  void detener();
  std::uint16_t puerto() const;

  // Phones are listed in the order they were added; a serial may repeat.
  void agregar(Telefono t);
  bool quitar(const std::string& serial);
  // Applies `cambio` to every phone with this serial; false when none.
  bool cambiar(const std::string& serial, const std::function<void(Telefono&)>& cambio);
  std::optional<Telefono> telefono(const std::string& serial) const;
  std::vector<Telefono> telefonos() const;
  // The phone leaves the bus now and comes back as `vuelve_como` after `duracion`.
  bool ausentar(const std::string& serial, std::chrono::milliseconds duracion, std::string vuelve_como = "device");

  void programar_falla(Falla f);
  void quitar_fallas();
  // The version answered to "host:version".
  void fijar_version(int version);
  // With a registrar, the agent presents every ticket it is handed to the
  // back end and answers as the back end decided; without one (the
  // default) it takes every ticket by itself.
  void fijar_registrador(Registrador registrador);

  void registrar_paquete(const std::string& sha256, Paquete p);
  // Every "agente-version.json" under `carpeta` (its sha256, versionCode and
  // applicationId); answers how many were read.
  [[nodiscard]] Resultado<int> cargar_paquetes(const std::filesystem::path& carpeta);

  // The requests so far, oldest first; past MAXIMO_TRANSCRIPCION the older
  // half is dropped.
  std::vector<Peticion> transcripcion() const;
  void borrar_transcripcion();
  // Requests held open by a hang whose client is still connected, and a
  // wait for the count of hangs still held (the client gone or not).
  int colgadas() const;
  // Clients waiting for a phone that is not on the bus (the real client's
  // `wait-for-…`, as its legacy install and uninstall do), still connected.
  int aguardando() const;
  bool esperar_colgadas(int cuantas, std::chrono::milliseconds limite = std::chrono::seconds(20)) const;
  // Waits (up to `limite`) until `condicion` holds over the transcript.
  bool esperar(const std::function<bool(const std::vector<Peticion>&)>& condicion,
               std::chrono::milliseconds limite = std::chrono::seconds(20)) const;

  struct Estado;

 private:
  std::unique_ptr<Estado> estado_;
};

// The HTTP control channel of a simulator, on 127.0.0.1 (JSON bodies):
//   GET /telefonos                      every phone
//   POST /telefonos                     add one (keys over the demo phone)
//   PATCH /telefonos/{serial}           change the keys given
//   DELETE /telefonos/{serial}          unplug it
//   POST /telefonos/{serial}/ausencia   {"segundos":N,"vuelveComo":"device"}
//   POST /fallas, DELETE /fallas        script a fault, clear them
//   PUT /version                        {"version":N} for "host:version"
//   GET /transcripcion, DELETE /transcripcion
class Control {
 public:
  explicit Control(Simulador& simulador);
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  [[nodiscard]] Resultado<std::uint16_t> iniciar(std::uint16_t puerto = 0);
  void detener();

 private:
  struct Servidor;
  std::unique_ptr<Servidor> servidor_;
};

}  // namespace simulador
