/*
 * Writes the cable log. Each line is cut to TOPE_DE_LINEA_DE_BITACORA bytes, mirrored into the
 * journal, then stamped with UTC time, squeezed of whitespace runs and appended under a
 * process-wide mutex. Once the file passes TOPE_DE_ARCHIVO, it is renamed to ".1" before the
 * append, so one older generation is kept. The log path is resolved once per process.
 */
#include <chrono>
#include <cstdio>

#include "diario.hpp"

namespace fs = std::filesystem;

namespace {

// Serialises the size check, the move and the append within the process.
std::mutex CANDADO_BITACORA;

constexpr std::string_view ARCHIVO = "morvasta-cable.log";

// The text cut to TOPE_DE_LINEA_DE_BITACORA bytes, on a character's edge.
std::string acotar(std::string_view texto) {
  constexpr std::string_view PUNTOS = "…";
  if (texto.size() <= TOPE_DE_LINEA_DE_BITACORA) return std::string(texto);
  // PUNTOS is three bytes in UTF-8, so the kept text plus PUNTOS stays within the cap. Stepping
  // back over 10xxxxxx continuation bytes lands corte on a lead byte. For example, a two-byte "ñ"
  // split at corte is dropped whole.
  std::size_t corte = TOPE_DE_LINEA_DE_BITACORA - PUNTOS.size();
  while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) --corte;
  return std::string(texto.substr(0, corte)) + std::string(PUNTOS);
}

}  // namespace

std::string marca_de_tiempo(std::int64_t ms_unix) {
  using namespace std::chrono;
  // Negative times clamp to zero and milliseconds are truncated, so -5000, 0 and 999 all print the
  // Unix epoch's first second.
  sys_seconds instante{seconds{std::max<std::int64_t>(0, ms_unix) / 1000}};
  auto dia = floor<days>(instante);
  year_month_day fecha{dia};
  hh_mm_ss hora{instante - dia};
  char texto[40];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u %02d:%02d:%02dZ", static_cast<int>(fecha.year()),
                static_cast<unsigned>(fecha.month()), static_cast<unsigned>(fecha.day()),
                static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
                static_cast<int>(hora.seconds().count()));
  return texto;
}

std::string marca_de_tiempo() { return marca_de_tiempo(ahora_ms()); }

std::string sanear_texto(std::string_view texto) {
  std::string salida;
  bool espacio_pendiente = false;
  std::size_t pos = 0;
  while (pos < texto.size()) {
    char32_t c = siguiente_codigo(texto, pos);
    if (es_espacio_unicode(c)) {
      // A pending space is set only once something has been written, so leading whitespace
      // vanishes, and a trailing run is never flushed. Example: "  a \t b\n" gives "a b".
      espacio_pendiente = !salida.empty();
      continue;
    }
    if (espacio_pendiente) salida.push_back(' ');
    espacio_pendiente = false;
    agregar_utf8(salida, c);
  }
  return salida;
}

std::optional<fs::path> archivo_de_bitacora() {
  // Resolved once: a folder that could not be made is not tried again.
  static const auto* archivo = new std::optional<fs::path>([]() -> std::optional<fs::path> {
    auto carpeta = carpeta_diario();
    if (!carpeta) return std::nullopt;
    return *carpeta / ARCHIVO;
  }());
  return *archivo;
}

void escribir_en_bitacora(const fs::path& archivo, std::string_view texto) {
  // The line is built before the mutex is taken, so the lock covers only the size check, the move
  // and the append.
  std::string linea = marca_de_tiempo() + "  " + sanear_texto(texto) + "\n";
  std::lock_guard candado(CANDADO_BITACORA);
  std::error_code ec;
  auto tamano = fs::file_size(archivo, ec);
  // A missing file sets ec and skips the move. If the rename fails, the line is still appended to
  // the oversized file.
  if (!ec && tamano > TOPE_DE_ARCHIVO) {
    fs::path anterior = archivo;
    anterior += ".1";
    fs::rename(archivo, anterior, ec);
  }
  anexar(archivo, linea);
}

void registrar_en_bitacora(NivelDiario nivel, std::string_view texto) {
  try {
    const std::string acotado = acotar(texto);
    // The cut happens before both sinks, so the journal and the file receive the same bounded
    // text.
    reenviar_al_diario(nivel, acotado);
    if (auto archivo = archivo_de_bitacora()) escribir_en_bitacora(*archivo, acotado);
  } catch (...) {
    // Out of memory at worst; the line is lost, the caller goes on.
  }
}

void registrar_en_bitacora(std::string_view texto) { registrar_en_bitacora(NivelDiario::info, texto); }
