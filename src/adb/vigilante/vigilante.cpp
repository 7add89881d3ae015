// The device watcher: probes the phones again and again, tells the
// interface what changed, and keeps the bridge alive.
#include <thread>

#include "vigilante_adb.hpp"
#include "diario.hpp"

namespace {

using namespace std::chrono_literals;

// Runs the watcher's turns. Each turn probes the phones through revisar. A failed probe goes to
// al_fallar, which warns once for each new kind of failure and restarts the server after repeated
// failures. A good probe ends a failure through al_recuperar, drops update attempts for phones
// that left, updates agents and hands the list to informar. informar reports only when the phones'
// signatures changed or informar_siempre_ is set, and both al_fallar and al_recuperar set that
// flag. ritmo then picks the pause from the window's activity and whether the bus was empty, and
// esperar spends it in half-second steps.
constexpr auto MEDIO_SEGUNDO = 500ms;
constexpr std::int64_t ENTRE_REANIMACIONES_MS = 60'000;
constexpr std::int64_t INACTIVIDAD_LARGA_MS = 120'000;
constexpr std::uint64_t RITMO_ACTIVO_S = 2, RITMO_INACTIVO_S = 8, RITMO_DORMIDO_S = 30;

// A field of a signature: "|" separates fields, so it is escaped inside one.
std::string campo(std::string_view texto) {
  // Backslash and "|" are both escaped, so two different sets of fields never join into the same
  // signature: "a|b" becomes "a\|b", not a field break.
  std::string r;
  for (char ch : texto) {
    if (ch == '|' || ch == '\\') r.push_back('\\');
    r.push_back(ch);
  }
  return r;
}

// An absent version is written as "-". A present one is all digits, so the two cannot be confused.
std::string campo(const std::optional<std::uint64_t>& version) { return version ? std::to_string(*version) : "-"; }

// Failures differ by what the operator is told, not by the tool's detail,
// which carries process ids and times that change on every probe.
bool mismo_fallo(const EstadoAdb& a, const EstadoAdb& b) { return a.causa == b.causa && a.titulo == b.titulo; }

// The last word of the tool's version line ("1.0.41"), "?" without one.
std::string ultima_palabra(std::string_view texto) {
  // inicio moves to just past each whitespace code point, so it ends at the start of the last
  // word. For example, "Android Debug Bridge version 1.0.41" gives "1.0.41". The loop advances
  // only through siguiente_codigo.
  texto = recortar(texto);
  if (texto.empty()) return "?";
  std::size_t inicio = 0;
  for (std::size_t pos = 0; pos < texto.size();)
    if (es_espacio_unicode(siguiente_codigo(texto, pos))) inicio = pos;
  return std::string(texto.substr(inicio));
}

std::string linea_de_cable(std::string_view tipo, const Telefono& t) {
  return "cable." + std::string(tipo) + " serial=" + valor_de_bitacora(t.serial) +
         " estado=" + valor_de_bitacora(t.estado) + " situacion=" + t.situacion +
         " marca=" + valor_de_bitacora(t.fabricante + " " + t.modelo) +
         " android=" + valor_de_bitacora(t.version_android) + " configurado=" + si_no(t.ya_configurado) +
         " agente_suelto=" + si_no(t.agente_suelto) + " otro_admin=" + valor_de_bitacora(t.otro_administrador) +
         " duplicado=" + si_no(t.duplicado);
}

}  // namespace

// Leaves out problema, segundos_asi and bateria, so ticking seconds or battery changes never cause
// a report. Keeps que_hacer, so the switch to the _TARDE advice after 25 or 35 s does get
// reported.
std::string firma_de(const Telefono& t) {
  return campo(t.serial) + "|" + campo(t.estado) + "|" + campo(t.situacion) + "|" + campo(t.fabricante) + "|" +
         campo(t.modelo) + "|" + campo(t.version_android) + "|" + campo(t.que_hacer) + "|" + si_no(t.ya_configurado) +
         "|" + campo(t.version_agente) + "|" + campo(t.version_agente_incluida) + "|" +
         si_no(t.actualizacion_pendiente) + "|" + si_no(t.agente_suelto) + "|" + campo(t.otro_administrador) + "|" +
         si_no(t.duplicado);
}

void Vigilante::arrancar() {
  EstadoAdb estado = levantar_adb(c_);
  registrar_en_bitacora(estado.ok ? NivelDiario::info : NivelDiario::error,
                        "adb.arranque ok=" + si_no(estado.ok) + " version=" + ultima_palabra(estado.version) +
                            " causa=" + estado.causa + " detalle=" + valor_de_bitacora(estado.detalle));
  // Not kept as the last failure: the first probe reports its own.
  if (!estado.ok) e_.emitir(eventos::ADB_FALLO, registro_de(estado));
}

void Vigilante::ciclo() {
  // While an enrolment runs the watcher does not probe the bus at all; it only checks again every
  // half second.
  if (ALTA_EN_CURSO) {
    c_.esperas->dormir(MEDIO_SEGUNDO);
    return;
  }
  esperar(ritmo(revisar()));
}

bool Vigilante::revisar() {
  auto sondeo = sondear_telefonos(c_);
  if (!sondeo) {
    al_fallar(sondeo.error());
    // A failed probe counts as an empty bus, so a broken bridge in an inactive window can slow to
    // the 30 s pace.
    return true;
  }
  std::vector<Telefono> telefonos = std::move(*sondeo);
  if (ultimo_fallo_) al_recuperar();
  seguidos_ = 0;
  // Forgets the version last tried for phones no longer listed, so a phone that is plugged in
  // again gets a fresh update attempt.
  std::erase_if(intentos_, [&](const auto& par) {
    return std::ranges::find(telefonos, par.first, &Telefono::serial) == telefonos.end();
  });
  if (actualizar_agentes(telefonos))
    if (auto despues = sondear_telefonos(c_)) telefonos = std::move(*despues);
  informar(telefonos);
  return telefonos.empty();
}

void Vigilante::al_fallar(const EstadoAdb& fallo) {
  // The counter stops at its maximum instead of wrapping back to 0, which would stop the restarts.
  if (seguidos_ < UINT32_MAX) ++seguidos_;
  informar_siempre_ = true;
  // A failure with the same cause and title as the last one is neither logged nor sent again.
  // Clearing firmas_ makes every phone "apareció" in the next report.
  if (!ultimo_fallo_ || !mismo_fallo(*ultimo_fallo_, fallo)) {
    registrar_en_bitacora(NivelDiario::warn, "adb.fallo causa=" + fallo.causa +
                                                 " detalle=" + valor_de_bitacora(fallo.detalle) +
                                                 " seguidos=" + std::to_string(seguidos_));
    e_.emitir(eventos::ADB_FALLO, registro_de(fallo));
    ultimo_fallo_ = fallo;
    firmas_.clear();
  }
  const std::int64_t ahora = c_.esperas->monotono_ms();
  // The server is restarted from the second failure in a row onward, and at most once every 60 s.
  // With failures at 0, 2 and 4 s, it restarts at 2 s and not again until after 62 s.
  if (seguidos_ >= 2 && (!ultima_reanimacion_ || ahora - *ultima_reanimacion_ > ENTRE_REANIMACIONES_MS)) {
    ultima_reanimacion_ = ahora;
    registrar_en_bitacora(NivelDiario::info, "adb.revivir levantando el servidor de nuevo");
    (void)levantar_adb(c_);  // it logs a failed start itself
  }
}

void Vigilante::al_recuperar() {
  ultimo_fallo_.reset();
  e_.emitir(eventos::ADB_OK, registro(nullptr));
  registrar_en_bitacora(NivelDiario::info, "adb.recuperado");
  firmas_.clear();
  informar_siempre_ = true;
}

void Vigilante::informar(const std::vector<Telefono>& telefonos) {
  std::vector<Firma> firmas;
  for (const Telefono& t : telefonos) firmas.push_back({t.serial, firma_de(t)});
  // Signatures are compared as a vector, so the same phones in a different order also count as a
  // change.
  if (firmas == firmas_ && !informar_siempre_) return;
  // Every phone of the list gets a line, changed or not: the log then
  // shows the whole bus as it stood at each change.
  for (const Telefono& t : telefonos) {
    const bool conocido = std::ranges::find(firmas_, t.serial, &Firma::serial) != firmas_.end();
    registrar_en_bitacora(NivelDiario::info, linea_de_cable(conocido ? "cambio" : "apareció", t));
  }
  for (const Firma& vieja : firmas_)
    if (std::ranges::find(telefonos, vieja.serial, &Telefono::serial) == telefonos.end())
      registrar_en_bitacora(NivelDiario::info, "cable.se_fue serial=" + valor_de_bitacora(vieja.serial));
  e_.emitir(eventos::TELEFONOS_CAMBIARON, registro_de(telefonos));
  // Replaced only after the lines above, which compare against the previous signatures.
  firmas_ = std::move(firmas);
  informar_siempre_ = false;
}

std::uint64_t Vigilante::ritmo(bool vacio) {
  // An active window resets the inactivity start, so each inactive spell is timed from its own
  // beginning.
  if (VIGILANTE_ACTIVO) {
    inactivo_desde_.reset();
    return RITMO_ACTIVO_S;
  }
  const std::int64_t ahora = c_.esperas->monotono_ms();
  if (!inactivo_desde_) inactivo_desde_ = ahora;
  // The 30 s pace needs both an empty bus and more than 120 000 ms inactive. With a phone
  // connected it stays at 8 s however long the window is inactive.
  return vacio && ahora - *inactivo_desde_ > INACTIVIDAD_LARGA_MS ? RITMO_DORMIDO_S : RITMO_INACTIVO_S;
}

void Vigilante::esperar(std::uint64_t segundos) {
  // Whole seconds are counted in half-second sleeps.
  for (std::uint64_t medios = 1; medios <= 2 * segundos; ++medios) {
    c_.esperas->dormir(MEDIO_SEGUNDO);
    if (ALTA_EN_CURSO) return;
    if (VIGILANTE_ACTIVO && medios / 2 >= RITMO_ACTIVO_S) return;
  }
}

void vigilar_telefonos(const ContextoAdb& c, Entorno& e) {
  Vigilante vigilante(c, e);
  vigilante.arrancar();
  for (;;) vigilante.ciclo();
}

void iniciar_vigilante(Entorno& e) {
  // The thread holds e by reference and never ends, so the Entorno must outlive the program's run.
  std::thread([&e] { vigilar_telefonos(ContextoAdb{}, e); }).detach();
}
