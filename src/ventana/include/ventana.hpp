// ventana: our small web-view layer. One frameless window showing the
// embedded interface from a fixed secure origin (ORIGEN), the page
// security policy, command calls by name with exactly one JSON reply,
// events to the page, and four window operations. Linux: GTK 3 and
// WebKitGTK 4.1; Windows: WebView2, found through Microsoft's loader at
// run time. Only this module calls GTK or WebView2.
// Threads: construir and correr on the main thread; Entorno::emitir and
// Llamada::responder from any thread (they are carried to the main loop).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comun.hpp"

namespace ventana {

// The page's origin; the only one that may call the host. WebView2 hands
// requests to the host only for http(s) addresses, so on Windows the page
// lives at an https address that no network could answer (".invalid" is
// reserved and never resolves).
#ifdef _WIN32
inline constexpr std::string_view ORIGEN = "https://app.morvasta.invalid";
#else
inline constexpr std::string_view ORIGEN = "morvasta://app";
#endif

// The language of the engine's own parts: its menus and dialogs, the date
// fields, navigator.languages.
inline constexpr std::string_view IDIOMA = "es";

// One embedded file: its path ("/index.html"), content type, and where its
// Brotli data sits in the blob. Identical files share one range.
struct Activo {
  std::string_view ruta;
  std::string_view tipo;
  std::size_t inicio;
  std::size_t largo;
  std::size_t largo_original;
};

// The read-only table of embedded files, sorted by path.
class TablaDeActivos {
 public:
  TablaDeActivos(std::span<const Activo> entradas, std::span<const std::uint8_t> datos)
      : entradas_(entradas), datos_(datos) {}
  // Exact match; nullptr when absent.
  const Activo* buscar(std::string_view ruta) const;
  // The file's bytes; fails when the stored data does not decode.
  Resultado<std::string> contenido(const Activo& activo) const;
  std::span<const Activo> entradas() const { return entradas_; }

 private:
  std::span<const Activo> entradas_;
  std::span<const std::uint8_t> datos_;
};

// Content type by file extension. Here, whole, because the asset generator
// bakes it into the table it writes at build time.
constexpr std::string_view tipo_por_extension(std::string_view ruta) {
  struct Tipo {
    std::string_view extension, tipo;
  };
  constexpr Tipo TIPOS[] = {
      {".html", "text/html"},    {".js", "text/javascript"}, {".css", "text/css"},    {".woff2", "font/woff2"},
      {".svg", "image/svg+xml"}, {".png", "image/png"},      {".webp", "image/webp"}, {".json", "application/json"},
      {".txt", "text/plain"},    {".ico", "image/x-icon"},
  };
  for (const Tipo& t : TIPOS)
    if (ruta.ends_with(t.extension)) return t.tipo;
  return "application/octet-stream";
}

struct AjustesDeVentana {
  std::string etiqueta = "main";
  std::string titulo = "Morvasta";
  std::string url = "index.html";
  int ancho = 1100, alto = 720;
  int ancho_minimo = 900, alto_minimo = 600;
  bool centrada = true;
  bool redimensionable = true;
};

// Everything the window needs, compiled in.
struct Contexto {
  std::string producto;
  std::string version;
  std::string identificador;
  AjustesDeVentana ventana;
  std::string politica_de_seguridad;
  TablaDeActivos activos;
  std::span<const std::uint8_t> icono_rgba;  // 32 x 32, RGBA
  bool herramientas_desarrollo = false;
};

struct Ganchos {
  // The command handler: false when the name is unknown (the layer then
  // answers the refusal itself). It must answer through the Llamada.
  std::function<bool(Entorno&, Llamada)> manejar;
  // Runs once on the main thread after the window exists.
  std::function<void(Entorno&)> al_estar_lista;
  // Text of the refusal of an unknown command.
  std::function<std::string(std::string_view)> rechazo;
};

struct Opciones {
  std::filesystem::path carpeta_datos;  // website data (local storage)
  bool automatizacion = false;          // let WebKitWebDriver drive the window
  // Test builds: a file that gets one line when the page first shows a
  // form field (benchmarks time start-up by it); ignored in a release.
  std::string aviso_de_pintado;
  // Test builds: a folder that gets each print as a PDF, through the
  // engine's print dialog accepted at once, and a script of the test's that
  // drives the page from inside (WebKitGTK); ignored in a release.
  std::filesystem::path impresiones;
  std::string guion_de_prueba;
};

class Aplicacion {
 public:
  virtual ~Aplicacion() = default;
  // Runs the event loop until the window closes; returns the exit code.
  virtual int correr() = 0;
  virtual Entorno& entorno() = 0;
};

// Opens the display and prepares the window. Fails with the toolkit's
// reason (no display, web view cannot start).
Resultado<std::unique_ptr<Aplicacion>> construir(Contexto contexto, Ganchos ganchos, Opciones opciones);

// Shows a modal error box without owner window, caption "Morvasta", an
// error icon and one OK button; returns when it is closed. Works when no
// window could be built; does nothing when no display can be opened (the
// caller has written to stderr already). Main thread.
void mostrar_error(std::string_view texto);

// The operations the page may ask of its window; anything else is refused.
inline constexpr std::string_view OPERACIONES_DE_VENTANA[] = {"minimizar", "alternarMaximizado", "cerrar", "arrastrar"};

}  // namespace ventana
