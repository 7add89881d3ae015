#include "diario.hpp"

// "nivel" and "evento" must both be present as text, or the first error is returned. "datos" is
// taken through valor_o_null.
Resultado<ArgsDiarioRegistrar> leer_diario_registrar(const Argumentos& a) {
  auto nivel = a.texto("nivel");
  if (!nivel) return fallo(nivel.error());
  auto evento = a.texto("evento");
  if (!evento) return fallo(evento.error());
  return ArgsDiarioRegistrar{*nivel, *evento, a.valor_o_null("datos")};
}

Resultado<ArgsLeerBitacora> leer_leer_bitacora(const Argumentos& a) {
  // When "lineas" is absent, the count is 200.
  auto lineas = a.entero_o("lineas", 200);
  if (!lineas) return fallo(lineas.error());
  return ArgsLeerBitacora{*lineas};
}
