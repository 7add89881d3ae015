// plataforma: operating-system facilities by purpose. One implementation per
// system: linux/ here, windows/ behind _WIN32. Any thread unless noted.
// Nothing here keeps state between calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resultado.hpp"

namespace plataforma {

// Names the per-user configuration and log folders.
inline constexpr std::string_view ID_APLICACION = "work.brenik.morvasta";

// Per-user roaming configuration folder of the program (on Linux
// $XDG_CONFIG_HOME/work.brenik.morvasta, else ~/.config/...), created with
// its parents. Fails with a text and creates nothing when no home is known.
[[nodiscard]] Resultado<std::filesystem::path> carpeta_configuracion();

// Per-user local data folder of the program (on Linux
// $XDG_DATA_HOME/work.brenik.morvasta, else ~/.local/share/...), created.
[[nodiscard]] Resultado<std::filesystem::path> carpeta_local();

// The running executable's path; empty when it cannot be found.
std::filesystem::path ruta_ejecutable();

// Resources shipped beside the program: the folder "recursos" next to the
// executable. Never the current folder.
std::filesystem::path carpeta_recursos();

// Fills `destino` from the system's random source. Fails only when the
// system refuses, which callers treat as fatal for what they were making.
[[nodiscard]] Resultado<void> bytes_aleatorios(std::span<std::byte> destino);

// Shows a modal error box without owner window, caption "Morvasta", an
// error icon and one OK button; returns when it is closed. Does nothing
// when no display can be opened (the caller has written to stderr already).
void mostrar_error(std::string_view texto);

// Starts `programa` (a full path, or a name looked up on PATH) with these
// arguments, each passed as one argument and never through a shell. The
// child inherits only its three standard streams, all on the null device,
// and is reaped when it ends. Does not wait for it.
[[nodiscard]] Resultado<void> lanzar_programa(const std::string& programa,
                                              const std::vector<std::string>& argumentos);

// Shows `archivo` in the system's file manager and does not wait for it
// (Linux: its folder through xdg-open; Windows: explorer, by its full path,
// with the file selected). Fails with the system's description of the
// error when the program cannot be started.
[[nodiscard]] Resultado<void> mostrar_en_carpeta(const std::filesystem::path& archivo);

// The system's own description of itself (Linux: kernel name and release,
// as `uname -sr`; Windows: the line of `ver`); nullopt when it cannot be
// had. May start a child process and wait for it.
std::optional<std::string> descripcion_del_sistema();

// The web-view engine's version, e.g. "2.44.2"; nullopt when unknown.
std::optional<std::string> version_del_webview();

// Words that name this build's system, engine and processor in texts.
#ifdef _WIN32
inline constexpr std::string_view NOMBRE_DEL_SISTEMA = "windows";
inline constexpr std::string_view MOTOR_WEBVIEW = "WebView2";
#else
inline constexpr std::string_view NOMBRE_DEL_SISTEMA = "linux";
inline constexpr std::string_view MOTOR_WEBVIEW = "WebKitGTK";
#endif
#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::string_view ARQUITECTURA = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view ARQUITECTURA = "aarch64";
#else
inline constexpr std::string_view ARQUITECTURA = "desconocida";
#endif

// Writes `contenido` to `temporal` (a sibling), flushes it to the disk and
// moves it over `destino`, so a crash leaves the old file or the new one,
// never half of one. Fails with a text; `destino` is then unchanged.
[[nodiscard]] Resultado<void> reemplazar_archivo(const std::filesystem::path& destino,
                                                 std::string_view contenido,
                                                 const std::filesystem::path& temporal);

// An exclusive lock on the file `ruta` (created when missing), shared with
// every process that locks the same file, held until destroyed. Waits for
// it. When the file cannot be opened or locked it holds nothing and
// tomado() is false; callers then go on with their process-local lock only.
class CerrojoDeArchivo {
 public:
  explicit CerrojoDeArchivo(const std::filesystem::path& ruta);
  ~CerrojoDeArchivo();
  CerrojoDeArchivo(const CerrojoDeArchivo&) = delete;
  CerrojoDeArchivo& operator=(const CerrojoDeArchivo&) = delete;
  bool tomado() const { return manija_ != -1; }

 private:
  std::intptr_t manija_ = -1;
};

}  // namespace plataforma

namespace plataforma {

// Runs `trabajo` on a new thread with a stack of `pila` bytes and waits for
// it. Fails only when the thread cannot be started.
[[nodiscard]] Resultado<void> correr_en_hilo(std::size_t pila, void (*trabajo)(void*), void* datos);

}  // namespace plataforma
