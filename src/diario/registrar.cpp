#include "diario.hpp"

namespace {

// The page's entries are untrusted: a long name or a huge value would be
// re-read and rewritten under the journal's lock on every later write and
// make batches the back end refuses.
constexpr std::size_t TOPE_EVENTO = 64;
constexpr std::size_t TOPE_DATOS = 16 * 1024;

bool permitido(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

}  // namespace

NivelDiario nivel_de_texto(std::string_view texto) {
  if (texto == "error") return NivelDiario::error;
  if (texto == "warn" || texto == "aviso") return NivelDiario::warn;
  return NivelDiario::info;
}

std::string evento_acotado(std::string_view evento) {
  std::string salida;
  std::size_t pos = 0;
  while (pos < evento.size() && salida.size() < TOPE_EVENTO) {
    char32_t c = siguiente_codigo(evento, pos);
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    salida.push_back(permitido(c) ? static_cast<char>(c) : '_');
  }
  return salida.empty() ? "sin-evento" : salida;
}

json datos_acotados(json datos) {
  std::size_t bytes = volcar(datos).size();
  if (bytes <= TOPE_DATOS) return datos;
  return json{{"truncado", true}, {"bytes", bytes}};
}

Resultado<registro> cuerpo_diario_registrar(Entorno&, const ArgsDiarioRegistrar& args) {
  registrar_en_diario(nivel_de_texto(args.nivel), evento_acotado(args.evento), datos_acotados(args.datos));
  return registro(nullptr);
}
