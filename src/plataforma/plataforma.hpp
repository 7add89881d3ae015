// plataforma: operating-system facilities by purpose. One implementation per
// system: linux/ here, windows/ behind _WIN32. Any thread unless noted.
// Nothing here keeps state between calls.
#pragma once
#include <cstddef>
#include <filesystem>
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

// Creates or empties `ruta` as a file that only the current user may read
// or write (even when it existed with a wider mode; never through a
// symbolic link), writes `contenido`, asks the system to flush it to disk
// (a failed flush is ignored) and closes it. Fails with the system's error
// text; a partly written file may stay.
[[nodiscard]] Resultado<void> escribir_archivo_privado(const std::filesystem::path& ruta,
                                                       std::string_view contenido);

// Starts `programa` (a full path, or a name looked up on PATH) with these
// arguments, each passed as one argument and never through a shell. The
// child inherits only its three standard streams, all on the null device,
// and is reaped when it ends. Does not wait for it.
[[nodiscard]] Resultado<void> lanzar_programa(const std::string& programa,
                                              const std::vector<std::string>& argumentos);

}  // namespace plataforma

namespace plataforma {

// Runs `trabajo` on a new thread with a stack of `pila` bytes and waits for
// it. Fails only when the thread cannot be started.
[[nodiscard]] Resultado<void> correr_en_hilo(std::size_t pila, void (*trabajo)(void*), void* datos);

}  // namespace plataforma
