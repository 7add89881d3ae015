// The business's enrolled devices. The program window also reads this list
// to learn that the server answers, so a role that may not see the devices
// gets an empty list rather than a refusal: it learns nothing about them and
// its window does not count itself offline.
#include "areas/areas.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"

namespace {
Respuesta listar_equipos(Estado& e, const Pedido& p) {
  json lista = json::array();
  if (!rol_puede(p.sesion->rol, "equipos.ver")) return con_json(200, lista);
  auto s = e.base().consulta("SELECT datos FROM equipos WHERE negocio_id = ?1 ORDER BY rowid",
                             p.sesion->negocio_id);
  while (s.paso()) {
    auto item = leer_json(s.texto(0));
    if (item && item->is_object()) lista.push_back(std::move(*item));
  }
  return con_json(200, lista);
}
}  // namespace

void rutas_de_equipos(Rutas& api) {
  api.agregar("GET", "/api/devices", Acceso::sesion, listar_equipos);
}
