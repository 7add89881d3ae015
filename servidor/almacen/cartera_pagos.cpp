// Payments as stored, with their receipt numbers.
#include "cartera.hpp"

namespace {
// `leer_fila` reads these by position, so moving or adding a column means changing both together.
constexpr const char* COLUMNAS =
    "id, credito_id, numero, orden, fecha, monto, metodo, referencia, nota, registrado_por, registrado_ms, "
    "anulado_ms, anulado_motivo, foto, desbloqueo";

// Builds one payment from a row in `COLUMNAS` order; the receipt is derived from `numero` and is
// not stored.
PagoGuardado leer_fila(const Sentencia& s) {
  PagoGuardado p;
  p.id = s.texto(0);
  p.credito_id = s.texto(1);
  p.numero = s.entero(2);
  p.recibo = recibo_de(p.numero);
  p.orden = s.entero(3);
  p.fecha = dia_guardado(s.texto(4));
  p.monto = s.entero(5);
  p.metodo = s.texto(6);
  p.referencia = s.texto_opcional(7);
  p.nota = s.texto_opcional(8);
  p.registrado_por = s.texto_opcional(9);
  p.registrado_ms = s.entero(10);
  // A payment counts as voided only when `anulado_ms` is not null.
  if (!s.es_nulo(11)) p.anulado = Anulacion{s.entero(11), s.texto(12)};
  // A `foto` or `desbloqueo` that does not parse becomes an empty object or array instead of
  // failing the read.
  p.foto = leer_json(s.texto(13)).value_or(json::object());
  auto desbloqueo = leer_json(s.texto(14)).value_or(json::array());
  // Entries of `desbloqueo` that are not strings are dropped.
  for (const auto& id : desbloqueo)
    if (id.is_string()) p.desbloqueo.push_back(id.get<std::string>());
  return p;
}
}  // namespace

std::vector<PagoGuardado> pagos_del_credito(Base& base, const std::string& credito_id) {
  std::vector<PagoGuardado> lista;
  // Ordered by the receipt number, not by `orden`.
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS + " FROM pagos WHERE credito_id = ?1 ORDER BY numero",
                         credito_id);
  while (s.paso()) lista.push_back(leer_fila(s));
  return lista;
}

std::optional<PagoGuardado> cargar_pago(Base& base, const std::string& negocio_id, const std::string& id) {
  // The business filter means an id from another business finds nothing and yields nullopt.
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS + " FROM pagos WHERE id = ?1 AND negocio_id = ?2", id,
                         negocio_id);
  if (!s.paso()) return std::nullopt;
  return leer_fila(s);
}
