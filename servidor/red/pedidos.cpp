/*
 * Records recent HTTP requests for inspection. entrada_de turns a cpp-httplib request into a JSON
 * entry with merged headers, hashed secrets and a byte estimate. RegistroDePedidos keeps those
 * entries in arrival order within count and size limits. Only the body's length and SHA-256 are
 * stored, never the body itself.
 */
#include "pedidos.hpp"

#include <httplib.h>

#include "cripto.hpp"

#include <map>

namespace {
constexpr std::size_t MAXIMO = 2000;
constexpr std::size_t MAXIMO_BYTES = 16u << 20;

bool es_cabecera_agregada(const std::string& nombre) {
  // cpp-httplib adds these to every request; the client never sent them.
  for (const char* propia : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
    if (nombre == propia) return true;
  return false;
}

// Receives the lowercased header name. For authorization, only the part after the first space is
// hashed, so the scheme stays visible: "Bearer abc" becomes "Bearer sha256:...". In cookies, only
// the morvasta_sesion value is hashed; every other part, its leading space and the ';' separators
// are copied unchanged.
std::string sin_secretos(const std::string& nombre, const std::string& valor) {
  if (nombre == "authorization") {
    auto espacio = valor.find(' ');
    if (espacio == std::string::npos) return "sha256:" + sha256_hex(valor);
    return valor.substr(0, espacio + 1) + "sha256:" + sha256_hex(valor.substr(espacio + 1));
  }
  if (nombre == "cookie") {
    std::string salida;
    std::size_t inicio = 0;
    while (inicio <= valor.size()) {
      auto fin = valor.find(';', inicio);
      if (fin == std::string::npos) fin = valor.size();
      std::string parte = valor.substr(inicio, fin - inicio);
      auto igual = parte.find('=');
      if (igual != std::string::npos && std::string_view(recortar(parte.substr(0, igual))) == "morvasta_sesion")
        parte = parte.substr(0, igual + 1) + "sha256:" + sha256_hex(parte.substr(igual + 1));
      salida += parte;
      if (fin < valor.size()) salida += ';';
      inicio = fin + 1;
    }
    return salida;
  }
  return valor;
}
}  // namespace

EntradaDePedido entrada_de(const httplib::Request& req) {
  // Repeated headers are joined by appending to one text each, never by
  // building a new text per copy.
  std::map<std::string, std::string> juntas;
  // The estimate counts the target, a fixed 128 for the other fields, and each kept header's name
  // and value plus 2.
  std::size_t bytes = req.target.size() + 128;
  for (const auto& [nombre, valor] : req.headers) {
    if (es_cabecera_agregada(nombre)) continue;
    std::string clave = minusculas_ascii(nombre);
    std::string limpio = sin_secretos(clave, valor);
    bytes += clave.size() + limpio.size() + 2;
    auto [it, nueva] = juntas.try_emplace(std::move(clave));
    // std::map keeps names sorted, so merged headers appear in name order, with repeats joined by
    // ", " in the order the request lists them.
    if (!nueva) it->second += ", ";
    it->second += limpio;
  }
  json cabeceras = json::object();
  for (auto& [clave, valor] : juntas) cabeceras[clave] = std::move(valor);
  return {json{{"metodo", req.method},
               {"objetivo", req.target},
               {"cabeceras", std::move(cabeceras)},
               {"largo", req.body.size()},
               {"cuerpoSha256", sha256_hex(req.body)}},
          bytes};
}

void RegistroDePedidos::anotar(EntradaDePedido entrada, std::int64_t ahora_ms) {
  entrada.datos["n"] = siguiente_++;
  entrada.datos["ms"] = ahora_ms;
  bytes_ += entrada.bytes;
  pedidos_.push_back(std::move(entrada));
  // Drops the oldest entries while there are more than 2000 or the estimate exceeds 16 MiB. The
  // newest entry is always kept, even if it alone is larger.
  while (pedidos_.size() > MAXIMO || (bytes_ > MAXIMO_BYTES && pedidos_.size() > 1)) {
    bytes_ -= pedidos_.front().bytes;
    pedidos_.pop_front();
  }
}

json RegistroDePedidos::listar() const {
  json lista = json::array();
  for (const auto& p : pedidos_) lista.push_back(p.datos);
  return lista;
}

// siguiente_ is not reset, so numbering continues after a clear.
void RegistroDePedidos::vaciar() {
  pedidos_.clear();
  bytes_ = 0;
}
