// One phone as the interface shows it: its situation, in the operator's words.
#include <algorithm>
#include <array>

#include "telefonos_adb.hpp"
#include "sondeo.hpp"

namespace {

// Turns one entry of the device listing, plus the facts the cache holds about that serial, into
// the Telefono the interface shows, and then into a keyed record. The situation, problem and
// advice come from fixed texts. situacion_de picks one by checking the serial first, then the
// tool's state word, and for some states how long the phone has been in it. The model comes from
// the cache, or from the listing when the cache has none. registro_de writes every field under a
// camelCase key, with null for absent numbers.
struct Situacion {
  std::string_view situacion, problema, que_hacer;
};

// A ready phone carries empty problem and advice texts, so the interface has nothing to tell the
// operator.
constexpr Situacion LISTO{"listo", "", ""};
constexpr Situacion NO_CONTESTA{
    "no-contesta", "El teléfono figura conectado, pero no responde a nada de lo que le pedimos.",
    "Desconectá el cable y volvé a conectarlo. Si sigue igual: desbloqueá la pantalla del teléfono, apagá y "
    "volvé a prender «Depuración USB» en Opciones de desarrollador, y probá con otro cable o con otro puerto "
    "USB. Si nada de eso alcanza, apagá y prendé el teléfono."};
constexpr Situacion SIN_PERMISO{
    "sin-permiso", "El teléfono está conectado, pero todavía no nos dio permiso.",
    "Mirá la pantalla del teléfono: hay un cartel que pregunta si permitís la depuración USB. Marcá «Permitir "
    "siempre desde esta computadora» y tocá Permitir."};
// The _TARDE variants keep the same situation code and problem text and change only the advice.
// The interface sees the same situation, with new advice once the phone has been stuck long
// enough.
constexpr Situacion SIN_PERMISO_TARDE{
    "sin-permiso", SIN_PERMISO.problema,
    "Si no ves ningún cartel en el teléfono: desconectá el cable y volvé a conectarlo. Si aun así no aparece, "
    "entrá en Opciones de desarrollador, tocá «Revocar autorizaciones de depuración USB» y reconectá el cable."};
constexpr Situacion OFFLINE{"offline", "El teléfono está enchufado pero no contesta.",
                            "Esperá unos segundos. Si sigue igual, desconectá y volvé a conectar el cable."};
constexpr Situacion OFFLINE_TARDE{
    "offline", OFFLINE.problema,
    "Casi siempre es el cable. Probá con otro que sea de datos y no solo de carga, y enchufalo en un puerto de "
    "la computadora, no en un multiplicador. Si sigue igual, apagá y prendé el teléfono."};
constexpr Situacion CONECTANDO{"conectando", "Estamos reconociendo el teléfono.",
                               "Esperá unos segundos sin tocar el cable."};
constexpr Situacion SIN_CONTROLADOR{
    "sin-controlador", "El sistema no deja abrir este teléfono.",
    "Desconectá el cable, cerrá cualquier programa de emuladores o de respaldo del fabricante que esté "
    "abierto, y volvé a conectarlo."};
constexpr Situacion MODO_ESPECIAL{
    "modo-especial", "El teléfono arrancó en un modo especial y así no se puede configurar.",
    "Apagalo del todo manteniendo el botón de encendido, y volvé a prenderlo normalmente."};
constexpr Situacion DESCONOCIDO{"desconocido", "El teléfono está en un estado que no reconocemos.",
                                "Desconectá el cable, esperá cinco segundos y volvé a conectarlo."};
constexpr Situacion SERIAL_INVALIDO{
    "serial-invalido", "Este teléfono informa un número de serie que no podemos usar.",
    "Probá con otro cable y otro puerto USB. Si sigue igual, el equipo no se puede dar de alta por cable: "
    "avisale a Brenik."};

// How long a phone may sit in a state before the advice changes.
constexpr std::uint64_t SEGUNDOS_SIN_PERMISO = 35;
// Compared with "<": a phone unauthorized for 34 s gets SIN_PERMISO, and at 35 s it gets
// SIN_PERMISO_TARDE. Offline switches at 25 s the same way.
constexpr std::uint64_t SEGUNDOS_OFFLINE = 25;

// State words for a phone that booted outside normal mode; a state must match one of them exactly.
constexpr std::array<std::string_view, 5> MODOS_ESPECIALES = {"recovery", "sideload", "fastboot", "bootloader",
                                                              "rescue"};

// The order of the checks decides the result. A bad serial wins over any state, so a "device"
// phone with an unusable serial still gets SERIAL_INVALIDO. A "device" phone that did not answer
// the probe gets NO_CONTESTA. Any state word not listed falls to DESCONOCIDO. The result refers to
// a namespace-level constant, so its string_views stay valid.
const Situacion& situacion_de(const std::string& serial, const std::string& estado, bool respondio,
                              std::uint64_t segundos) {
  if (!serial_valido(serial)) return SERIAL_INVALIDO;
  if (estado == "device") return respondio ? LISTO : NO_CONTESTA;
  if (estado == "unauthorized") return segundos < SEGUNDOS_SIN_PERMISO ? SIN_PERMISO : SIN_PERMISO_TARDE;
  if (estado == "offline") return segundos < SEGUNDOS_OFFLINE ? OFFLINE : OFFLINE_TARDE;
  if (estado == "connecting" || estado == "authorizing") return CONECTANDO;
  if (estado == "no permissions") return SIN_CONTROLADOR;
  if (std::ranges::find(MODOS_ESPECIALES, estado) != MODOS_ESPECIALES.end()) return MODO_ESPECIAL;
  return DESCONOCIDO;
}

// The listing's own model name, written by the server with "_" for spaces.
std::string modelo_del_listado(const EntradaDispositivo& e) {
  // With no "model" property the model is empty, and telefono_de only calls this when the cache
  // has no model either.
  auto it = e.propiedades.find("model");
  if (it == e.propiedades.end()) return "";
  std::string modelo = valor_de_propiedad(it->second);
  std::ranges::replace(modelo, '_', ' ');
  return modelo;
}

// An empty optional becomes a null value rather than a missing key, so the interface always finds
// the field.
template <class T>
registro numero_o_nulo(const std::optional<T>& n) {
  return n ? registro(*n) : registro(nullptr);
}

}  // namespace

Telefono telefono_de(const EntradaDispositivo& e, const EntradaDeCache& cache, bool duplicado,
                     std::optional<std::uint64_t> version_incluida, std::int64_t ahora) {
  Telefono t;
  t.serial = e.serial;
  t.estado = e.estado;
  // The time between ahora and cache.desde is clamped at 0 before the unsigned cast, so a start
  // later than ahora cannot wrap into a huge count. It is then cut to whole seconds, e.g. 10 500 −
  // 1 000 = 9 500 → 9.
  t.segundos_asi = static_cast<std::uint64_t>(std::max<std::int64_t>(0, ahora - cache.desde) / 1000);
  const Situacion& s = situacion_de(e.serial, e.estado, cache.respondio, t.segundos_asi);
  t.situacion = s.situacion;
  t.problema = s.problema;
  t.que_hacer = s.que_hacer;
  t.fabricante = cache.fabricante;
  // The cache's model is preferred. The listing's is used only when the cache's is empty.
  t.modelo = cache.modelo.empty() ? modelo_del_listado(e) : cache.modelo;
  t.version_android = cache.version_android;
  // The agent's class is a single value, so at most one of ya_configurado, agente_suelto and
  // otro_administrador is set. otro_administrador keeps its default unless the class is Ajeno.
  t.ya_configurado = cache.estado_agente.clase == EstadoAgente::Nuestro;
  t.agente_suelto = cache.estado_agente.clase == EstadoAgente::Suelto;
  if (cache.estado_agente.clase == EstadoAgente::Ajeno) t.otro_administrador = cache.estado_agente.paquete;
  t.version_agente = cache.version_agente;
  t.version_agente_incluida = version_incluida;
  // An update is pending only when the agent is ours, both versions are known and the installed
  // one is strictly older. With 12 and 14 it is true; with 14 and 14, or with no installed
  // version, it is false.
  t.actualizacion_pendiente =
      t.ya_configurado && t.version_agente && version_incluida && *t.version_agente < *version_incluida;
  t.bateria = cache.bateria;
  t.duplicado = duplicado;
  return t;
}

registro registro_de(const Telefono& t) {
  registro r;
  r["serial"] = t.serial;
  r["estado"] = t.estado;
  r["fabricante"] = t.fabricante;
  r["modelo"] = t.modelo;
  r["versionAndroid"] = t.version_android;
  r["situacion"] = t.situacion;
  r["problema"] = t.problema;
  r["queHacer"] = t.que_hacer;
  r["segundosAsi"] = t.segundos_asi;
  r["yaConfigurado"] = t.ya_configurado;
  r["versionAgente"] = numero_o_nulo(t.version_agente);
  r["versionAgenteIncluida"] = numero_o_nulo(t.version_agente_incluida);
  r["actualizacionPendiente"] = t.actualizacion_pendiente;
  r["agenteSuelto"] = t.agente_suelto;
  r["otroAdministrador"] = t.otro_administrador;
  r["bateria"] = numero_o_nulo(t.bateria);
  r["duplicado"] = t.duplicado;
  return r;
}

// Starts as an array, so an empty list is sent as an empty array and not as null.
registro registro_de(const std::vector<Telefono>& telefonos) {
  registro r = registro::array();
  for (const Telefono& t : telefonos) r.push_back(registro_de(t));
  return r;
}
