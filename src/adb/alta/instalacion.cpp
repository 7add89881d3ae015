// Installing, removing and promoting the agent, and waiting for a phone
// that dropped off the cable.
#include <array>

#include "alta_adb.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t LIMITE_INSTALACION_S = 300;
constexpr std::uint64_t LIMITE_DESINSTALACION_S = 60;
constexpr std::uint64_t LIMITE_DUENO_S = 120;
constexpr std::uint64_t ESPERA_PARA_DESHACER_S = 30;
constexpr auto PAUSA_ENTRE_BUSQUEDAS = 800ms;
constexpr auto PAUSA_AL_VOLVER = 1200ms;

// What the client says when an install cannot have reached the package
// manager: it found no usable phone, or an old phone's push of the package
// failed (the package manager is then never asked).
constexpr std::array<std::string_view, 7> SIN_LLEGAR_A_INSTALAR = {
    "' not found",    "device offline", "no devices/emulators found", "device still connecting", "device unauthorized",
    "no permissions", "failed to copy"};

constexpr std::array<std::string_view, 4> FRASES_DE_CONFLICTO = {
    "install_failed_update_incompatible", "install_failed_version_downgrade", "signatures do not match",
    "install_failed_duplicate_permission"};

// The "Success" rule: anything else, a code-0 refusal included, is a failure
// whose description is what the tool printed.
std::expected<SalidaAdb, ErrorAdb> exigir_success(ResultadoAdb r) {
  if (!r) return std::unexpected(std::move(r.error()));
  if (!dice_success(r)) return std::unexpected(ErrorAdbCodigo{std::move(*r)});
  return std::move(*r);
}

ResultadoAdb instalar(const ContextoAdb& c, const std::string& serial, const std::filesystem::path& ruta,
                      bool con_permisos) {
  std::vector<std::string> argumentos = {"-s", serial, "install", "-t", "-r"};
  if (con_permisos) argumentos.push_back("-g");
  argumentos.push_back(utf8_de_ruta(ruta));
  return ejecutar_adb(c, argumentos, LIMITE_INSTALACION_S);
}

bool contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

}  // namespace

bool pide_instalar_sin_permisos(std::string_view descripcion) {
  const std::string texto = minusculas_ascii(descripcion);
  return contiene(texto, "unknown option") || (contiene(texto, "-g") && contiene(texto, "usage"));
}

std::expected<void, ErrorAdb> instalar_agente(const ContextoAdb& c, const std::string& serial,
                                              const std::filesystem::path& ruta) {
  ResultadoAdb r = instalar(c, serial, ruta, true);
  // Only a failed run is repeated: a code-0 run said what it had to say.
  if (!r && pide_instalar_sin_permisos(describir_error_adb(r.error()))) r = instalar(c, serial, ruta, false);
  auto hecho = exigir_success(std::move(r));
  if (!hecho) return std::unexpected(std::move(hecho.error()));
  return {};
}

bool desinstalar_agente(const ContextoAdb& c, const std::string& serial) {
  return dice_success(
      ejecutar_adb(c, {"-s", serial, "uninstall", std::string(PAQUETE_AGENTE)}, LIMITE_DESINSTALACION_S));
}

std::expected<std::string, ErrorAdb> hacer_dueno(const ContextoAdb& c, const std::string& serial) {
  auto hecho = exigir_success(
      ejecutar_adb(c, {"-s", serial, "shell", "dpm", "set-device-owner", std::string(RECEPTOR_DUENO)}, LIMITE_DUENO_S));
  if (!hecho) return std::unexpected(std::move(hecho.error()));
  return std::string(recortar(hecho->salida));
}

bool esperar_telefono(const ContextoAdb& c, const std::string& serial, std::uint64_t limite_s) {
  const std::int64_t inicio = c.esperas->monotono_ms();
  while (static_cast<std::uint64_t>((c.esperas->monotono_ms() - inicio) / 1000) < limite_s) {
    auto entrada = buscar_dispositivo(c, serial);
    if (entrada && entrada->estado == "device") {
      c.esperas->dormir(PAUSA_AL_VOLVER);
      return true;
    }
    c.esperas->dormir(PAUSA_ENTRE_BUSQUEDAS);
  }
  return false;
}

bool sigue_conectado(const ContextoAdb& c, const std::string& serial) {
  auto entrada = buscar_dispositivo(c, serial);
  return entrada && entrada->estado == "device";
}

Deshecho deshacer_instalacion(const ContextoAdb& c, const std::string& serial) {
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    if (!sigue_conectado(c, serial) && !esperar_telefono(c, serial, ESPERA_PARA_DESHACER_S))
      return Deshecho::sin_telefono;
    const EstadoAgente estado = estado_del_agente(c, serial);
    if (estado.clase == EstadoAgente::Nuestro) return Deshecho::es_nuestro;
    if (estado.clase == EstadoAgente::Limpio || desinstalar_agente(c, serial)) return Deshecho::limpio;
  }
  return Deshecho::quedo_instalada;
}

bool es_conflicto_de_version(std::string_view descripcion) {
  const std::string texto = minusculas_ascii(descripcion);
  for (std::string_view frase : FRASES_DE_CONFLICTO)
    if (contiene(texto, frase)) return true;
  return false;
}

TipoDeFallo tipo_de_fallo(const ErrorAdb& error) {
  const std::string descripcion = describir_error_adb(error);
  if (es_conexion_perdida(descripcion)) return TipoDeFallo::perdida;
  // An old phone's push install waits for a phone that left in the middle
  // ("- waiting for device -") and ends without "Success" once it is back.
  if (contiene(minusculas_ascii(descripcion), "waiting for device")) return TipoDeFallo::corte;
  return TipoDeFallo::otro;
}

bool pudo_instalarse(const ErrorAdb& error) {
  if (std::holds_alternative<ErrorAdbEjecucion>(error)) return false;
  const std::string texto = minusculas_ascii(describir_error_adb(error));
  return std::ranges::none_of(SIN_LLEGAR_A_INSTALAR, [&](std::string_view frase) { return contiene(texto, frase); });
}
