// morvasta-invocar NOMBRE ['JSON'] [NOMBRE 'JSON']...: runs host commands
// one after another through the real dispatcher without a window, sharing
// the process's state as in the window. For each it prints the answer as
// one JSON line (the error text as a JSON string when it failed or was
// refused), then each event it emitted as {"evento":NAME,"datos":PAYLOAD}.
// Exit 0 when every command answered a value; at the first that did not,
// 2 without running the rest.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "actualizacion.hpp"
#include "lib.hpp"
#include "plataforma.hpp"
#ifdef _WIN32
#include "texto_windows.hpp"
#endif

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

void imprimir(const std::string& respuesta, const std::vector<std::string>& eventos) {
  std::printf("%s\n", respuesta.c_str());
  for (const auto& e : eventos) std::printf("%s\n", e.c_str());
  std::fflush(nullptr);
}

[[noreturn]] void terminar(int codigo) {
  std::fflush(nullptr);
  std::_Exit(codigo);  // command threads may still run; nothing must tear down under them
}

// Runs one command and prints what it gave; true when it answered a value.
// `entorno` outlives the call: a task may still hold it after answering.
bool invocar(EntornoQueGraba& entorno, const char* nombre, const char* texto) {
  // Arguments must mean one thing: a member named twice is refused, as the
  // window refuses it.
  auto argumentos = leer_json_sin_repetidas(texto);
  if (!argumentos) {
    imprimir(volcar(json(leer_json(texto) ? "argumentos ilegibles: un miembro repetido"
                                          : "argumentos ilegibles: no es un texto JSON")),
             {});
    return false;
  }
  auto promesa = std::make_shared<std::promise<Resultado<registro>>>();
  auto futuro = promesa->get_future();
  auto una_vez = std::make_shared<std::once_flag>();
  Llamada llamada{nombre, *argumentos, [promesa, una_vez](Resultado<registro> r) {
                    std::call_once(*una_vez, [&] { promesa->set_value(std::move(r)); });
                  }};
  if (!despachar_invocacion(entorno, ejecutor_del_proceso(), tabla_de_comandos(), std::move(llamada))) {
    imprimir(volcar(json(error_comando_desconocido(nombre))), {});
    return false;
  }
  Resultado<registro> respuesta = futuro.get();
  imprimir(respuesta ? volcar(*respuesta) : volcar(json(respuesta.error())), entorno.lineas());
  return respuesta.has_value();
}

// The arguments after the program's name, in UTF-8.
int correr(const std::vector<std::string>& args) {
  plataforma::preparar_proceso();
  if (args.empty() || (args.size() > 2 && args.size() % 2 == 1)) {
    std::fprintf(stderr, "uso: morvasta-invocar NOMBRE ['{\"clave\":valor}'] [NOMBRE '{...}']...\n");
    return 2;
  }
  // The program's one managed state, as the window registers it; this
  // never returns, so it lives as long as the process.
  Pendiente pendiente;
  registrar_pendiente(pendiente);
  std::deque<EntornoQueGraba> entornos;  // one per command, kept until the end
  for (std::size_t i = 0; i < args.size(); i += 2)
    if (!invocar(entornos.emplace_back(), args[i].c_str(), i + 1 < args.size() ? args[i + 1].c_str() : "{}"))
      terminar(2);
  terminar(0);
}

}  // namespace

#ifdef _WIN32
// Windows keeps the command line in UTF-16; a narrow main would get it in
// the ANSI code page, where an accented name is no longer UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(a_utf8(argv[i]));
  return correr(args);
}
#else
int main(int argc, char** argv) { return correr({argv + 1, argv + argc}); }
#endif
