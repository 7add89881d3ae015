// The agent's side of a registration: presenting the ticket and the
// phone's identity to the stand-in back end over HTTP.
#include <httplib.h>

#include "simulador.hpp"

namespace simulador {
namespace {
// What the host accepts after "rechazado:" in a query's result data.
bool codigo_legible(const std::string& codigo) {
  if (codigo.empty() || codigo.size() > 64) return false;
  for (char c : codigo)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}
}  // namespace

Registrador registrador_http(std::string url) {
  return [url = std::move(url)](const std::string& boleto, const Identidad& yo) {
    httplib::Client cliente(url);
    cliente.set_connection_timeout(5, 0);
    cliente.set_read_timeout(20, 0);
    cliente.set_write_timeout(20, 0);
    json cuerpo = {{"boleto", boleto},
                   {"serial", yo.serial},
                   {"manufacturer", yo.fabricante},
                   {"model", yo.modelo},
                   {"androidVersion", yo.version_android}};
    auto r = cliente.Post("/api/agente/registro", volcar(cuerpo), "application/json");
    // No answer, or a server in trouble: the agent says nothing usable and
    // the program tries again.
    if (!r || r->status >= 500 || r->status < 200) return Registro{};
    if (r->status < 300) return Registro{Registro::Fin::registrado, ""};
    if (r->status < 400) return Registro{};
    auto j = leer_json(r->body);
    std::string codigo = j && j->is_object() && (*j)["error"].is_string() ? (*j)["error"].get<std::string>() : "";
    if (!codigo_legible(codigo)) codigo = "rechazado_por_el_servidor";
    const bool tomado = j && j->is_object() && j->value("boletoTomado", false) == true;
    return Registro{tomado ? Registro::Fin::rechazado : Registro::Fin::boleto_rechazado, codigo};
  };
}

}  // namespace simulador
