/*
 * Small file helpers used by the journal and the cable log. They split text into lines, read a
 * whole file, append bytes in binary mode, and replace a file by writing a sibling ".tmp" and
 * renaming it over the target. None of them says why it failed: callers see only an empty
 * optional, a false result, or nothing written.
 */
#include <fstream>

#include "archivo.hpp"
#include "diario.hpp"

// Lines end at '\n', and a '\r' just before it is dropped. A trailing '\n' adds no empty line, and
// a last piece with no '\n' keeps any '\r'. Example: "a\r\nb" gives "a" and "b". The views point
// into texto, so texto must outlive them.
std::vector<std::string_view> dividir_en_lineas(std::string_view texto) {
  std::vector<std::string_view> lineas;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string_view::npos) {
      lineas.push_back(texto.substr(inicio));
      break;
    }
    std::string_view linea = texto.substr(inicio, fin - inicio);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    lineas.push_back(linea);
    inicio = fin + 1;
  }
  return lineas;
}

std::optional<std::string> leer_entero(const std::filesystem::path& ruta) {
  auto texto = leer_archivo_entero(ruta);
  if (!texto) return std::nullopt;
  return std::move(*texto);
}

void anexar(const std::filesystem::path& ruta, std::string_view texto) {
  // The path as the system names it (wide on Windows), never narrowed.
  std::ofstream f(ruta, std::ios::binary | std::ios::app);
  // If the file cannot be opened, nothing is written and the caller is not told.
  if (!f) return;
  f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

// The old content is replaced only after the new content has been fully written to ruta + ".tmp".
// If the write or the rename fails, the sibling is removed and false is returned, and ruta keeps
// what it held.
bool reemplazar_archivo(const std::filesystem::path& ruta, std::string_view contenido) {
  std::filesystem::path temporal = ruta;
  temporal += ".tmp";
  std::error_code ec;
  bool hecho = plataforma::escribir_archivo_privado(temporal, contenido).has_value();
  if (hecho) std::filesystem::rename(temporal, ruta, ec);
  hecho = hecho && !ec;
  if (!hecho) std::filesystem::remove(temporal, ec);
  return hecho;
}
