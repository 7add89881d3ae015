// The agent's enrolment broadcast: sending it, reading its result, and the
// query whether the phone is registered.
#include <charconv>

#include "alta_adb.hpp"
#include "diario.hpp"

namespace {

// Passed to ejecutar_adb as the time limit for every enrolment broadcast, including the
// registration query.
constexpr std::uint64_t LIMITE_DIFUSION_S = 60;
// Longest rejection reason, in characters, that leer_motivo_de_rechazo will return.
constexpr std::size_t MAXIMO_MOTIVO = 64;

// An optional "-" and the digits right after `marca`, as a signed 32-bit
// number; nothing when `marca` is absent, no digit follows or it overflows.
std::optional<std::int32_t> numero_tras(std::string_view texto, std::string_view marca) {
  auto donde = texto.find(marca);
  if (donde == std::string_view::npos) return std::nullopt;
  std::string_view resto = texto.substr(donde + marca.size());
  // The parse starts after an optional minus sign, and digitos remembers where the digits begin,
  // so a lone "-" or a marker with no digit after it is rejected at the check below.
  std::size_t fin = resto.starts_with('-') ? 1 : 0;
  const std::size_t digitos = fin;
  while (fin < resto.size() && resto[fin] >= '0' && resto[fin] <= '9') ++fin;
  if (fin == digitos) return std::nullopt;
  std::int32_t n = 0;
  // For "result=-1", fin ends at 2 and from_chars reads -1; a value too large for 32 bits makes
  // from_chars report an error, which returns nothing.
  auto [p, ec] = std::from_chars(resto.data(), resto.data() + fin, n);
  if (ec != std::errc{} || p != resto.data() + fin) return std::nullopt;
  return n;
}

bool es_letra_de_motivo(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

}  // namespace

ResultadoAdb enviar_broadcast_alta(const ContextoAdb& c, const std::string& serial,
                                   const std::array<std::string, 3>& extras) {
  std::vector<std::string> argumentos = {"-s", serial, "shell", "am", "broadcast", "-a", std::string(ACCION_ALTA), "-n",
                                         std::string(RECEPTOR_ALTA),
                                         // A freshly installed agent has never run: Android
                                         // delivers nothing to stopped packages by default.
                                         "--include-stopped-packages"};
  // Extras go after the fixed arguments, so the registration query's {"--ez", "consulta", "true"}
  // adds a boolean extra named consulta.
  argumentos.insert(argumentos.end(), extras.begin(), extras.end());
  return ejecutar_adb(c, argumentos, LIMITE_DIFUSION_S);
}

std::optional<std::int32_t> leer_resultado_broadcast(std::string_view texto) {
  // The full "Broadcast completed: result=" marker is tried first; a bare "result=" anywhere in
  // the output is used only when that marker is absent.
  if (auto n = numero_tras(texto, "Broadcast completed: result=")) return n;
  return numero_tras(texto, "result=");
}

std::optional<std::string> leer_motivo_de_rechazo(std::string_view texto) {
  constexpr std::string_view MARCA = "data=\"";
  constexpr std::string_view PREFIJO = "rechazado:";
  auto donde = texto.find(MARCA);
  if (donde == std::string_view::npos) return std::nullopt;
  std::string_view resto = texto.substr(donde + MARCA.size());
  // The reason runs from data=" up to the next quote; text without a closing quote yields nothing.
  auto cierre = resto.find('"');
  if (cierre == std::string_view::npos) return std::nullopt;
  std::string_view datos = resto.substr(0, cierre);
  if (!datos.starts_with(PREFIJO)) return std::nullopt;
  std::string_view motivo = datos.substr(PREFIJO.size());
  // The reason is accepted only if it is 1 to 64 characters of ASCII letters, digits or
  // underscores, so data="rechazado:clave_vencida" gives "clave_vencida".
  if (motivo.empty() || motivo.size() > MAXIMO_MOTIVO) return std::nullopt;
  for (char ch : motivo)
    if (!es_letra_de_motivo(ch)) return std::nullopt;
  return std::string(motivo);
}

registro registro_de(const ConsultaAlta& consulta) {
  registro r;
  r["estado"] = consulta.estado;
  // The motivo key is written only when a reason was parsed.
  if (consulta.motivo) r["motivo"] = *consulta.motivo;
  return r;
}

std::expected<ConsultaAlta, ErrorAdb> consultar_alta_en_agente(const ContextoAdb& c, const std::string& serial) {
  auto r = enviar_broadcast_alta(c, serial, {"--ez", "consulta", "true"});
  // A failed adb run is passed on as an error rather than being reported as "sin-agente".
  if (!r) return std::unexpected(std::move(r.error()));
  const std::string unida = salida_unida(*r);
  auto codigo = leer_resultado_broadcast(unida);
  // Result 2 maps to "registrado" and result 4 to "sin-registro" with any reason found; any other
  // code, or none parsed, maps to "sin-agente".
  if (codigo == 2) return ConsultaAlta{"registrado", std::nullopt};
  if (codigo == 4) return ConsultaAlta{"sin-registro", leer_motivo_de_rechazo(unida)};
  return ConsultaAlta{"sin-agente", std::nullopt};
}

Resultado<ConsultaAlta> consultar_alta(const ContextoAdb& c, const std::string& serial) {
  // The serial is checked before anything is sent over adb.
  if (!serial_valido(serial)) return fallo("Este teléfono informa un número de serie que no podemos usar.");
  auto consulta = consultar_alta_en_agente(c, serial);
  if (consulta) {
    registrar_en_bitacora(NivelDiario::info, "alta.consulta serial=" + serial + " resultado=" + consulta->estado +
                                                 (consulta->motivo ? " rechazo=" + *consulta->motivo : ""));
    return *consulta;
  }
  // One description of the adb error feeds both the warning log and the choice between the two
  // user messages.
  const std::string descripcion = describir_error_adb(consulta.error());
  registrar_en_bitacora(NivelDiario::warn,
                        "alta.consulta serial=" + serial + " error=" + valor_de_bitacora(descripcion));
  if (es_conexion_perdida(descripcion))
    return fallo("El teléfono ya no está conectado. Volvé a enchufar el cable y probá de nuevo.");
  return fallo("No pudimos preguntarle al teléfono. Desconectá y volvé a conectar el cable, y probá de nuevo.");
}

// The progress event carries the serial, stage, text and attempt number, and is emitted under
// ALTA_PROGRESO.
void emitir_alta_progreso(Entorno& e, const std::string& serial, std::string_view etapa, std::string_view texto,
                          std::uint32_t intento) {
  registro progreso;
  progreso["serial"] = serial;
  progreso["etapa"] = etapa;
  progreso["texto"] = texto;
  progreso["intento"] = intento;
  e.emitir(eventos::ALTA_PROGRESO, progreso);
}
