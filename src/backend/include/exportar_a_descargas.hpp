// exportar_a_descargas: the command that fetches a report's file from the
// back end with the saved session's token and saves it in the user's
// Downloads folder under a safe name no file has yet. Runs as a task; any
// thread. Failures are values.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "comun.hpp"

struct ArgsExportar {
  std::string ruta;
  std::string nombre;
};
Resultado<ArgsExportar> leer_exportar_a_descargas(const Argumentos& a);
// GETs the route with the saved session's token (120 s, 60 MiB, held in
// memory) and saves the body into the Downloads folder; answers the file's
// path. A 401, or no saved session, also ends the session as the proxy does.
Resultado<registro> cuerpo_exportar_a_descargas(Entorno& e, const ArgsExportar& args);

// The suggested name made safe to save: its last "/" or "\" part, without
// control characters or "*:<>?|, trimmed, without trailing dots and
// blanks; "archivo-" before a Windows device name (CON, COM1, "CON.tar.gz"
// alike); a stem of at most 120 characters (and, where names are limited
// by bytes, short enough for any numbered copy); an extension of at most
// 10 bytes after its dot. "" when nothing is left.
std::string limpiar_nombre_de_archivo(std::string_view nombre);

// Creates `nombre` in `carpeta` (made with its parents), else "stem (2).ext"
// up to "(200)", never replacing a file, and writes `bytes` into it; the
// new file's path. Fails with the system's error text, for the journal
// (or the text for too many files of that name); a file that could not be
// fully written is removed.
[[nodiscard]] Resultado<std::filesystem::path> crear_archivo_unico(const std::filesystem::path& carpeta,
                                                                   std::string_view nombre, std::string_view bytes);
