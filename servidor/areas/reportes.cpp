// Report exports as CSV files. This stand-in keeps no credits or payments,
// so each file is its header line: enough for the program to fetch, name
// and save a report as it would a full one.
#include "areas/areas.hpp"
#include "fechas.hpp"
#include "respuestas.hpp"

namespace {

constexpr std::string_view CABECERA_CREDITOS = "codigo,cliente,saldo,vencido,estado,proximaCuota\r\n";
constexpr std::string_view CABECERA_PAGOS = "recibo,fecha,cliente,credito,metodo,cobro,monto,anulado\r\n";

Respuesta csv(std::string_view nombre, std::string_view contenido) {
  Respuesta r{.estado = 200, .cuerpo = std::string(contenido), .tipo = "text/csv; charset=utf-8"};
  r.cabeceras.emplace_back("Content-Disposition", "attachment; filename=\"" + std::string(nombre) + "\"");
  return r;
}

// tipo "creditos"; or "pagos" with desde <= hasta, both YYYY-MM-DD.
Respuesta exportar(Estado&, const Pedido& p) {
  const std::string tipo = p.consulta("tipo");
  if (tipo == "creditos") return csv("morvasta-creditos.csv", CABECERA_CREDITOS);
  if (tipo != "pagos") return error_datos("tipo", "Elegí qué reporte bajar.");
  const std::string desde = p.consulta("desde"), hasta = p.consulta("hasta");
  auto inicio = mediodia_utc(desde), fin = mediodia_utc(hasta);
  if (!inicio || !fin || *inicio > *fin)
    return error_api(400, "periodo_invalido", "Revisá las fechas: la de inicio va antes que la de fin.");
  std::string nombre = "morvasta-pagos-" + desde + (desde == hasta ? "" : "-a-" + hasta) + ".csv";
  return csv(nombre, CABECERA_PAGOS);
}

}  // namespace

void rutas_de_reportes(Rutas& api) {
  api.agregar("GET", "/api/reportes/exportar", Acceso::sesion, exportar, "reportes.ver");
}
