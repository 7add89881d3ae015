/*
 * Registers every API area's routes on one route table in a fixed order.
 */
#include "areas/areas.hpp"

void registrar_areas(Rutas& api) {
  rutas_de_auth(api);
  rutas_de_cuenta(api);
  rutas_de_negocio(api);
  rutas_de_escritorio(api);
  rutas_de_reportes(api);
  rutas_de_equipos(api);
  rutas_de_altas(api);
  rutas_de_ajustes(api);
}
