// actualizacion: the program's own update: the check, the pending update,
// the signed download and the hand-over to the installer. Commands:
// buscar_actualizacion, instalar_actualizacion. Any thread.
//
// The updater layer is our own: it asks the back end for a release record,
// compares versions, downloads with libcurl, verifies a minisign signature
// with libsodium and starts the installer through plataforma. Its settings
// come from the build (ajustes_del_actualizador); tests pass their own.
// Failures are values; a failed install leaves the program running with
// the pending update in place.
#pragma once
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

// ---- Settings ---------------------------------------------------------------

// The installers the back end offers are for 64-bit Windows; every build
// asks for those, so the records it finds are the ones a shop would get.
inline constexpr std::string_view OBJETIVO_ACTUALIZACION = "windows";
inline constexpr std::string_view ARQUITECTURA_ACTUALIZACION = "x86_64";
// "motor" for a package carrying its own fixed web-view runtime; this one
// uses the system's.
inline constexpr std::string_view VARIANTE_ACTUALIZACION = "normal";

struct LimitesDeDescarga {
  std::chrono::milliseconds conexion{std::chrono::seconds(30)};
  // A line this slow for this long is taken as dead.
  std::uint32_t velocidad_minima = 4096;  // bytes per second
  std::chrono::seconds lapso_lento{30};
  // Generous: a mandatory update must be installable on a slow line.
  std::chrono::milliseconds total{std::chrono::hours(2)};
};

struct AjustesDelActualizador {
  std::string clave_publica;  // base64 of a minisign public-key file
  // The program that starts a verified installer in place of the system's
  // own (a full path; empty on Windows, where msiexec or the setup runs).
  std::string lanzador;
  std::chrono::milliseconds limite_busqueda{std::chrono::seconds(30)};
  LimitesDeDescarga descarga;
  // Where verified installers are written, each in a new private folder.
  std::function<Resultado<std::filesystem::path>()> carpeta_de_instaladores;
  // Ends the process once the installer started (exit code 0).
  std::function<void()> terminar;
};

// The build's settings. Test builds also read MORVASTA_CLAVE_DE_PRUEBA and
// MORVASTA_LANZADOR_DE_PRUEBA from the environment, in place of the key and
// the launcher.
AjustesDelActualizador ajustes_del_actualizador();

// ---- Release record ---------------------------------------------------------

// The update a check found: the record's version, the installer's address
// and signature (base64 of a .minisig file), and the answer's whole object.
struct Actualizacion {
  std::string version;
  std::string url;
  std::string firma;
  json datos;
};

// Semantic-version order of `a` and `b` (-1, 0, 1); nullopt when either is
// not a version "X.Y.Z" with optional "-pre" and "+build".
std::optional<int> comparar_versiones(std::string_view a, std::string_view b);

// The answer's text read as a release record: `version`, then `url` and
// `signature` at the top or in `platforms`["windows-x86_64"]. Fails with a
// text for the journal.
[[nodiscard]] Resultado<Actualizacion> leer_registro(std::string_view texto);

// Only a JSON boolean true counts.
bool leer_obligatoria(const json& datos);

// `novedades` as a list of {version, fecha, notas}: each entry an object
// with these three texts (others ignored) or an array of exactly three
// texts. Empty when absent, not an array, or any entry is malformed,
// including an object that names one of the three twice in `texto` (the
// answer's raw text, since parsing keeps only the last copy).
registro leer_novedades(const json& datos, std::string_view texto);

// ---- Pending update ---------------------------------------------------------

// The update found by the last check that found one. Each store is whole;
// the install command only copies it.
class Pendiente {
 public:
  void guardar(std::optional<Actualizacion> actualizacion);
  std::optional<Actualizacion> copiar() const;

 private:
  mutable std::mutex candado_;
  std::optional<Actualizacion> actualizacion_;
};

// The application's one managed state: registered (empty) once at start-up,
// living as long as the process. Null before that, which both commands
// treat like an unusable lock.
void registrar_pendiente(Pendiente& pendiente);
Pendiente* pendiente_registrado();

// ---- Signature ----------------------------------------------------------------

// Checks `datos` against `firma` (base64 of a .minisig file) with `clave`
// (base64 of a minisign public-key file): same key id, the Ed25519
// signature over the bytes ("Ed") or over their BLAKE2b-512 digest ("ED"),
// and the global signature over the signature and the trusted comment.
// Fails with a text for the journal.
[[nodiscard]] Resultado<void> verificar_firma(std::string_view datos, std::string_view firma, std::string_view clave);

// Nothing when `clave` is a usable minisign public key; else why not.
[[nodiscard]] Resultado<void> revisar_clave_publica(std::string_view clave);

// ---- Download -------------------------------------------------------------------

// When a progress event goes out: every 256 KiB received, and when the
// announced total is reached.
class ReglaDeProgreso {
 public:
  static constexpr std::uint64_t PASO = 262'144;
  // Counts a piece; the event to send, if any.
  std::optional<registro> sumar(std::uint64_t bytes, std::optional<std::uint64_t> total);

 private:
  std::uint64_t bajado_ = 0;
  std::uint64_t ultimo_ = 0;
};

// Largest installer accepted; it is held in memory whole.
inline constexpr std::size_t TOPE_INSTALADOR = 512u << 20;

// GETs the installer (https only) with "X-Morvasta-Version" and "Accept:
// application/octet-stream", handing each progress event to `avisar`.
// Fails with a text for the journal ("Download request failed with
// status: N" for a status outside 2xx).
[[nodiscard]] Resultado<std::string> descargar_instalador(const Actualizacion& actualizacion,
                                                          const LimitesDeDescarga& limites,
                                                          const std::function<void(const registro&)>& avisar);

// ---- Installer hand-over ---------------------------------------------------------

// The program and arguments that install `archivo` in passive mode:
// msiexec for a Windows Installer package, the file itself for a setup
// executable (bytes starting with "MZ").
struct OrdenDeInstalacion {
  std::string programa;
  std::vector<std::string> argumentos;
};
OrdenDeInstalacion orden_de_instalacion(const std::filesystem::path& archivo, std::string_view bytes);

// Writes the verified bytes to a new file in a new private folder inside
// `carpeta` (earlier installs' folders there are removed); answers the
// order that installs it.
[[nodiscard]] Resultado<OrdenDeInstalacion> guardar_instalador(
    std::string_view bytes, const std::function<Resultado<std::filesystem::path>()>& carpeta);

// ---- Commands -------------------------------------------------------------------

// The check against the configured server. Null when the server is not
// https (nothing asked) or has nothing newer; else {version, obligatoria,
// novedades}. Every failure of the check is the ErrorComando "sin-conexion".
Resultado<registro> buscar_actualizacion(Entorno& e, Pendiente* pendiente, const AjustesDelActualizador& ajustes);

// Downloads, verifies and hands over the pending update, then ends the
// process through `ajustes.terminar`; answers null only if that returns.
// Refuses during an enrolment, without a pending update, or while another
// install runs; any later failure is "actualizacion_fallo".
Resultado<registro> instalar_actualizacion(Entorno& e, Pendiente* pendiente, const AjustesDelActualizador& ajustes);

Resultado<registro> cuerpo_buscar_actualizacion(Entorno& e, const SinArgumentos&);
Resultado<registro> cuerpo_instalar_actualizacion(Entorno& e, const SinArgumentos&);
