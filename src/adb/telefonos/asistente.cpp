// The set-up assistant's poll: how far one phone's set-up has come, read
// with one shell line, and written to the cable log only when it changed.
#include <charconv>

#include "telefonos_adb.hpp"
#include "diario.hpp"

namespace {

constexpr std::uint64_t LIMITE_LOTE_S = 12;

// One run for five answers, separated by "@@".
constexpr std::string_view LOTE =
    "settings get secure user_setup_complete; echo @@; getprop sys.usb.state; echo @@; "
    "getprop persist.security.adbinstall; echo @@; getprop persist.security.adbinput; echo @@; "
    "dumpsys account 2>/dev/null | grep -c 'Account {'";

// SondasDelAsistente: serial → the last line written for it, so that a poll
// every few seconds does not repeat the same findings. Never cleared.
struct SondasDelAsistente {
  std::mutex m;
  std::map<std::string, std::string> lineas;
};

SondasDelAsistente& SONDAS_DEL_ASISTENTE() {
  static auto* sondas = new SondasDelAsistente;  // never destroyed: threads may outlive main
  return *sondas;
}

void anotar_sonda(const std::string& serial, const std::string& linea) {
  auto& sondas = SONDAS_DEL_ASISTENTE();
  std::lock_guard candado(sondas.m);
  auto& ultima = sondas.lineas[serial];
  if (ultima == linea) return;
  registrar_en_bitacora(linea);
  ultima = linea;
}

std::optional<bool> interruptor(std::string_view pieza) {
  if (pieza == "1") return true;
  if (pieza == "0") return false;
  return std::nullopt;
}

std::optional<std::uint32_t> leer_cuentas(std::string_view pieza) {
  if (pieza.starts_with('+')) pieza.remove_prefix(1);
  if (pieza.empty() || pieza.front() < '0' || pieza.front() > '9') return std::nullopt;
  std::uint32_t n = 0;
  auto [p, ec] = std::from_chars(pieza.data(), pieza.data() + pieza.size(), n);
  if (ec != std::errc{} || p != pieza.data() + pieza.size()) return std::nullopt;
  return n;
}

// What a run printed, also when it ended with another code: with no
// account on the phone `grep -c` prints 0 and exits 1, and the shell
// passes that on.
std::optional<std::string> lo_que_imprimio(ResultadoAdb r) {
  if (r) return std::move(r->salida);
  if (auto* codigo = std::get_if<ErrorAdbCodigo>(&r.error())) return std::move(codigo->salida.salida);
  return std::nullopt;
}

}  // namespace

registro registro_de(const EstadoAsistente& e) {
  auto o = [](const auto& v) { return v ? registro(*v) : registro(nullptr); };
  registro r;
  r["visible"] = e.visible;
  r["estado"] = e.estado;
  r["autorizado"] = e.autorizado;
  r["setupTerminado"] = o(e.setup_terminado);
  r["modoArchivos"] = o(e.modo_archivos);
  r["instalarViaUsb"] = o(e.instalar_via_usb);
  r["depuracionSeguridad"] = o(e.depuracion_seguridad);
  r["cuentas"] = o(e.cuentas);
  return r;
}

std::optional<PiezasDelLote> piezas_del_lote(std::string_view salida) {
  PiezasDelLote piezas;
  std::size_t cuantas = 0;
  while (cuantas < piezas.size()) {
    auto fin = salida.find("@@");
    piezas[cuantas++] = std::string(recortar(salida.substr(0, fin)));
    if (fin == std::string_view::npos) break;
    salida.remove_prefix(fin + 2);
  }
  if (cuantas < piezas.size()) return std::nullopt;
  // Pieces after the fifth are ignored: the fifth is what came before the next "@@".
  return piezas;
}

EstadoAsistente estado_del_lote(const PiezasDelLote& p) {
  return {true,
          "device",
          true,
          p[0] == "1",
          p[1].find("mtp") != std::string::npos,
          interruptor(p[2]),
          interruptor(p[3]),
          leer_cuentas(p[4])};
}

std::string linea_de_sonda(const std::string& serial, const PiezasDelLote& p) {
  // The pieces are the phone's words: one field each, whatever they hold.
  auto o_signo = [](const std::string& pieza) { return pieza.empty() ? std::string("?") : valor_de_bitacora(pieza); };
  return "asistente.sonda serial=" + serial + " setup=" + valor_de_bitacora(p[0]) +
         " mtp=" + (p[1].find("mtp") != std::string::npos ? "true" : "false") + " adbinstall=" + o_signo(p[2]) +
         " adbinput=" + o_signo(p[3]) + " cuentas=" + valor_de_bitacora(p[4]);
}

EstadoAsistente estado_asistente(const ContextoAdb& c, const std::string& serial) {
  // An enrolment owns the phone: the assistant is told nothing, at once.
  if (ALTA_EN_CURSO) return {};
  auto entrada = buscar_dispositivo(c, serial);
  if (!entrada) return {};
  EstadoAsistente visto{true, entrada->estado, false};
  // A serial the tool could take for an option is never passed to it.
  if (entrada->estado != "device" || !serial_valido(serial) || !responde_eco(c, serial)) return visto;
  visto.autorizado = true;
  auto salida = lo_que_imprimio(ejecutar_adb(c, {"-s", serial, "shell", std::string(LOTE)}, LIMITE_LOTE_S));
  auto piezas = salida ? piezas_del_lote(*salida) : std::nullopt;
  if (!piezas) return visto;
  anotar_sonda(serial, linea_de_sonda(serial, *piezas));
  return estado_del_lote(*piezas);
}
