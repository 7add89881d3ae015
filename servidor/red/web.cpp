/*
 * Serves the web page's static files from one folder. archivo_web resolves request path segments
 * inside the canonical folder, answers 404 for anything missing or outside it, and sets the
 * content type by file extension. POLITICA_DE_LA_PAGINA is a Content-Security-Policy value that
 * restricts most resources to the page's own origin.
 */
#include "web.hpp"

#include <filesystem>

#include "archivo.hpp"

namespace fs = std::filesystem;

const char* const POLITICA_DE_LA_PAGINA =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; font-src 'self'; object-src 'none'; base-uri 'self'; "
    "form-action 'none'; frame-ancestors 'none'; connect-src 'self'";

namespace {
std::string tipo_por_extension(const fs::path& ruta) {
  static const std::pair<const char*, const char*> TIPOS[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".map", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // The extension is lowercased, so "LOGO.PNG" is image/png. Anything unlisted is sent as
  // application/octet-stream.
  std::string extension = minusculas_ascii(ruta.extension().string());
  for (const auto& [ext, tipo] : TIPOS)
    if (extension == ext) return tipo;
  return "application/octet-stream";
}

Respuesta no_esta() {
  return Respuesta{.estado = 404, .cuerpo = "No encontrado.\n", .tipo = "text/plain; charset=utf-8"};
}
}  // namespace

Respuesta archivo_web(const std::string& carpeta, const std::vector<std::string>& segmentos) {
  std::error_code error;
  fs::path raiz = fs::canonical(carpeta, error);
  // A missing or unreadable folder gives the same 404 as a missing file.
  if (error) return no_esta();
  fs::path ruta = raiz;
  for (const auto& s : segmentos) ruta /= s;
  if (segmentos.empty()) ruta /= "index.html";
  // Segments were already refused when they hold "/", "\", "." or "..";
  // the canonical check also keeps symbolic links from leaving the folder.
  fs::path real = fs::canonical(ruta, error);
  // A folder is served by its own index page, as any web server does.
  if (!error && fs::is_directory(real, error)) real = fs::canonical(real / "index.html", error);
  if (error || !fs::is_regular_file(real, error)) return no_esta();
  // Comparison is by path components, so a sibling folder such as web2 next to web does not count
  // as inside it.
  auto [fin_raiz, fin_real] = std::mismatch(raiz.begin(), raiz.end(), real.begin(), real.end());
  if (fin_raiz != raiz.end()) return no_esta();
  auto contenido = leer_archivo_entero(real);
  if (!contenido) return no_esta();
  Respuesta r{.estado = 200, .cuerpo = std::move(*contenido), .tipo = tipo_por_extension(real)};
  // no-cache makes browsers revalidate before reusing a stored copy.
  r.cabeceras.emplace_back("Cache-Control", "no-cache");
  return r;
}
