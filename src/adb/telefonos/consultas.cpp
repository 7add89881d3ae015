// The small questions asked of one phone, one run each.
#include "telefonos_adb.hpp"
#include "diario.hpp"

namespace {

// stdout of `adb -s S shell …` when the run ended with code 0.
std::optional<std::string> en_el_telefono(const ContextoAdb& c, const std::string& serial,
                                          std::vector<std::string> orden, std::uint64_t limite_s) {
  std::vector<std::string> argumentos = {"-s", serial, "shell"};
  // `orden` is taken by value, so its words are moved after "-s serial shell" instead of copied;
  // each word becomes one argument of the run.
  argumentos.insert(argumentos.end(), std::make_move_iterator(orden.begin()), std::make_move_iterator(orden.end()));
  auto r = ejecutar_adb(c, argumentos, limite_s);
  // Every failure ejecutar_adb reports becomes nothing here, and its reason is not passed on.
  if (!r) return std::nullopt;
  return std::move(r->salida);
}

}  // namespace

std::optional<EntradaDispositivo> buscar_dispositivo(const ContextoAdb& c, const std::string& serial) {
  // The plain listing rather than `devices -l`, with a 12 s limit; a failed run gives nothing, not
  // an empty search.
  auto r = ejecutar_adb(c, {"devices"}, 12);
  if (!r) return std::nullopt;
  // The first entry whose serial matches exactly wins; a serial that is only a prefix, such as
  // "R58N" for "R58N123ABC", finds nothing.
  for (auto& e : leer_dispositivos(r->salida))
    if (e.serial == serial) return std::move(e);
  return std::nullopt;
}

bool responde_eco(const ContextoAdb& c, const std::string& serial) {
  auto salida = en_el_telefono(c, serial, {"echo", "ok"}, 12);
  // The output only has to contain "ok" somewhere, so a trailing newline or "\r" does not matter;
  // a failed run gives false.
  return salida && salida->find("ok") != std::string::npos;
}

std::string valor_de_propiedad(std::string_view texto) {
  texto = recortar(texto);
  // A value of 300 bytes after trimming reads as "", the same as a missing property.
  return texto.size() > TOPE_DE_PROPIEDAD ? "" : std::string(texto);
}

std::string leer_propiedad(const ContextoAdb& c, const std::string& serial, const std::string& nombre) {
  auto salida = en_el_telefono(c, serial, {"getprop", nombre}, 12);
  return salida ? valor_de_propiedad(*salida) : "";
}

std::string leer_modelo_comercial(const ContextoAdb& c, const std::string& serial) {
  // One shell line: the phone prints the three in this order of preference.
  auto salida = en_el_telefono(
      c, serial, {"getprop ro.product.marketname; getprop ro.product.vendor.marketname; getprop ro.product.model"}, 12);
  if (!salida) return "";
  for (std::string_view linea : dividir_en_lineas(*salida))
    if (!recortar(linea).empty()) return valor_de_propiedad(linea);
  return "";
}

EstadoAgente estado_del_agente(const ContextoAdb& c, const std::string& serial) {
  auto paquetes = en_el_telefono(c, serial, {"pm", "list", "packages", std::string(PAQUETE_AGENTE)}, 12);
  // A failed package listing counts as not installed.
  bool instalado = paquetes && lista_al_agente(*paquetes);
  // Both runs are always made, even when the first one failed.
  auto volcado = en_el_telefono(c, serial, {"dumpsys", "device_policy"}, 60);
  // Without the owner dump, an installed agent still reads as Suelto, and one not seen installed
  // reads as Desconocido.
  if (!volcado) return {instalado ? EstadoAgente::Suelto : EstadoAgente::Desconocido, ""};
  return leer_estado_del_agente(*volcado, instalado);
}

std::optional<std::uint64_t> version_instalada_del_agente(const ContextoAdb& c, const std::string& serial) {
  auto volcado = en_el_telefono(c, serial, {"dumpsys", "package", std::string(PAQUETE_AGENTE)}, 60);
  if (!volcado) return std::nullopt;
  return leer_version_code(*volcado);
}

std::optional<std::uint8_t> nivel_de_bateria(const ContextoAdb& c, const std::string& serial) {
  auto volcado = en_el_telefono(c, serial, {"dumpsys", "battery"}, 12);
  if (!volcado) return std::nullopt;
  // A missing level line or a level outside 0-255 gives nothing.
  return leer_nivel_de_bateria(*volcado);
}
