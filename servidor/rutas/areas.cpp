/*
 * Registers the API's route areas on one route table, calling each area's registration function in
 * turn.
 */
#include "areas.hpp"

void registrar_areas(Rutas& api) {
  rutas_de_auth(api);
  rutas_de_cuenta(api);
  rutas_de_negocio(api);
  rutas_de_escritorio(api);
  rutas_de_reportes(api);
  rutas_de_equipos(api);
  rutas_de_altas(api);
  rutas_de_ajustes(api);
  rutas_de_creditos(api);
  rutas_de_pagos(api);
  rutas_de_cierre_de_creditos(api);
  rutas_de_cobranza(api);
  rutas_de_clientes(api);
  rutas_de_usuarios(api);
  rutas_de_importar(api);
}
