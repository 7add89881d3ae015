// morvasta-invocar NOMBRE ['JSON']: runs one host command through the real
// dispatcher without a window. Prints the answer as one JSON line (the
// error text as a JSON string when it failed or was refused), then each
// event the command emitted as {"evento":NAME,"datos":PAYLOAD}. Exit 0 when
// the command answered a value, 2 otherwise.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <vector>

#include "backend.hpp"
#include "lib.hpp"

namespace {

class EntornoQueGraba final : public Entorno {
 public:
  void emitir(std::string_view evento, const registro& datos) override {
    registro linea;
    linea["evento"] = evento;
    linea["datos"] = datos;
    std::lock_guard lock(m_);
    lineas_.push_back(volcar(linea));
  }
  std::vector<std::string> lineas() {
    std::lock_guard lock(m_);
    return lineas_;
  }

 private:
  std::mutex m_;
  std::vector<std::string> lineas_;
};

[[noreturn]] void terminar(const std::string& respuesta, const std::vector<std::string>& eventos,
                           int codigo) {
  std::printf("%s\n", respuesta.c_str());
  for (const auto& e : eventos) std::printf("%s\n", e.c_str());
  std::fflush(nullptr);
  std::_Exit(codigo);  // command threads may still run; nothing must tear down under them
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  preparar_cliente_http();  // before any thread starts
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "uso: morvasta-invocar NOMBRE ['{\"clave\":valor}']\n");
    return 2;
  }
  EntornoQueGraba entorno;
  auto argumentos = leer_json(argc == 3 ? argv[2] : "{}");
  if (!argumentos) terminar(volcar(json("argumentos ilegibles: no es un texto JSON")), {}, 2);

  auto promesa = std::make_shared<std::promise<Resultado<registro>>>();
  auto futuro = promesa->get_future();
  auto una_vez = std::make_shared<std::once_flag>();
  Llamada llamada{argv[1], *argumentos, [promesa, una_vez](Resultado<registro> r) {
                    std::call_once(*una_vez, [&] { promesa->set_value(std::move(r)); });
                  }};
  if (!despachar_invocacion(entorno, ejecutor_del_proceso(), tabla_de_comandos(), std::move(llamada)))
    terminar(volcar(json(error_comando_desconocido(argv[1]))), {}, 2);

  Resultado<registro> respuesta = futuro.get();
  if (respuesta) terminar(volcar(*respuesta), entorno.lineas(), 0);
  terminar(volcar(json(respuesta.error())), entorno.lineas(), 2);
}
