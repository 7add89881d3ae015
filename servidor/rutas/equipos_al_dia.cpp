#include "equipos_al_dia.hpp"

#include "cartera.hpp"
#include "simulacion.hpp"

Manejador al_dia(Manejador manejador) {
  return [manejador = std::move(manejador)](Estado& e, const Pedido& p) {
    {
      Transaccion t(e.base());
      avanzar_equipos(e.base(), e.ahora());
      // The credits' day as well: the list shows each device's credit as
      // of today, and the daily review's locks are orders like any other.
      if (p.sesion)
        if (auto ctx = contexto_de(e.base(), p.sesion->negocio_id, e.ahora())) poner_al_dia(e.base(), *ctx);
      t.confirmar();
    }
    return manejador(e, p);
  };
}
