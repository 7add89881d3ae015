/*
 * Serves the log commands: reading the last lines of the cable log, returning its path as UTF-8
 * text, and showing its folder through the platform. The path and folder commands fail with
 * SIN_CARPETA when the log folder cannot be made. Reading never fails; it answers with an empty
 * text instead.
 */
#include "diario.hpp"

namespace {

const char* const SIN_CARPETA = "No se pudo ubicar la carpeta de diagnóstico.";

}  // namespace

std::string ultimas_lineas(const std::optional<std::filesystem::path>& archivo, std::uint64_t lineas) {
  // A missing path, a zero count or an unreadable file all give an empty text, never an error.
  if (!archivo || lineas == 0) return "";
  auto bytes = leer_entero(*archivo);
  if (!bytes) return "";
  // A torn or foreign byte must not hide the whole log from the reader.
  std::string texto = utf8_con_reemplazo(*bytes);
  auto todas = dividir_en_lineas(texto);
  // Example: "a\r\nb\r\nc\r\n" asked for 2 splits into a, b, c, sets desde to 1 and gives "b\nc".
  // Asking for more lines than exist starts at 0. Lines are joined by '\n', with none after the
  // last.
  std::size_t desde = todas.size() > lineas ? todas.size() - lineas : 0;
  std::string salida;
  for (std::size_t i = desde; i < todas.size(); ++i) {
    if (i > desde) salida.push_back('\n');
    salida.append(todas[i]);
  }
  return salida;
}

Resultado<registro> cuerpo_leer_bitacora(Entorno&, const ArgsLeerBitacora& args) {
  return registro(ultimas_lineas(archivo_de_bitacora(), args.lineas));
}

Resultado<registro> cuerpo_ruta_bitacora(Entorno&, const SinArgumentos&) {
  auto archivo = archivo_de_bitacora();
  if (!archivo) return fallo(SIN_CARPETA);
  return registro(utf8_de_ruta(*archivo));
}

Resultado<registro> cuerpo_abrir_bitacora(Entorno&, const SinArgumentos&) {
  auto archivo = archivo_de_bitacora();
  if (!archivo) return fallo(SIN_CARPETA);
  if (auto abierto = plataforma::mostrar_en_carpeta(*archivo); !abierto)
    return fallo("No se pudo abrir la carpeta: " + abierto.error());
  // Success carries a null value; the only result is the folder being shown.
  return registro(nullptr);
}
