// The installer's download: streamed into memory with a progress event
// every 256 KiB, over https only, with limits that let a slow line finish
// and end a dead one.
#include "actualizacion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"
#include "url.hpp"

// Adds the piece to the running count and sends an event once at least PASO bytes have arrived
// since the last event, or when the count reaches the announced total. For example, pieces of 200
// KiB then 100 KiB: the first returns nothing, and the second reaches 307200 bytes and sends
// {bajado: 307200, total}. ultimo_ then moves to bajado_, so the next step counts from there.
std::optional<registro> ReglaDeProgreso::sumar(std::uint64_t bytes, std::optional<std::uint64_t> total) {
  bajado_ += bytes;
  bool completo = total && bajado_ >= *total;
  if (bajado_ - ultimo_ < PASO && !completo) return std::nullopt;
  ultimo_ = bajado_;
  registro evento;
  evento["bajado"] = bajado_;
  evento["total"] = total ? registro(*total) : registro(nullptr);
  return evento;
}

Resultado<std::string> descargar_instalador(const Actualizacion& actualizacion, const LimitesDeDescarga& limites,
                                            const std::function<void(const registro&)>& avisar) {
  auto url = analizar_url(actualizacion.url);
  // Anything that does not parse, or parses with a scheme other than https, fails here before any
  // request is made.
  if (!url || url->esquema != "https") return fallo("the download address is not an https address");

  std::string bytes;
  bool excedido = false;
  ReglaDeProgreso regla;
  PeticionHttp p{.metodo = "GET",
                 .url = url->href(),
                 .agente = "Morvasta-Escritorio/" + std::string(VERSION_PROGRAMA),
                 .limite = limites.total,
                 .tope = 1u << 20};
  p.cabeceras = {{"X-Morvasta-Version", std::string(VERSION_PROGRAMA)}, {"Accept", "application/octet-stream"}};
  p.limite_conexion = limites.conexion;
  p.velocidad_minima = limites.velocidad_minima;
  p.lapso_lento = limites.lapso_lento;
  p.receptor = [&](std::string_view trozo, std::optional<std::uint64_t> total) {
    // Subtracting from the cap means the sum cannot overflow; bytes never grows past
    // TOPE_INSTALADOR. Returning false stops the transfer.
    if (trozo.size() > TOPE_INSTALADOR - bytes.size()) {
      excedido = true;
      return false;
    }
    bytes.append(trozo);
    if (auto evento = regla.sumar(trozo.size(), total)) avisar(*evento);
    return true;
  };

  auto r = enviar_http(p);
  // Checked before r, so a transfer stopped by the size cap is reported as too large, whatever
  // enviar_http answered.
  if (excedido) return fallo("the installer is larger than " + std::to_string(TOPE_INSTALADOR >> 20) + " MiB");
  if (!r) return fallo(r.error().texto);
  if (r->estado < 200 || r->estado > 299)
    return fallo("Download request failed with status: " + std::to_string(r->estado));
  return bytes;
}
