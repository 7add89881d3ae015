// The Downloads folder as the XDG user-dirs convention names it.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "plataforma.hpp"

namespace fs = std::filesystem;

namespace plataforma {
namespace {

std::optional<fs::path> hogar() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home);
  return std::nullopt;
}

// The value of one `XDG_DOWNLOAD_DIR="..."` line: "$HOME" or "$HOME/..."
// (relative to `casa`) or an absolute path, with the shell's escapes inside
// double quotes undone. nullopt for any other line.
std::optional<fs::path> valor_de_linea(std::string_view linea, const fs::path& casa) {
  constexpr std::string_view CLAVE = "XDG_DOWNLOAD_DIR";
  auto saltar_blancos = [&] {
    while (!linea.empty() && (linea.front() == ' ' || linea.front() == '\t')) linea.remove_prefix(1);
  };
  saltar_blancos();
  if (!linea.starts_with(CLAVE)) return std::nullopt;
  linea.remove_prefix(CLAVE.size());
  saltar_blancos();
  if (!linea.starts_with('=')) return std::nullopt;
  linea.remove_prefix(1);
  saltar_blancos();
  if (!linea.starts_with('"')) return std::nullopt;
  std::string valor;
  bool cerrado = false;
  for (std::size_t i = 1; i < linea.size() && !cerrado; ++i) {
    if (linea[i] == '\\' && i + 1 < linea.size() &&
        std::string_view("\"\\$`").find(linea[i + 1]) != std::string_view::npos)
      valor += linea[++i];
    else if (linea[i] == '"') cerrado = true;
    else valor += linea[i];
  }
  if (!cerrado) return std::nullopt;
  constexpr std::string_view HOME = "$HOME";
  if (valor == HOME) return casa;
  if (valor.starts_with(std::string(HOME) + "/")) return casa / valor.substr(HOME.size() + 1);
  if (valor.starts_with('/')) return fs::path(valor);
  return std::nullopt;
}

// The last valid XDG_DOWNLOAD_DIR line wins, as when the shell reads the file.
std::optional<fs::path> de_user_dirs(const fs::path& casa) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path carpeta = config && *config == '/' ? fs::path(config) : casa / ".config";
  std::ifstream archivo(carpeta / "user-dirs.dirs");
  std::optional<fs::path> hallada;
  for (std::string linea; std::getline(archivo, linea);)
    if (auto valor = valor_de_linea(linea, casa)) hallada = std::move(valor);
  return hallada;
}

}  // namespace

Resultado<fs::path> carpeta_descargas() {
  if (const char* v = std::getenv("XDG_DOWNLOAD_DIR"); v && *v == '/') return fs::path(v);
  auto casa = hogar();
  if (!casa) return fallo("No se conoce la carpeta personal del usuario.");
  if (auto configurada = de_user_dirs(*casa)) return *configurada;
  return *casa / "Downloads";
}

}  // namespace plataforma
