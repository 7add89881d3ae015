#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend.hpp"
#include "lib.hpp"
#include "plataforma.hpp"

int main(int argc, char** argv) {
  plataforma::preparar_proceso();
  preparar_cliente_http();  // before any thread starts
  bool automatizacion = false;
  std::string aviso_de_pintado;
#ifdef MORVASTA_PRUEBAS
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--automation") automatizacion = true;
  if (const char* ruta = std::getenv("MORVASTA_AVISO_DE_PINTADO")) aviso_de_pintado = ruta;
#else
  (void)argc;
  (void)argv;
#endif
  int codigo = ejecutar(fabrica_del_programa(automatizacion, aviso_de_pintado));
  // Nothing of ours runs at exit: background threads may still be working,
  // and static destructors must not race them.
  std::fflush(nullptr);
  std::_Exit(codigo);
}
