// plataforma: operating-system facilities by purpose. One implementation per
// system: linux/ here, windows/ behind _WIN32. Any thread unless noted.
// Nothing here keeps state between calls.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reloj.hpp"
#include "resultado.hpp"

namespace plataforma {

// Names the per-user configuration and log folders.
inline constexpr std::string_view ID_APLICACION = "work.brenik.morvasta";

// Per-user roaming configuration folder of the program (on Linux
// $XDG_CONFIG_HOME/work.brenik.morvasta, else ~/.config/...), neither
// created nor checked: its user creates it. Fails with a text when no home
// is known.
[[nodiscard]] Resultado<std::filesystem::path> ruta_de_carpeta_configuracion();

// Per-user local data folder of the program (on Linux
// $XDG_DATA_HOME/work.brenik.morvasta, else ~/.local/share/...), created
// with its parents. Fails with a text (the system's error text included
// when it cannot be created).
[[nodiscard]] Resultado<std::filesystem::path> carpeta_local();

// The user's Downloads folder; not created here. Linux: $XDG_DOWNLOAD_DIR
// when absolute, else XDG_DOWNLOAD_DIR of the user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else
// ~/Downloads. Fails with a text when no home is known.
[[nodiscard]] Resultado<std::filesystem::path> carpeta_descargas();

// The running executable's path; empty when it cannot be found.
std::filesystem::path ruta_ejecutable();

// Resources shipped beside the program: the folder "recursos" next to the
// executable. Never the current folder.
std::filesystem::path carpeta_recursos();

// Fills `destino` from the system's random source. Fails only when the
// system refuses, which callers treat as fatal for what they were making.
[[nodiscard]] Resultado<void> bytes_aleatorios(std::span<std::byte> destino);

// Creates or empties `ruta` as a file that only the current user may read
// or write (even when it existed with a wider mode; never through a
// symbolic link), writes `contenido`, asks the system to flush it to disk
// (a failed flush is ignored) and closes it. Fails with the system's error
// text; a partly written file may stay.
[[nodiscard]] Resultado<void> escribir_archivo_privado(const std::filesystem::path& ruta, std::string_view contenido);

// Creates `carpeta` with its missing parents; a folder already there is
// fine. Fails with the system's error text alone (on Windows the system's
// own message for its error code, not the C library's).
[[nodiscard]] Resultado<void> crear_carpeta_con_padres(const std::filesystem::path& carpeta);

// As crear_carpeta_con_padres, failing with "no se pudo crear {carpeta}:
// {the system's error text}".
[[nodiscard]] Resultado<void> crear_carpeta(const std::filesystem::path& carpeta);

// A new folder inside `dentro` (created with its parents), with a fresh
// name no other call gets, that only the current user may enter. Fails
// with the system's error text.
[[nodiscard]] Resultado<std::filesystem::path> crear_carpeta_privada(const std::filesystem::path& dentro);

// Creates the file `ruta` only when nothing has that name yet, in one step
// (two writers never get the same file, an existing one is never
// replaced), writes `contenido` and closes it. Answers false, touching
// nothing, when the name is taken. Fails with the system's error text; a
// file that could not be fully written is removed first.
[[nodiscard]] Resultado<bool> crear_archivo_nuevo(const std::filesystem::path& ruta, std::string_view contenido);

// The longest file name, in UTF-8 bytes, that the system's folders take
// (Linux NAME_MAX). Windows counts UTF-16 units instead: no byte limit.
#ifdef _WIN32
inline constexpr std::size_t BYTES_MAXIMOS_DE_NOMBRE = static_cast<std::size_t>(-1);
#else
inline constexpr std::size_t BYTES_MAXIMOS_DE_NOMBRE = 255;
#endif

// Starts `programa` (a full path, or a name looked up on PATH) with these
// arguments, each passed as one argument and never through a shell. The
// child inherits only its three standard streams, all on the null device,
// and is reaped when it ends. Does not wait for it.
[[nodiscard]] Resultado<void> lanzar_programa(const std::string& programa, const std::vector<std::string>& argumentos);

// Starts an installer so that it outlives this process and never needs
// it again, without a shell. With `lanzador` (a full path) not empty, that
// program is started with `programa` and `argumentos` as its arguments;
// otherwise the system's own way: on Windows "msiexec" means the system
// folder's msiexec.exe, anything else is the installer file itself, started
// through the shell's open operation so that it may ask for elevation.
// Linux has no way of its own and fails without a launcher. Fails with a
// text for the journal.
[[nodiscard]] Resultado<void> iniciar_instalador(const std::string& lanzador, const std::string& programa,
                                                 const std::vector<std::string>& argumentos);

// The file name of a program called `base` on this system ("adb" here,
// "adb.exe" on Windows).
std::string nombre_de_programa(std::string_view base);

// The first PATH folder holding the program `nombre`. Only absolute PATH
// entries count: an empty or relative one would mean the current folder,
// where anyone may have left a file of that name.
std::optional<std::filesystem::path> buscar_en_path(std::string_view nombre);

// One program run to its end with both output streams captured.
struct PedidoDeEjecucion {
  std::filesystem::path programa;  // run as given, never looked up
  std::vector<std::string> argumentos;
  // Added to the inherited environment, replacing variables of that name.
  std::vector<std::pair<std::string, std::string>> entorno_extra;
  std::uint64_t limite_s = 0;  // whole seconds on the caller's clock
  // Bytes kept per stream; the rest is read and dropped so the child
  // never blocks on a full pipe.
  std::size_t tope_por_flujo = 16u << 20;
};

struct EjecucionTerminada {
  // The child alone was killed at the limit (what it started lives on);
  // the fields below are then empty.
  bool tiempo_agotado = false;
  // Exit code; 128 + the signal when a signal ended it.
  std::int32_t codigo = 0;
  // Raw bytes of stdout and stderr. A stream still held open by some other
  // process is waited for up to 3 seconds (stdout first, then stderr, 3
  // seconds each) and then counts as "".
  std::string salida;
  std::string errores;
};

// Runs the program without a shell: stdin on the null device, stdout and
// stderr each on a pipe drained as it fills, and no other descriptor of
// ours. Polls for its end on `reloj` (pauses 4 ms doubling up to 120 ms),
// so a fake clock makes long limits pass at once. Blocks; any thread.
// Fails with "{programa}: {system text}" when it cannot start, or with the
// system text when waiting for it fails.
[[nodiscard]] Resultado<EjecucionTerminada> ejecutar_capturando(const PedidoDeEjecucion& pedido, Reloj& reloj);

// Shows `archivo` in the system's file manager and does not wait for it
// (Linux: its folder through xdg-open; Windows: explorer, by its full path,
// with the file selected). Fails with the system's description of the
// error when the program cannot be started.
[[nodiscard]] Resultado<void> mostrar_en_carpeta(const std::filesystem::path& archivo);

// Hands the address `direccion` to the system, which opens it with the
// program associated with its kind (the default browser for web pages),
// and does not wait (Linux: xdg-open from an absolute PATH folder, with the
// address as its only argument; Windows: the shell's open operation with
// the address as the file). No command interpreter ever reads the address.
// Fails with the system's description of the error when nothing could be
// started.
[[nodiscard]] Resultado<void> abrir_con_el_sistema(std::string_view direccion);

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

// ---- Loopback sockets ---------------------------------------------------

// What one receive on a ConexionLocal brought.
struct Recepcion {
  enum class Tipo { datos, fin, tiempo_agotado, error };
  Tipo tipo = Tipo::fin;
  std::size_t bytes = 0;  // with datos: how many were written to the buffer
  std::string error;      // with error: the system's text
};

class ConexionLocal;

// How a connection to a loopback port went.
struct IntentoDeConexion;

// One TCP connection on 127.0.0.1 (accepted, or made by conectar), closed
// when destroyed. One thread at a time.
class ConexionLocal {
 public:
  // Connects to 127.0.0.1:puerto, waiting at most `limite`, and leaves the
  // connection in blocking mode. Never throws.
  [[nodiscard]] static IntentoDeConexion conectar(std::uint16_t puerto, std::chrono::milliseconds limite);

  ConexionLocal(ConexionLocal&& otra) noexcept
      : manija_(std::exchange(otra.manija_, -1)), limite_ms_(otra.limite_ms_) {}
  ConexionLocal& operator=(ConexionLocal&& otra) noexcept {
    if (this != &otra) {
      cerrar();
      manija_ = std::exchange(otra.manija_, -1);
      limite_ms_ = otra.limite_ms_;
    }
    return *this;
  }
  ~ConexionLocal() { cerrar(); }

  // Blocking mode; false when the system refuses.
  bool bloqueante();
  // Each later receive waits at most `limite` (1 ms at least); false when
  // the system refuses.
  bool limite_de_recepcion(std::chrono::milliseconds limite);
  // Waits for bytes into `destino`. An interrupted wait is repeated; a
  // reset by the peer counts as the end of the stream; a receive past the
  // limit is tiempo_agotado.
  Recepcion recibir(std::span<char> destino);
  // Writes all of `bytes`; a failure (the peer gone) is ignored and never
  // raises a signal.
  void enviar(std::string_view bytes);

 private:
  friend class EscuchaLocal;
  explicit ConexionLocal(std::intptr_t manija) : manija_(manija) {}
  void cerrar();
  std::intptr_t manija_ = -1;
  std::int64_t limite_ms_ = 0;  // used where the system's own receive limit is not kept
};

struct IntentoDeConexion {
  enum class Tipo { conectada, rechazada, tiempo_agotado, error };
  Tipo tipo = Tipo::error;
  std::optional<ConexionLocal> conexion;  // with conectada
  std::string error;                      // with error: the system's text
};

// A TCP listener on 127.0.0.1 only, closed when destroyed. One thread at a
// time; it may be handed to another thread.
class EscuchaLocal {
 public:
  // Listens at a port chosen by the system with room for `cola` pending
  // connections. Fails with the system's text.
  [[nodiscard]] static Resultado<EscuchaLocal> abrir(int cola);
  EscuchaLocal(EscuchaLocal&& otra) noexcept : manija_(std::exchange(otra.manija_, -1)) {}
  EscuchaLocal& operator=(EscuchaLocal&& otra) noexcept {
    if (this != &otra) {
      cerrar();
      manija_ = std::exchange(otra.manija_, -1);
    }
    return *this;
  }
  ~EscuchaLocal() { cerrar(); }

  // The port the system gave. Fails with the system's text.
  [[nodiscard]] Resultado<std::uint16_t> puerto() const;
  // Non-blocking accepts. Fails with the system's text.
  [[nodiscard]] Resultado<void> sin_bloqueo();
  // The next pending connection, or nullopt when none waits (non-blocking
  // mode). An interrupted call is repeated. Fails with the system's text.
  [[nodiscard]] Resultado<std::optional<ConexionLocal>> aceptar();
  // Stops listening; pending connections are refused from then on.
  void cerrar();

 private:
  explicit EscuchaLocal(std::intptr_t manija) : manija_(manija) {}
  std::intptr_t manija_ = -1;
};

}  // namespace plataforma

namespace plataforma {

// What every program of ours sets first, before any thread starts: a peer
// closing a socket or pipe must not end the process (Linux ignores
// SIGPIPE; Windows has no such signal). On Windows the program is also
// made aware of each monitor's scale, so the window is sharp.
void preparar_proceso();

// Runs `trabajo` on a new thread named `nombre` (its first 15 bytes on
// Linux), with a stack of `pila` bytes, and waits for it. Fails only when
// the thread cannot be started; a name the system refuses is left out.
[[nodiscard]] Resultado<void> correr_en_hilo(std::string_view nombre, std::size_t pila, void (*trabajo)(void*),
                                             void* datos);

}  // namespace plataforma
