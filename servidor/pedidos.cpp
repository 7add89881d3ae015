/*
 * Keeps a bounded log of incoming requests. anotar turns each request into a JSON entry with a
 * running number, time, method, raw target, lower-cased headers with their secrets digested, body
 * length and body digest. The log keeps only the latest 2000 entries. listar returns them oldest
 * first. vaciar empties the log, but the numbering carries on.
 */
#include "pedidos.hpp"

#include <httplib.h>

#include "cripto.hpp"

namespace {
constexpr std::size_t MAXIMO = 2000;

bool es_cabecera_agregada(const std::string& nombre) {
  // cpp-httplib adds these to every request; the client never sent them.
  for (const char* propia : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
    if (nombre == propia) return true;
  return false;
}

// The scheme is kept and only the credential is digested: "Bearer abc" becomes "Bearer sha256:"
// plus the digest of "abc". A value with no blank is digested whole.
std::string sin_secretos(const std::string& nombre, const std::string& valor) {
  if (nombre == "authorization") {
    auto espacio = valor.find(' ');
    if (espacio == std::string::npos) return "sha256:" + sha256_hex(valor);
    return valor.substr(0, espacio + 1) + "sha256:" + sha256_hex(valor.substr(espacio + 1));
  }
  if (nombre == "cookie") {
    std::string salida;
    std::size_t inicio = 0;
    // Splits on ';' and keeps each piece's spacing, so only the morvasta_sesion value changes. The
    // "<=" also handles the empty piece after a trailing ';', and the loop ends once inicio passes
    // the end.
    while (inicio <= valor.size()) {
      auto fin = valor.find(';', inicio);
      if (fin == std::string::npos) fin = valor.size();
      std::string parte = valor.substr(inicio, fin - inicio);
      auto igual = parte.find('=');
      if (igual != std::string::npos &&
          std::string_view(recortar(parte.substr(0, igual))) == "morvasta_sesion")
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

void RegistroDePedidos::anotar(const httplib::Request& req, std::int64_t ahora_ms) {
  json cabeceras = json::object();
  for (const auto& [nombre, valor] : req.headers) {
    if (es_cabecera_agregada(nombre)) continue;
    std::string clave = minusculas_ascii(nombre);
    std::string limpio = sin_secretos(clave, valor);
    auto it = cabeceras.find(clave);
    // Repeated headers are joined with ", " in the order they arrived.
    if (it == cabeceras.end())
      cabeceras[clave] = limpio;
    else
      *it = it->get<std::string>() + ", " + limpio;
  }
  pedidos_.push_back({{"n", siguiente_++},
                      {"ms", ahora_ms},
                      {"metodo", req.method},
                      {"objetivo", req.target},
                      {"cabeceras", cabeceras},
                      {"largo", req.body.size()},
                      {"cuerpoSha256", sha256_hex(req.body)}});
  // Past 2000 entries the oldest is dropped.
  if (pedidos_.size() > MAXIMO) pedidos_.pop_front();
}

json RegistroDePedidos::listar() const { return json(pedidos_); }

void RegistroDePedidos::vaciar() { pedidos_.clear(); }
