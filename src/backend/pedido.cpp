// The host commands' requests to the back end, and the texts they fail with.
#include "configuracion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"

// Headers go out in a fixed order: the two program headers, then Authorization, then Content-Type.
// The tests compare raw bytes, so reordering these lines breaks them.
ResultadoPedido enviar_pedido(const PedidoBackend& p) {
  PeticionHttp h{.metodo = p.metodo,
                 .url = p.url.href(),
                 .cuerpo = p.cuerpo,
                 .agente = "Morvasta-Escritorio/" + std::string(VERSION_PROGRAMA),
                 .limite = p.limite,
                 .tope = p.tope};
  h.cabeceras = {{"X-Morvasta", "1"}, {"X-Morvasta-Version", std::string(VERSION_PROGRAMA)}};
  // An invalid token fails before anything is sent, marked as a local failure by the flag true.
  if (p.token) {
    // A header value must never carry what the token could smuggle in.
    if (!es_token_valido(*p.token)) return std::unexpected(FalloPedido{"el token de la sesion no es valido", true});
    h.cabeceras.emplace_back("Authorization", "Bearer " + *p.token);
  }
  // An empty body still counts as a body and gets Content-Type.
  if (p.cuerpo) h.cabeceras.emplace_back("Content-Type", "application/json");
  return enviar_http(h);
}

std::string armar_error_de_estado(std::uint16_t estado, std::string_view cuerpo) {
  return volcar(json{{"cuerpo", utf8_con_reemplazo(cuerpo)}, {"estado", estado}});
}

// A segment becomes :id only when it is at least 12 characters long and holds both an ASCII digit
// and an ASCII letter. abc123def456 does, but 123456789012 does not.
std::string normalizar_segmento(std::string_view segmento) {
  bool digito = false, letra = false;
  for (char c : segmento) {
    digito = digito || (c >= '0' && c <= '9');
    letra = letra || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  if (segmento.size() >= 12 && digito && letra) return ":id";
  return std::string(segmento);
}

// Query and fragment are cut first. Empty segments are kept, so /api//x/ comes out unchanged.
std::string ruta_para_diario(std::string_view ruta) {
  ruta = ruta.substr(0, ruta.find_first_of("?#"));
  std::string salida;
  std::size_t inicio = 0;
  while (true) {
    std::size_t fin = ruta.find('/', inicio);
    salida += normalizar_segmento(ruta.substr(inicio, fin - inicio));
    if (fin == std::string_view::npos) break;
    salida += '/';
    inicio = fin + 1;
  }
  return salida;
}
