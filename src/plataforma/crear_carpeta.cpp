// The folder creation that names its folder, on every system.
#include "plataforma.hpp"
#include "texto_del_sistema.hpp"

namespace plataforma {

Resultado<void> crear_carpeta(const std::filesystem::path& carpeta) {
  if (auto creada = crear_carpeta_con_padres(carpeta); !creada)
    return fallo("no se pudo crear " + utf8_de_ruta(carpeta) + ": " + creada.error());
  return {};
}

}  // namespace plataforma
