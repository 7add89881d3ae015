// The CSV exports: the credit portfolio as it stands today, and the
// payments of a period. Written for a spreadsheet: a byte-order mark so it
// reads the accents as UTF-8, amounts as 1500.00, labels instead of codes,
// and no cell that a spreadsheet would run as a formula.
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "csv.hpp"
#include "importacion.hpp"
#include "reportes.hpp"

using namespace credito;

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

Respuesta archivo_csv(const std::string& nombre, std::string contenido) {
  // The mark goes in front of every export here, so the callers build only the rows.
  Respuesta r{.estado = 200, .cuerpo = std::string(BOM) + contenido, .tipo = "text/csv; charset=utf-8"};
  // Asks the browser to save the body under `nombre` instead of showing it.
  r.cabeceras.emplace_back("Content-Disposition", "attachment; filename=\"" + nombre + "\"");
  return r;
}

// An absent optional column, such as a client without a phone, becomes an empty cell.
std::string texto_o_vacio(const std::optional<std::string>& t) { return t.value_or(""); }

std::string creditos_csv(Base& base, const Contexto& ctx) {
  // Thirteen columns, in the same order as the values each row writes below.
  std::string csv = linea_csv({"codigo", "cliente", "documento", "telefono", "articulo", "fecha_venta", "total",
                               "saldo", "vencido", "dias_atraso", "estado", "proxima_cuota", "monto_proxima_cuota"});
  // The total is the sum of the credit's instalments; COALESCE turns a credit with no instalments
  // into 0 rather than NULL. Only the session business's credits are read, in credit-number order.
  auto s = base.consulta(
      "SELECT c.numero, k.nombre, k.documento, k.telefono, c.articulo, c.fecha_venta, "
      "(SELECT COALESCE(SUM(monto), 0) FROM cuotas WHERE credito_id = c.id), c.saldo, c.vencido, c.dias_atraso, "
      "c.estado_cobro, c.proximo_vence, c.proximo_monto FROM creditos c JOIN clientes k ON k.id = c.cliente_id "
      "WHERE c.negocio_id = ?1 ORDER BY c.numero",
      ctx.negocio_id);
  while (s.paso()) {
    // Column 11 is the next due date; without one, both the date cell and the amount cell stay
    // empty, even if an amount is stored.
    bool proxima = !s.es_nulo(11);
    csv += linea_csv({codigo_de_credito(s.entero(0)), s.texto(1), texto_o_vacio(s.texto_opcional(2)),
                      texto_o_vacio(s.texto_opcional(3)), s.texto(4), s.texto(5), monto_escrito(s.entero(6)),
                      monto_escrito(s.entero(7)), monto_escrito(s.entero(8)), std::to_string(s.entero(9)),
                      etiqueta_de_cobro(s.texto(10)), proxima ? s.texto(11) : "",
                      proxima && !s.es_nulo(12) ? monto_escrito(s.entero(12)) : ""});
  }
  return csv;
}

std::string pagos_csv(Base& base, const Contexto& ctx, const Periodo& periodo) {
  // Ten columns, matching the values of each row below.
  std::string csv = linea_csv({"recibo", "fecha", "cliente", "credito", "metodo", "referencia", "cobro", "monto",
                               "anulado", "motivo_anulacion"});
  // BETWEEN includes both ends, so a period whose start and end are the same day gives that day's
  // payments. Voided payments stay in the file, and column 8 becomes 1 or 0 for them. Rows are
  // ordered by date, then registration time, then receipt number.
  auto s = base.consulta(
      "SELECT p.numero, p.fecha, k.nombre, c.numero, p.metodo, p.referencia, p.registrado_por, p.monto, "
      "p.anulado_ms IS NOT NULL, p.anulado_motivo FROM pagos p JOIN creditos c ON c.id = p.credito_id "
      "JOIN clientes k ON k.id = c.cliente_id WHERE p.negocio_id = ?1 AND p.fecha BETWEEN ?2 AND ?3 "
      "ORDER BY p.fecha, p.registrado_ms, p.numero",
      ctx.negocio_id, texto_de_dia(periodo.desde), texto_de_dia(periodo.hasta));
  while (s.paso()) {
    // When the payment has no recorded user, or the user is not found, the cell stays empty.
    json quien = usuario_json(base, s.texto_opcional(6));
    csv += linea_csv({recibo_de(s.entero(0)), s.texto(1), s.texto(2), codigo_de_credito(s.entero(3)),
                      etiqueta_de_metodo(s.texto(4)), texto_o_vacio(s.texto_opcional(5)),
                      quien.is_null() ? "" : quien["nombre"].get<std::string>(), monto_escrito(s.entero(7)),
                      s.entero(8) != 0 ? "sí" : "no", texto_o_vacio(s.texto_opcional(9))});
  }
  return csv;
}

}  // namespace

// tipo "creditos"; or "pagos" with a period (no one-year cap: that is what
// the export is for).
Respuesta exportar(Estado& e, const Pedido& p) {
  const std::string tipo = p.consulta("tipo");
  // The type is checked before the credits are brought up to date, so an unknown type does no
  // work.
  if (tipo != "creditos" && tipo != "pagos") return error_datos("tipo", "Elegí qué reporte bajar.");
  Contexto ctx = al_dia(e, p);
  if (tipo == "creditos") return archivo_csv("morvasta-creditos.csv", creditos_csv(e.base(), ctx));
  // Only the payments export reads a period; a malformed one returns its error unchanged.
  auto periodo = leer_periodo(p, ctx.hoy, false);
  if (!periodo) return periodo.error();
  const std::string desde = texto_de_dia(periodo->desde), hasta = texto_de_dia(periodo->hasta);
  // For start A and end B the file is named with "-A-a-B"; when A equals B it carries just "-A".
  return archivo_csv("morvasta-pagos-" + desde + (desde == hasta ? "" : "-a-" + hasta) + ".csv",
                     pagos_csv(e.base(), ctx, *periodo));
}
