/*
 * Keeps, per key, the times of recorded attempts. espera drops those that have left the window and
 * answers how long until one more is allowed; anotar records one.
 */
#include "limitador.hpp"

std::optional<std::int64_t> Limitador::espera(const std::string& clave, const Limite& limite, std::int64_t ahora_ms) {
  auto it = intentos_.find(clave);
  if (it == intentos_.end()) return std::nullopt;
  auto& lista = it->second;
  while (!lista.empty() && lista.front() + limite.ventana_ms <= ahora_ms) lista.pop_front();
  if (lista.empty()) {
    intentos_.erase(it);
    return std::nullopt;
  }
  if (static_cast<int>(lista.size()) < limite.intentos) return std::nullopt;
  // Free again once the oldest attempt that still counts leaves the window.
  auto libre = lista[lista.size() - static_cast<std::size_t>(limite.intentos)] + limite.ventana_ms;
  // Rounded up to whole seconds. With 3 allowed in 60000 ms, attempts at 1000, 2000 and 5000, and
  // now at 10000, libre is 61000 and the wait is 51.
  return (libre - ahora_ms + 999) / 1000;
}

void Limitador::anotar(const std::string& clave, std::int64_t ahora_ms) { intentos_[clave].push_back(ahora_ms); }

void Limitador::olvidar(const std::string& clave) { intentos_.erase(clave); }

void Limitador::vaciar() { intentos_.clear(); }
