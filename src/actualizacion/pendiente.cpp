/*
 * Holds the pending update behind a mutex so one thread can replace it while another copies it
 * whole, and keeps one Pendiente reachable program-wide through an atomic pointer.
 */
#include <atomic>

#include "actualizacion.hpp"

namespace {
std::atomic<Pendiente*> PENDIENTE_REGISTRADO{nullptr};
}  // namespace

void Pendiente::guardar(std::optional<Actualizacion> actualizacion) {
  std::lock_guard lock(candado_);
  actualizacion_ = std::move(actualizacion);
}

std::optional<Actualizacion> Pendiente::copiar() const {
  std::lock_guard lock(candado_);
  return actualizacion_;
}

void registrar_pendiente(Pendiente& pendiente) { PENDIENTE_REGISTRADO = &pendiente; }

Pendiente* pendiente_registrado() { return PENDIENTE_REGISTRADO; }
