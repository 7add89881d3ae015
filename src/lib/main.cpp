#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "lib.hpp"
#include "pedido_backend.hpp"
#include "plataforma.hpp"

int main(int argc, char** argv) {
  plataforma::preparar_proceso();
  preparar_cliente_http();  // before any thread starts
  ventana::Opciones opciones;
#ifdef MORVASTA_PRUEBAS
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--automation") opciones.automatizacion = true;
  if (const char* ruta = std::getenv("MORVASTA_AVISO_DE_PINTADO")) opciones.aviso_de_pintado = ruta;
  if (const char* carpeta = std::getenv("MORVASTA_IMPRESIONES")) opciones.impresiones = carpeta;
  if (const char* guion = std::getenv("MORVASTA_GUION_DE_PRUEBA")) opciones.guion_de_prueba = guion;
#else
  (void)argc;
  (void)argv;
#endif
  int codigo = ejecutar(fabrica_del_programa(std::move(opciones)));
  // Nothing of ours runs at exit: background threads may still be working,
  // and static destructors must not race them.
  std::fflush(nullptr);
  std::_Exit(codigo);
}
