/*
 * Reads the boolean "activa", failing with the reader's error text, and stores it in
 * VIGILANTE_ACTIVO, answering null.
 */
#include "ritmo_vigilante.hpp"

Resultado<ArgsRitmoVigilante> leer_ritmo_vigilante(const Argumentos& a) {
  auto activa = a.booleano("activa");
  if (!activa) return fallo(activa.error());
  return ArgsRitmoVigilante{*activa};
}

Resultado<registro> cuerpo_ritmo_vigilante(Entorno&, const ArgsRitmoVigilante& args) {
  VIGILANTE_ACTIVO.store(args.activa, std::memory_order_relaxed);
  return registro(nullptr);
}
