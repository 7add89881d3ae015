// configuracion: "configuracion.json", the per-user file holding the
// back-end server's address and the saved session, with its lock, and the
// rules that decide which server address is used. Every operation loads
// the file afresh. Any thread. Failures are values; nothing here throws,
// logs or shows anything.
#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ajustes_compilacion.hpp"
#include "comun.hpp"

// ---- Server address ---------------------------------------------------------

// "https://" and the default back-end host, without a trailing "/".
extern const std::string DIRECCION_PREDETERMINADA;
// The maker's own domain: of its names only the default host is accepted.
inline constexpr std::string_view DOMINIO_PROPIO = ajustes::DOMINIO_PROPIO;

// Nothing when `texto` (trimmed, trailing "/" removed) is an acceptable
// server address: https, or http on "localhost", 127.0.0.1 or [::1]; no
// user or password; not a name of DOMINIO_PROPIO other than the default
// host. Else one Spanish message.
[[nodiscard]] Resultado<void> validar_direccion_servidor(std::string_view texto);

// The address the program uses: `url_backend` trimmed when acceptable,
// else DIRECCION_PREDETERMINADA; trailing "/" removed.
std::string direccion_efectiva(std::string_view url_backend);

// ---- Configuration file -----------------------------------------------------

struct SesionGuardada {
  std::string token;  // Bearer credential; never handed to the interface
  std::string usuarioId;
  std::string negocioId;
  std::string correo;  // "" when the server gave none
  bool operator==(const SesionGuardada&) const = default;
};

struct Configuracion {
  std::string urlBackend;  // after loading, always the effective address
  std::optional<SesionGuardada> sesion;
};

// Held from the load to the end of the save by every change of the saved
// session. Plain loads do not take it; never hold it across a request.
extern std::mutex CANDADO_CONFIGURACION;

// RFC 6750 b64token: the only tokens that may be saved or sent.
bool es_token_valido(std::string_view token);

// "configuracion.json" in the per-user configuration folder, which is
// created on every call. Fails with an internal text: where the folder is
// not known, or crear_carpeta's.
[[nodiscard]] Resultado<std::filesystem::path> ruta_configuracion();
// The same, failing with the ErrorComando "configuracion" instead.
[[nodiscard]] Resultado<std::filesystem::path> ruta_configuracion_o_error();

// Never fails: a missing, unreadable or malformed file (wrong types, a
// member named twice, text after the value) gives no session and the
// default address. A session whose token is not a b64token is dropped.
Configuracion cargar_configuracion(const std::filesystem::path& ruta);
// ruta_configuracion, then cargar_configuracion.
[[nodiscard]] Resultado<Configuracion> cargar_configuracion_app();

// Writes the file through "configuracion.json.tmp" (user-only, flushed),
// moved over it in up to 3 attempts 60 ms apart. Fails with a text; the
// previous file is then untouched and the temporary file gone.
[[nodiscard]] Resultado<void> guardar_configuracion(const std::filesystem::path& ruta, const Configuracion& config,
                                                    Reloj& reloj = reloj_del_sistema());

// Under the lock: removes the saved session only if its token is exactly
// `token`. Every failure is swallowed.
void olvidar_sesion(const std::filesystem::path& ruta, std::string_view token);

// Under the lock: puts `nueva` (or no session) in place of the saved one
// and saves; nothing is written when both are absent. Answers the replaced
// session, or the save's failure text (the file keeps the old session).
[[nodiscard]] Resultado<std::optional<SesionGuardada>> reemplazar_sesion(const std::filesystem::path& ruta,
                                                                         std::optional<SesionGuardada> nueva);
