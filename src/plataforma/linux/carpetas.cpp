#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "plataforma.hpp"

namespace fs = std::filesystem;

namespace plataforma {
namespace {

// XDG base folder: the variable when it holds an absolute path, else
// $HOME + the fallback. Relative values are ignored, as the XDG rules say.
Resultado<fs::path> base_xdg(const char* variable, const char* bajo_home) {
  if (const char* v = std::getenv(variable); v && *v == '/') return fs::path(v);
  if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / bajo_home;
  return fallo("No se conoce la carpeta personal del usuario.");
}

Resultado<fs::path> del_programa(Resultado<fs::path> base) {
  if (!base) return base;
  return *base / ID_APLICACION;
}

Resultado<fs::path> crear(Resultado<fs::path> carpeta) {
  if (!carpeta) return carpeta;
  if (auto creada = crear_carpeta(*carpeta); !creada) return fallo(creada.error());
  return carpeta;
}

}  // namespace

Resultado<fs::path> ruta_de_carpeta_configuracion() { return del_programa(base_xdg("XDG_CONFIG_HOME", ".config")); }

Resultado<fs::path> carpeta_local() { return crear(del_programa(base_xdg("XDG_DATA_HOME", ".local/share"))); }

fs::path ruta_ejecutable() {
  std::error_code ec;
  fs::path ruta = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : ruta;
}

fs::path carpeta_recursos() {
  fs::path exe = ruta_ejecutable();
  return exe.empty() ? fs::path() : exe.parent_path() / "recursos";
}

}  // namespace plataforma
