// The operator's retry of the bridge: a fresh server and a phone cache
// emptied, so the next probe asks every phone again.
#include "telefonos_adb.hpp"
#include "diario.hpp"

Resultado<std::string> reintentar_adb(const ContextoAdb& c) {
  registrar_en_bitacora(NivelDiario::info, "adb.reintento pedido por el operador");
  const SaludoAdb saludo = saludar_al_servidor_adb(c);
  if (saludo.clase == SaludoAdb::Clase::servidor && saludo.version == version_del_cliente(c))
    (void)ejecutar_adb(c, {"kill-server"}, 60);
  CACHE_DE_TELEFONOS().vaciar();
  c.esperas->dormir(std::chrono::milliseconds(400));
  if (auto tomado = puerto_tomado_por(saludo)) {
    anotar_arranque_fallido(*tomado);
    return fallo(mensaje_de(*tomado));
  }
  return preparar_adb_con_texto(c);
}
