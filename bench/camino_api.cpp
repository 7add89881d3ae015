// The host's share of a proxied call without the engine: the page's message
// read, dispatched, run as a task, answered and wrapped as the window wraps
// it, N times in a row. Meant to run under an instruction counter
// (valgrind --tool=callgrind, perf stat -e instructions:u), two runs of
// different N giving the cost per call.
// Usage: camino_api N [RUTA]   (config from XDG_CONFIG_HOME, as the program)
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "lib.hpp"
#include "mensaje.hpp"
#include "pedido_backend.hpp"
#include "plataforma.hpp"

namespace {

class EntornoMudo final : public Entorno {
 public:
  void emitir(std::string_view, const registro&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  plataforma::preparar_proceso();
  preparar_cliente_http();
  if (argc < 2) {
    std::fprintf(stderr, "uso: camino_api N [RUTA]\n");
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const std::string ruta = argc > 2 ? argv[2] : "/api/negocio";
  // What the page's bridge sends for one call.
  const std::string texto =
      R"({"op":"invocar","nombre":"peticion_api","args":{"ruta":")" + ruta + R"(","metodo":"GET","cuerpo":null}})";
  static EntornoMudo entorno;
  ventana::Ganchos ganchos{.manejar =
                               [](Entorno& e, Llamada l) {
                                 return despachar_invocacion(e, ejecutor_del_proceso(), tabla_de_comandos(),
                                                             std::move(l));
                               },
                           .rechazo = error_comando_desconocido};
  std::size_t bytes = 0;
  for (int i = 0; i < n; ++i) {
    auto promesa = std::make_shared<std::promise<std::string>>();
    auto futuro = promesa->get_future();
    auto mensaje = ventana::detalle::leer_mensaje(texto);
    if (!mensaje) return 1;
    ventana::detalle::atender_mensaje(
        *mensaje, entorno, ganchos, [](const std::string&) { return Resultado<registro>(nullptr); },
        [promesa](Resultado<registro> r) { promesa->set_value(ventana::detalle::sobre_de_respuesta(r)); });
    std::string sobre = futuro.get();
    if (!sobre.starts_with(R"({"ok":true,"valor":{"estado":200)")) {
      std::fprintf(stderr, "camino_api: %s\n", sobre.c_str());
      return 1;
    }
    bytes = sobre.size();
  }
  std::printf("%d calls, reply %zu bytes\n", n, bytes);
  std::fflush(nullptr);
  std::_Exit(0);
}
