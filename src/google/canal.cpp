// The one-shot channel from the listener's thread to the attempt.
#include <algorithm>

#include "google.hpp"

CanalDeVuelta canal_de_vuelta() {
  auto estado = std::make_shared<detalle::EstadoDelCanal>();
  return {RemitenteDeVuelta(estado), ReceptorDeVuelta(estado)};
}

RemitenteDeVuelta::~RemitenteDeVuelta() {
  if (!estado_) return;  // moved from
  {
    std::lock_guard lock(estado_->m);
    estado_->remitente_cerrado = true;
  }
  estado_->cv.notify_all();
}

void RemitenteDeVuelta::enviar(ResultadoDeVuelta resultado) {
  {
    std::lock_guard lock(estado_->m);
    if (estado_->valor || estado_->remitente_cerrado) return;
    estado_->valor = std::move(resultado);
  }
  estado_->cv.notify_all();
}

std::optional<ResultadoDeVuelta> ReceptorDeVuelta::esperar_hasta(const Reloj& reloj, std::int64_t limite_ms) {
  // Waits in slices: a fake clock moves only when someone sleeps on it, so
  // the limit is read again every slice rather than waited for in one go.
  constexpr std::int64_t TAJADA_MS = 200;
  std::unique_lock lock(estado_->m);
  for (;;) {
    if (estado_->valor) return std::move(estado_->valor);
    if (estado_->remitente_cerrado) return std::nullopt;
    std::int64_t restante = limite_ms - reloj.monotono_ms();
    if (restante <= 0) return std::nullopt;
    estado_->cv.wait_for(lock, std::chrono::milliseconds(std::min(restante, TAJADA_MS)));
  }
}
