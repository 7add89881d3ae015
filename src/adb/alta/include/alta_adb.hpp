// adb enrolment: changing the phone (install, device owner, waiting for
// it), the explanations of failures, the agent's broadcast protocol, the
// enrolment itself, and the checks and battery exemption around it.
#pragma once
#include "telefonos_adb.hpp"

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

// Looks the phone up (`devices`) every 0.8 s until it is listed as "device"
// (then pauses 1.2 s so it settles: true) or `limite_s` whole seconds have
// passed (false, a phone back but still asking for the operator's
// permission included); the limit is checked only before each lookup.
bool esperar_telefono(const ContextoAdb& c, const std::string& serial, std::uint64_t limite_s);

// How long the enrolment waits for a phone whose cable was pulled.
inline constexpr std::uint64_t ESPERA_DEL_CABLE_S = 90;

// How an undo of the install ended: the agent removed (or never there); a
// removal refused; nothing removed because our agent owns the phone; or
// nothing sent because the phone was not on the bus.
enum class Deshecho { limpio, quedo_instalada, es_nuestro, sin_telefono };

// Takes the agent off a phone whose enrolment could not be finished. Sends
// no removal to a phone that is not on the bus (the client would hold it
// and run it the moment the phone returns) nor to a phone our agent owns:
// it reads the owner first. A phone that is away, or leaves during it, is
// waited for up to 30 s, and a removal that failed is tried once more.
Deshecho deshacer_instalacion(const ContextoAdb& c, const std::string& serial);

// A failed install's description says an installed copy blocks the new one.
bool es_conflicto_de_version(std::string_view descripcion);

// Why a run failed, for the callers that wait for a phone and retry:
// `perdida`, its description is a lost connection (es_conexion_perdida: a
// time-out and a phone that withdrew its permission count); `corte`, a cut
// the description does not name: a client that says it waited for the
// device saw the phone leave, whatever else it printed (the enrolment also
// finds this kind by asking the bus); `otro`, anything else.
enum class TipoDeFallo { otro, perdida, corte };
TipoDeFallo tipo_de_fallo(const ErrorAdb& error);

// Whether a failed install may still have put the package on the phone:
// false when the tool could not be started, the client found no usable
// phone (absent, offline, not allowed) or an old phone's push of the
// package failed. An install cut in the middle or timed out cannot tell
// whether the phone took it, and counts as one that may have.
bool pudo_instalarse(const ErrorAdb& error);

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
// attempts, a 2 s pause after an unanswered or failed one. After a lost
// connection (a hung agent and a withdrawn permission included) it tells
// the operator ("alta-progreso" "esperando-cable"), waits up to 90 s for
// the phone and, once it is back, says "entregando-boleto" again and
// retries at once; a phone not back ends the delivery. An "already registered" after an
// attempt whose answer was lost (the broadcast went out, no result came
// back) is this ticket's own: delivered. Never fails; every attempt is
// written to the cable log with the ticket shown as "[boleto]".
ResultadoEntrega entregar_boleto(const ContextoAdb& c, Entorno& e, const std::string& serial,
                                 const std::string& boleto);

// Emits "alta-progreso" {serial, etapa, texto, intento}.
void emitir_alta_progreso(Entorno& e, const std::string& serial, std::string_view etapa, std::string_view texto,
                          std::uint32_t intento);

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
// One at a time: it sets ALTA_EN_CURSO (the watcher stops probing at its
// next look at the flag; nothing waits for it), and refuses at once with a
// sentence while another enrolment runs or the program's own update
// installs. On every path the flag is cleared and the phone's cache entry
// dropped. Fails with one Spanish text for the operator.
Resultado<ResultadoAlta> ejecutar_alta(const ContextoAdb& c, Entorno& e, const std::string& serial,
                                       bool permitir_varios, const std::string& boleto);

// ---- Before and after the enrolment -------------------------------------------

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
