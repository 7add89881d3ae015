// Host commands of the bridge server and the phone list.
#include "adb.hpp"

// This command has no failure path: whatever levantar_adb reports becomes the record.
Resultado<registro> cuerpo_estado_adb(Entorno&, const SinArgumentos&) {
  return registro_de(levantar_adb(ContextoAdb{}));
}

// On success the record is only the version text that preparation returns.
Resultado<registro> cuerpo_preparar_adb(Entorno&, const SinArgumentos&) {
  auto version = preparar_adb_con_texto(ContextoAdb{});
  if (!version) return fallo(version.error());
  return registro(*version);
}

Resultado<registro> cuerpo_reintentar_adb(Entorno&, const SinArgumentos&) {
  auto version = reintentar_adb(ContextoAdb{});
  if (!version) return fallo(version.error());
  return registro(*version);
}

// A failed probe is turned into its message text with mensaje_de before the command fails;
// otherwise the phone list becomes the record.
Resultado<registro> cuerpo_listar_telefonos(Entorno&, const SinArgumentos&) {
  auto telefonos = sondear_telefonos(ContextoAdb{});
  if (!telefonos) return fallo(mensaje_de(telefonos.error()));
  return registro_de(*telefonos);
}
