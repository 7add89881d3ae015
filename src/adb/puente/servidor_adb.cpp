// The bridge server: starting it, and what its failures mean to the operator.
#include <array>

#include "puente_adb.hpp"
#include "diario.hpp"

namespace {

// The four texts of one failure: causa is the fixed key that the cable log and the record carry,
// and the other three are what the operator reads.
struct Textos {
  std::string_view causa, titulo, texto, que_hacer;
};

// Chosen both from phrases in the tool's output and from a handshake of class mudo or extrano.
constexpr Textos PUERTO_TOMADO{
    "puerto-tomado", "Otro programa está usando el cable",
    "Hay otro programa en esta computadora hablando con los teléfonos, y nos deja afuera. Casi siempre es "
    "un emulador de Android.",
    "Cerrá BlueStacks, MEmu, LDPlayer, NoxPlayer o Android Studio si están abiertos, incluso los que quedan "
    "junto al reloj, y tocá Reintentar."};
constexpr Textos SIN_PROGRAMA{
    "sin-programa", "Falta el programa que habla con los teléfonos",
    "Morvasta trae adentro la herramienta que se comunica con los teléfonos por cable, y en esta "
    "computadora no está.",
    "Volvé a instalar Morvasta. Si el antivirus mostró un aviso cuando la instalaste, hay que permitirla y "
    "reinstalar."};
constexpr Textos COLGADO{
    "colgado", "El cable dejó de responder",
    "La herramienta que habla con los teléfonos se quedó trabada y hubo que cortarla.",
    "Desconectá todos los cables USB, cerrá los emuladores de Android que tengas abiertos y tocá Reintentar."};
constexpr Textos NO_RESPONDE{
    "no-responde", "No pudimos hablar con los teléfonos", "La herramienta que se comunica por cable devolvió un error.",
    "Desconectá y volvé a conectar el cable y tocá Reintentar. Si sigue igual, cerrá Morvasta y volvé a "
    "abrirla."};

// What the tool prints when another server (another client version, an
// emulator's own adb) holds the port.
constexpr std::array<std::string_view, 7> FRASES_DE_PUERTO_TOMADO = {"doesn't match this client",
                                                                     "cannot bind",
                                                                     "address already in use",
                                                                     "failed to start daemon",
                                                                     "could not read ok from adb server",
                                                                     "cannot connect to daemon",
                                                                     "protocol fault"};

// The braces follow EstadoAdb's field order (ok, causa, titulo, texto, que_hacer, detalle,
// version); version stays empty because only a successful start fills it.
EstadoAdb fallido(const Textos& t, std::string detalle) {
  return {false,
          std::string(t.causa),
          std::string(t.titulo),
          std::string(t.texto),
          std::string(t.que_hacer),
          std::move(detalle),
          ""};
}

// Visitor for std::visit over ErrorAdb: every alternative needs an overload here, or the visit in
// diagnosticar_adb does not compile.
struct CausaDelFallo {
  const Textos& operator()(const ErrorAdbEjecucion&) const { return SIN_PROGRAMA; }
  const Textos& operator()(const ErrorAdbTiempo&) const { return COLGADO; }
  const Textos& operator()(const ErrorAdbCodigo&) const { return NO_RESPONDE; }
};

std::string primera_linea(std::string_view texto) {
  auto lineas = dividir_en_lineas(texto);
  return lineas.empty() ? "" : std::string(recortar(lineas.front()));
}

}  // namespace

// Only the handshake and start-server steps call this; valor_de_bitacora keeps the whole tool
// output as one field of the line.
void anotar_arranque_fallido(const EstadoAdb& e) {
  registrar_en_bitacora(NivelDiario::error,
                        "adb.arranque causa=" + e.causa + " detalle=" + valor_de_bitacora(e.detalle));
}

// The keys are the names the record carries outward, so que_hacer goes out as queHacer; on success
// every text key holds an empty string.
registro registro_de(const EstadoAdb& e) {
  registro r;
  r["ok"] = e.ok;
  r["causa"] = e.causa;
  r["titulo"] = e.titulo;
  r["texto"] = e.texto;
  r["queHacer"] = e.que_hacer;
  r["detalle"] = e.detalle;
  r["version"] = e.version;
  return r;
}

std::string mensaje_de(const EstadoAdb& e) { return std::string(recortar(e.texto + "\n\n" + e.que_hacer)); }

// Matching ignores ASCII case, but the detail keeps the original text, only trimmed: "Cannot bind
// listener: Address already in use" matches "cannot bind" and keeps its capitals.
std::optional<EstadoAdb> detectar_puerto_tomado(std::string_view texto) {
  // Every phrase is ASCII, so folding ASCII letters is enough.
  std::string minusculas = minusculas_ascii(texto);
  for (std::string_view frase : FRASES_DE_PUERTO_TOMADO)
    if (minusculas.find(frase) != std::string::npos) return fallido(PUERTO_TOMADO, std::string(recortar(texto)));
  return std::nullopt;
}

// Port phrases outrank the error's own kind: a start-server that exits 1 printing "cannot bind
// listener: Address already in use" is an ErrorAdbCodigo, yet it comes out as puerto-tomado rather
// than no-responde.
EstadoAdb diagnosticar_adb(const ErrorAdb& error) {
  std::string detalle = describir_error_adb(error);
  if (auto conflicto = detectar_puerto_tomado(detalle)) return *conflicto;
  return fallido(std::visit(CausaDelFallo{}, error), std::move(detalle));
}

// Only a mute or strange handshake names another holder; any other class returns nothing and lets
// the start go on.
std::optional<EstadoAdb> puerto_tomado_por(const SaludoAdb& saludo) {
  if (saludo.clase != SaludoAdb::Clase::mudo && saludo.clase != SaludoAdb::Clase::extrano) return std::nullopt;
  return fallido(PUERTO_TOMADO, saludo.detalle);
}

// Steps run in a fixed order: handshake, start-server, a scan of its output, then version and a
// scan of that output; the first step that finds a failure returns at once.
EstadoAdb levantar_adb(const ContextoAdb& c) {
  // A start against a silent program would wait out its whole limit.
  if (auto tomado = puerto_tomado_por(saludar_al_servidor_adb(c))) {
    anotar_arranque_fallido(*tomado);
    return *tomado;
  }
  auto arranque = ejecutar_adb(c, {"start-server"}, 60);
  if (!arranque) {
    EstadoAdb estado = diagnosticar_adb(arranque.error());
    anotar_arranque_fallido(estado);
    return estado;
  }
  // A start that "succeeded" by killing another program's server (or that
  // lost the port to it) says so only in its output.
  if (auto conflicto = detectar_puerto_tomado(salida_unida(*arranque))) {
    anotar_arranque_fallido(*conflicto);
    return *conflicto;
  }
  // Failures from here on are returned without an adb.arranque line in the cable log.
  auto version = ejecutar_adb(c, {"version"}, 12);
  if (!version) return diagnosticar_adb(version.error());
  if (auto conflicto = detectar_puerto_tomado(salida_unida(*version))) return *conflicto;
  // Success keeps only the first line that the version command printed, for example "Android Debug
  // Bridge version 1.0.41" out of a two-line answer.
  return {true, "listo", "", "", "", "", primera_linea(version->salida)};
}

// Collapses the state for callers that want text: the joined explanation and advice on failure,
// the version line on success.
Resultado<std::string> preparar_adb_con_texto(const ContextoAdb& c) {
  EstadoAdb estado = levantar_adb(c);
  if (!estado.ok) return fallo(mensaje_de(estado));
  return estado.version;
}
