// Runs the debug-bridge tool as a child process.
#include <algorithm>
#include <mutex>
#include <system_error>

#include "puente_adb.hpp"

namespace fs = std::filesystem;

namespace {

// Phones come only over the cable: the tool's network discovery stays off.
std::vector<std::pair<std::string, std::string>> entorno_adb() {
  // Both mDNS switches are set to "0", and the server port is added only when one is configured.
  std::vector<std::pair<std::string, std::string>> v = {{"ADB_MDNS", "0"}, {"ADB_MDNS_OPENSCREEN", "0"}};
  if (const auto& puerto = puerto_adb_configurado()) v.emplace_back("ANDROID_ADB_SERVER_PORT", *puerto);
  return v;
}

}  // namespace

// The bundled tool under the resources folder wins, but only when that folder is absolute and the
// file exists. An error from exists counts as absent and falls through to PATH.
std::optional<fs::path> ruta_de_adb(const ContextoAdb& c) {
  std::string nombre = plataforma::nombre_de_programa("adb");
  if (c.recursos.is_absolute()) {
    fs::path incluida = c.recursos / "adb" / nombre;
    std::error_code ec;
    if (fs::exists(incluida, ec)) return incluida;
  }
  return plataforma::buscar_en_path(nombre);
}

ResultadoAdb ejecutar_adb(const ContextoAdb& c, const std::vector<std::string>& argumentos, std::uint64_t limite_s) {
  auto programa = ruta_de_adb(c);
  // No tool found anywhere is an execution error whose text is the program name and the system's
  // "no such file" message.
  if (!programa)
    return std::unexpected(ErrorAdbEjecucion{plataforma::nombre_de_programa("adb") + ": " +
                                             std::make_error_code(std::errc::no_such_file_or_directory).message()});

  plataforma::PedidoDeEjecucion pedido{*programa, argumentos, entorno_adb(), limite_s, TOPE_SALIDA_ADB};
  // Each stream is capped at TOPE_SALIDA_ADB, and the caller's clock paces the waits.
  auto fin = plataforma::ejecutar_capturando(pedido, *c.reloj);
  if (!fin) return std::unexpected(ErrorAdbEjecucion{fin.error()});
  // A time-out is reported before any exit code, since the child was cut short.
  if (fin->tiempo_agotado) return std::unexpected(ErrorAdbTiempo{limite_s});
  // Invalid UTF-8 in either stream is replaced, so the texts are valid even when the tool's bytes
  // are not.
  SalidaAdb s{utf8_con_reemplazo(fin->salida), utf8_con_reemplazo(fin->errores), fin->codigo};
  // A nonzero exit still carries both streams inside the error, for callers that read the tool's
  // message.
  if (s.codigo != 0) return std::unexpected(ErrorAdbCodigo{std::move(s)});
  return s;
}

// Null, empty after trimming, or any non-digit gives nullopt, so " 5037 " is kept as "5037" but
// "50a7" is dropped.
std::optional<std::string> leer_puerto_adb(const char* valor) {
  if (!valor) return std::nullopt;
  std::string_view texto = recortar(valor);
  if (texto.empty() || !std::ranges::all_of(texto, [](char ch) { return ch >= '0' && ch <= '9'; })) return std::nullopt;
  // No range is checked: the tool itself names a port it cannot use.
  return std::string(texto);
}

const std::optional<std::string>& puerto_adb_configurado() {
  // Read once, on the first call; later changes to the environment are not seen.
  static const std::optional<std::string> puerto = leer_puerto_adb(std::getenv("MORVASTA_PUERTO_ADB"));
  return puerto;
}
