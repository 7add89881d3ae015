// Checks before and after an enrolment: the factory-unlock switch, the
// battery, and the agent's exemption from Android's battery optimisation.
#include "alta_adb.hpp"
#include "diario.hpp"

namespace {

constexpr std::uint64_t LIMITE_S = 12;

}  // namespace

bool oem_desbloqueado(const ContextoAdb& c, const std::string& serial) {
  auto r = ejecutar_adb(c, {"-s", serial, "shell", "settings", "get", "global", "oem_unlock_allowed"}, LIMITE_S);
  return r && recortar(r->salida) == "1";
}

registro registro_de(const RevisionPrevia& revision) {
  registro r;
  r["oemDesbloqueado"] = revision.oem_desbloqueado;
  r["bateria"] = revision.bateria ? registro(*revision.bateria) : registro(nullptr);
  return r;
}

RevisionPrevia revisar_antes_del_alta(const ContextoAdb& c, const std::string& serial) {
  // A serial the tool could take for an option is never passed to it.
  if (!serial_valido(serial)) return {};
  RevisionPrevia revision;
  revision.oem_desbloqueado = oem_desbloqueado(c, serial);
  revision.bateria = nivel_de_bateria(c, serial);
  return revision;
}

bool exento_en_la_lista(std::string_view listado) {
  for (std::string_view linea : dividir_en_lineas(listado)) {
    linea = recortar(linea);
    if (!linea.starts_with("user,")) continue;
    linea.remove_prefix(5);
    if (linea.substr(0, linea.find(',')) == PAQUETE_AGENTE) return true;
  }
  return false;
}

bool eximir_de_ahorro(const ContextoAdb& c, const std::string& serial) {
  // What the adding run prints differs between Android versions; the
  // listing after it is what counts.
  (void)ejecutar_adb(
      c, {"-s", serial, "shell", "dumpsys", "deviceidle", "whitelist", "+" + std::string(PAQUETE_AGENTE)}, LIMITE_S);
  auto r = ejecutar_adb(c, {"-s", serial, "shell", "dumpsys", "deviceidle", "whitelist"}, LIMITE_S);
  return r && exento_en_la_lista(salida_unida(*r));
}

Resultado<bool> reintentar_exencion_de_ahorro(const ContextoAdb& c, const std::string& serial) {
  auto entrada = buscar_dispositivo(c, serial);
  if (!entrada || entrada->estado != "device" || !serial_valido(serial))
    return fallo("El teléfono ya no está conectado. Volvé a enchufar el cable y probá de nuevo.");
  bool exento = eximir_de_ahorro(c, serial);
  registrar_en_bitacora(std::string("ahorro_energia.reintento exento=") + (exento ? "true" : "false"));
  return exento;
}
