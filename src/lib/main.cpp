#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "backend.hpp"
#include "lib.hpp"
#include "plataforma.hpp"

int main(int argc, char** argv) {
  plataforma::preparar_proceso();
  preparar_cliente_http();  // before any thread starts
  bool automatizacion = false;
#ifdef MORVASTA_PRUEBAS
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--automation") automatizacion = true;
#else
  (void)argc;
  (void)argv;
#endif
  int codigo = ejecutar(fabrica_del_programa(automatizacion));
  // Nothing of ours runs at exit: background threads may still be working,
  // and static destructors must not race them.
  std::fflush(nullptr);
  std::_Exit(codigo);
}
