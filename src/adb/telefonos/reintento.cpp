// The operator's retry of the bridge: a fresh server and a phone cache
// emptied, so the next probe asks every phone again.
#include "telefonos_adb.hpp"
#include "diario.hpp"

Resultado<std::string> reintentar_adb(const ContextoAdb& c) {
  registrar_en_bitacora(NivelDiario::info, "adb.reintento pedido por el operador");
  // A program that took the port and says nothing, or does not speak adb,
  // would not stop when asked (a silent one would hold the stop for its
  // whole limit). Any server is stopped, of whatever version: an old adb
  // left by another tool goes, and the start brings up this client's own.
  const std::optional<EstadoAdb> tomado = puerto_tomado_por(saludar_al_servidor_adb(c));
  if (!tomado) (void)ejecutar_adb(c, {"kill-server"}, 60);
  CACHE_DE_TELEFONOS().vaciar();
  c.esperas->dormir(std::chrono::milliseconds(400));
  if (tomado) {
    anotar_arranque_fallido(*tomado);
    return fallo(mensaje_de(*tomado));
  }
  return preparar_adb_con_texto(c);
}
