// diario: the journal (JSON lines spooled in the log folder for upload),
// the cable log (plain text kept beside it, mirrored into the journal),
// the record of back-end calls and the program information. Commands:
// diario_registrar, ruta_bitacora, leer_bitacora, abrir_bitacora,
// version_del_programa.
// Any thread may write. Writing never reports a failure and never throws:
// a missing folder or a failed write loses only that entry or line.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun.hpp"
#include "plataforma.hpp"

// ---- Journal ---------------------------------------------------------

enum class NivelDiario : std::uint8_t { info = 0, warn = 1, error = 2 };

// Above this size the spool keeps its newer lines; the cable log moves aside.
inline constexpr std::uintmax_t TOPE_DE_ARCHIVO = 524'288;

// Per-process entry number, from 0; taken only while the journal is on.
extern std::atomic<std::uint64_t> SECUENCIA_DIARIO;

// Serialises, within the process, all work on the spool and batch files.
// Take it through CerrojoDiario, which adds the lock shared with other
// running copies of the program. Nothing done under it may throw.
extern std::mutex CANDADO_DIARIO;

// Holds CANDADO_DIARIO and the journal's file lock in `carpeta` (the log
// folder) for one scope.
class CerrojoDiario {
 public:
  explicit CerrojoDiario(const std::filesystem::path& carpeta);
  ~CerrojoDiario();
  CerrojoDiario(const CerrojoDiario&) = delete;
  CerrojoDiario& operator=(const CerrojoDiario&) = delete;
  // True on the thread that holds it: a fatal-error report on that thread
  // must not wait for the lock it already holds.
  static bool tomado_en_este_hilo();

 private:
  std::lock_guard<std::mutex> candado_;
  plataforma::CerrojoDeArchivo archivo_;
};

// The wake-up signal of the journal upload, or null before setup made it.
// Error-level entries notify it after writing.
Senal* aviso_de_envio();
// Creates the signal once (later calls keep the first) and returns it.
Senal& crear_aviso_de_envio();

// The log folder (local data folder + "logs"), created on each call;
// nullopt when it cannot be resolved or created.
std::optional<std::filesystem::path> carpeta_diario();
// carpeta_diario() + "diario-pendiente.ndjson", the spool of new entries.
std::optional<std::filesystem::path> ruta_pendiente();

// Appends one entry {datos, evento, nivel, seq, t} to the spool, halving
// the spool first when it is above the cap. Does nothing while
// DIARIO_ACTIVO is clear. An error-level entry then notifies the upload.
// On a thread that holds CerrojoDiario the entry is dropped, not waited on.
void registrar_en_diario(NivelDiario nivel, std::string_view evento, const json& datos);

// "info", "warn" or "error".
std::string_view texto_de_nivel(NivelDiario nivel);

// Splits text into lines: each ends at "\n", a "\r" before it is dropped,
// a last line without "\n" counts. The empty text has no lines.
std::vector<std::string_view> dividir_en_lineas(std::string_view texto);

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> leer_entero(const std::filesystem::path& ruta);

// Appends to the file, creating it when missing; a failure is ignored.
void anexar(const std::filesystem::path& ruta, std::string_view texto);

// Writes `contenido` to the sibling `ruta`.tmp and moves it over `ruta`, so
// a crash leaves the old file or the new one, never half of one. On
// failure `ruta` is unchanged.
[[nodiscard]] bool reemplazar_archivo(const std::filesystem::path& ruta, std::string_view contenido);

struct ArgsDiarioRegistrar {
  std::string nivel;
  std::string evento;
  json datos;
};
Resultado<ArgsDiarioRegistrar> leer_diario_registrar(const Argumentos& a);
// Writes the page's entry with its event name and data as given (null data
// when absent). Answers null.
Resultado<registro> cuerpo_diario_registrar(Entorno& e, const ArgsDiarioRegistrar& args);

// "error" → error; "warn", "aviso" → warn; any other text → info.
NivelDiario nivel_de_texto(std::string_view texto);

// ---- Cable log -------------------------------------------------------

// A cable-log text longer than this is cut there (and ends in "…"), in the
// journal too. The longest real line, a device-owner refusal with its whole
// Java stack trace, runs to a few KiB; a runaway answer from a phone must
// not push the log's earlier lines out with one rotation.
inline constexpr std::size_t TOPE_DE_LINEA_DE_BITACORA = 8 * 1024;

// Mirrors `texto` into the journal and appends one line "TS  text" to
// morvasta-cable.log, moving a file above the cap to morvasta-cable.log.1
// first; a text past TOPE_DE_LINEA_DE_BITACORA is cut first. Never reports
// a failure.
void registrar_en_bitacora(NivelDiario nivel, std::string_view texto);
void registrar_en_bitacora(std::string_view texto);  // level info

// The cable log's path, resolved (and its folder created) once per
// process; when that first try fails the process has no cable log.
std::optional<std::filesystem::path> archivo_de_bitacora();

// Appends one line to the cable log at `archivo`, rotating first; the
// file work of registrar_en_bitacora, under its lock.
void escribir_en_bitacora(const std::filesystem::path& archivo, std::string_view texto);

// "YYYY-MM-DD HH:MM:SSZ" in UTC; times before 1970 count as 1970.
std::string marca_de_tiempo(std::int64_t ms_unix);
std::string marca_de_tiempo();

// Runs of Unicode white space become one space; trimmed at both ends.
std::string sanear_texto(std::string_view texto);

// The journal entry a cable-log text becomes: the first word is the event
// ("sin-evento" when there is none); later words key=value are pairs
// (key of ASCII letters, digits, "_"; a value may be double-quoted to hold
// spaces); other words are joined into "texto".
struct EntradaDeBitacora {
  std::string evento;
  json datos;
};
EntradaDeBitacora entrada_de_bitacora(std::string_view texto);
// A value for a key=value word of a cable-log text that the journal reads
// back as exactly one value: unchanged when it is one word not starting
// with a double quote; otherwise in double quotes, with each double quote
// inside turned into "'". Text from a phone or the tool cannot add or
// overwrite fields this way.
std::string valor_de_bitacora(std::string_view valor);
void reenviar_al_diario(NivelDiario nivel, std::string_view texto);

// The last `lineas` lines of the file joined by "\n"; "" when there is no
// file. Invalid UTF-8 is replaced, not refused.
std::string ultimas_lineas(const std::optional<std::filesystem::path>& archivo, std::uint64_t lineas);

struct ArgsLeerBitacora {
  std::uint64_t lineas = 200;
};
Resultado<ArgsLeerBitacora> leer_leer_bitacora(const Argumentos& a);
Resultado<registro> cuerpo_leer_bitacora(Entorno& e, const ArgsLeerBitacora& args);
// Fail with "No se pudo ubicar la carpeta de diagnóstico." without a path;
// abrir_bitacora also with "No se pudo abrir la carpeta: ..." when the
// file manager cannot be started.
Resultado<registro> cuerpo_ruta_bitacora(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_abrir_bitacora(Entorno& e, const SinArgumentos&);

// ---- Record of back-end calls ----------------------------------------

// Counts back-end calls in a window and summarises it ("api.resumen") with
// the first call 300 s or more after it opened; calls worth a look (not a
// fast, plain, successful GET) also get an "api" entry. Thread-safe.
class VentanaApi {
 public:
  explicit VentanaApi(const Reloj& reloj) : reloj_(reloj) {}
  void registrar(std::string_view metodo, std::string_view ruta, std::optional<std::uint16_t> estado, std::uint64_t ms,
                 std::optional<std::string_view> error);

 private:
  const Reloj& reloj_;
  std::mutex m_;
  std::optional<std::int64_t> inicio_;
  std::uint64_t suma_ = 0, maximo_ = 0;
  std::uint32_t cuenta_ = 0, fallos_ = 0;
};

// The process-wide window (VENTANA_API) on the system clock.
void registrar_llamada_api(std::string_view metodo, std::string_view ruta, std::optional<std::uint16_t> estado,
                           std::uint64_t ms, std::optional<std::string_view> error);

// ---- Program information ---------------------------------------------

inline constexpr std::string_view VERSION_PROGRAMA = "2.2.0";
inline constexpr std::string_view BUILD_PROGRAMA = "sin-git";
inline constexpr std::string_view ORIGEN_PROGRAMA = "pc";

struct InfoPrograma {
  std::string instalacion;  // what the file holds, a new "mor_" + 12 hex, or "sin-identificar"
  std::string sesion;       // run id: "s_" + 16 hex, new in each process
  std::string version;
  std::string build;
  std::string so;  // system and web-view description
  std::string origen;
};

// INFO_PROGRAMA: computed on first use (concurrent first users wait for
// it), then shared read-only. Never fails.
const InfoPrograma& INFO_PROGRAMA();
// ID_DE_EJECUCION: this process's run id, made on first use.
const std::string& ID_DE_EJECUCION();

// n random bytes as 2n lowercase hexadecimal digits.
std::string hex_aleatorio(std::size_t n);

// The installation id kept in `carpeta`/instalacion.txt (the folder is
// created first): its trimmed content, whatever it looks like, when that is
// valid UTF-8 and not blank; else a new "mor_" id, created exclusively
// (when another process created the file first, its id is used) and used
// even when it cannot be saved. "sin-identificar" without a folder path.
std::string id_de_instalacion(const Resultado<std::filesystem::path>& carpeta);

// "<system> · <engine> <version>", or "<os> <arch> · WebView <version>"
// when the system gave no description; "webview?" for an unknown version.
std::string describir_so(const std::optional<std::string>& sistema, const std::optional<std::string>& version_webview);

// {version, build, instalacion, so}, in that order.
registro version_programa(const InfoPrograma& info);
Resultado<registro> cuerpo_version_del_programa(Entorno& e, const SinArgumentos&);
