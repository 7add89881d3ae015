/*
 * Journals an entry from a request's arguments; the level is read from text, where "warn" and
 * "aviso" mean warn and any unknown text means info.
 */
#include "diario.hpp"

NivelDiario nivel_de_texto(std::string_view texto) {
  if (texto == "error") return NivelDiario::error;
  if (texto == "warn" || texto == "aviso") return NivelDiario::warn;
  return NivelDiario::info;
}

Resultado<registro> cuerpo_diario_registrar(Entorno&, const ArgsDiarioRegistrar& args) {
  registrar_en_diario(nivel_de_texto(args.nivel), args.evento, args.datos);
  return registro(nullptr);
}
