#include <cstdio>
#include <cstdlib>

#include "actualizacion.hpp"
#include "ajustes_compilacion.hpp"
#include "plataforma.hpp"

namespace {

std::string ajuste(std::string_view compilado, [[maybe_unused]] const char* variable_de_prueba) {
#ifdef MORVASTA_PRUEBAS
  // Test builds take a key and a launcher made for the test run.
  if (const char* v = std::getenv(variable_de_prueba); v && *v) return v;
#endif
  return std::string(compilado);
}

}  // namespace

AjustesDelActualizador ajustes_del_actualizador() {
  AjustesDelActualizador a;
  a.clave_publica = ajuste(ajustes::CLAVE_ACTUALIZADOR, "MORVASTA_CLAVE_DE_PRUEBA");
  a.lanzador = ajuste(ajustes::LANZADOR_INSTALADOR, "MORVASTA_LANZADOR_DE_PRUEBA");
  a.carpeta_de_instaladores = []() -> Resultado<std::filesystem::path> {
    auto local = plataforma::carpeta_local();
    if (!local) return local;
    return *local / "actualizaciones";
  };
  a.terminar = [] {
    // The installer replaces this program: nothing of ours may run on.
    std::fflush(nullptr);
    std::_Exit(0);
  };
  return a;
}
