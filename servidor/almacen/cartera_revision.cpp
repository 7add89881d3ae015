// The credit's phones, and the daily catch-up: states of the day and the
// review that locks phones of credits in mora.
#include <iostream>

#include "cartera.hpp"
#include "enlace_equipos.hpp"
#include "fechas.hpp"

using namespace credito;

namespace {

// Runs `hacer` for one credit; one the store cannot read is reported on the
// server's log and skipped.
template <class F>
void salvo_ilegible(const std::string& credito_id, F&& hacer) {
  // Only `DatoIlegible` is caught; any other exception reaches the caller and ends its loop.
  try {
    hacer();
  } catch (const DatoIlegible& e) {
    std::cerr << "crédito " << credito_id << " sin revisar: " << e.what() << "\n";
  }
}

// Collects column 0 of every row as text; `valores` bind in order to ?1, ?2 and so on.
template <class... V>
std::vector<std::string> ids_de(Base& base, std::string_view sql, const V&... valores) {
  std::vector<std::string> ids;
  auto s = base.consulta(sql, valores...);
  while (s.paso()) ids.push_back(s.texto(0));
  return ids;
}

// Locks the phones of one credit in mora, as the policy says.
void revisar_bloqueo(Base& base, const Contexto& ctx, const std::string& id) {
  // A credit not found for this business is skipped without locking anything.
  auto c = cargar_credito(base, ctx.negocio_id, id);
  if (!c) return;
  ReglaDeBloqueo regla{.politica_activa = ctx.politica.bloqueo_activo,
                       .dias_de_atraso = ctx.politica.dias_de_atraso,
                       .credito_activo = c->bloqueo_automatico,
                       .pausa_hasta = c->pausa_bloqueo_hasta};
  // A credit entered with its past is not locked before the day after tomorrow.
  if (c->motor.fecha_corte)
    if (auto creado = leer_dia(fecha_en_zona(c->creado_ms, ctx.zona))) regla.no_antes_de = sumar_dias(*creado, 2);
  // A phone unlocked with a pause (from the credit or the device list) is
  // left alone up to its day.
  std::vector<EquipoVinculado> equipos;
  // Days are fixed-width "YYYY-MM-DD" texts, so comparing them as text follows date order. With a
  // pause until "2026-03-05", the device stays out of the list through that day and is eligible
  // from 2026-03-06.
  for (auto& e : equipos_vinculados(base, ctx, id))
    if (!e.pausa_hasta || *e.pausa_hasta < texto_de_dia(ctx.hoy)) equipos.push_back(std::move(e));
  // The rule decides which of the remaining devices to lock from the credit's state, its grace
  // days and the policy; the chosen ids are then sent as lock orders.
  auto a_bloquear =
      bloqueo_automatico(situacion_de(*c, ctx), c->motor.dias_gracia, regla, para_el_motor(equipos), ctx.hoy);
  if (!a_bloquear.empty())
    ordenar(base, ctx, a_bloquear, true, "bloqueo automático por mora (" + c->codigo() + ")", std::nullopt);
}

void revisar_bloqueos(Base& base, const Contexto& ctx) {
  // This relies on the stored `estado_cobro`, so `poner_al_dia` refreshes the credits before
  // calling it. Ordering by number keeps the pass order stable.
  auto ids = ids_de(base,
                    "SELECT id FROM creditos WHERE negocio_id = ?1 AND estado = 'ACTIVO' AND estado_cobro = "
                    "'EN_MORA' AND bloqueo_automatico = 1 ORDER BY numero",
                    ctx.negocio_id);
  // Each credit is handled separately, so one unreadable credit does not stop the others.
  for (const auto& id : ids) salvo_ilegible(id, [&] { revisar_bloqueo(base, ctx, id); });
}

}  // namespace

void poner_al_dia(Base& base, const Contexto& ctx) {
  const std::string hoy = texto_de_dia(ctx.hoy);
  // Picks new credits (`calculado_el` is '') and those last computed on another day. A credit that
  // fails keeps its old day and is tried again on the next call.
  for (const auto& id : ids_de(base,
                               "SELECT id FROM creditos WHERE negocio_id = ?1 AND estado = 'ACTIVO' AND "
                               "calculado_el != ?2",
                               ctx.negocio_id, hoy))
    salvo_ilegible(id, [&] { refrescar(base, id, ctx); });
  // The lock review runs only from the policy's hour onward, and only on review days.
  if (ctx.hora < ctx.politica.hora_evaluacion || !es_dia_de_revision(ctx.hoy)) return;
  // A row for today means today's review has already run.
  if (!ids_de(base, "SELECT fecha FROM revisiones WHERE negocio_id = ?1 AND fecha = ?2", ctx.negocio_id, hoy).empty())
    return;
  // The day is recorded before any lock is sent, so later calls on the same day skip the review
  // even when locking is off.
  base.cambiar(
      "INSERT INTO revisiones(negocio_id, fecha) VALUES (?1, ?2) "
      "ON CONFLICT(negocio_id) DO UPDATE SET fecha = ?2",
      ctx.negocio_id, hoy);
  if (ctx.politica.bloqueo_activo) revisar_bloqueos(base, ctx);
}

// Unlike `poner_al_dia`, this refreshes every active credit whatever its `calculado_el`.
void recalcular_cartera(Base& base, const Contexto& ctx) {
  for (const auto& id :
       ids_de(base, "SELECT id FROM creditos WHERE negocio_id = ?1 AND estado = 'ACTIVO'", ctx.negocio_id))
    salvo_ilegible(id, [&] { refrescar(base, id, ctx); });
}

std::vector<EquipoVinculado> equipos_vinculados(Base& base, const Contexto& ctx, const std::string& credito_id) {
  std::vector<EquipoVinculado> lista;
  for (const auto& v : vinculos_del_credito(base, credito_id)) {
    // A linked device with no record for this business is left out of the list.
    auto f = ficha_de_equipo(base, ctx.negocio_id, v.device_id, ctx.ahora_ms);
    if (!f) continue;
    lista.push_back({.id = f->id,
                     .nombre = f->nombre,
                     .estado = f->estado,
                     .liberado = f->liberado,
                     .liberacion_en_camino = f->liberacion_en_camino,
                     .restringido = f->restringido,
                     .bloqueado_por_mora = f->bloqueado_por_mora,
                     .pausa_hasta = f->pausa_hasta});
  }
  return lista;
}

// Keeps only the fields the lock rule reads; the name, state and pause are dropped.
std::vector<EquipoDelCredito> para_el_motor(const std::vector<EquipoVinculado>& equipos) {
  std::vector<EquipoDelCredito> lista;
  for (const auto& e : equipos)
    lista.push_back({.id = e.id,
                     .liberado = e.liberado,
                     .liberacion_en_camino = e.liberacion_en_camino,
                     .restringido = e.restringido,
                     .bloqueado_por_mora = e.bloqueado_por_mora});
  return lista;
}

std::vector<std::string> ordenar(Base& base, const Contexto& ctx, const std::vector<std::string>& ids, bool bloquear,
                                 const std::string& motivo, const std::optional<std::string>& pausa_hasta,
                                 const std::optional<std::string>& usuario_id) {
  std::vector<std::string> ordenes;
  // Returns only the ids for which `orden_de_credito` produced an order, so the result can be
  // shorter than `ids`.
  for (const auto& id : ids)
    if (auto orden = orden_de_credito(base, ctx.negocio_id, id, bloquear ? "LOCK" : "UNLOCK", motivo, pausa_hasta,
                                      usuario_id, ctx.ahora_ms))
      ordenes.push_back(*orden);
  return ordenes;
}

namespace {
// The summary and the credit's business; a closed credit shows its closing
// state and owes nothing.
std::optional<std::pair<json, std::string>> leer_resumen(Base& base, const std::string& credito_id) {
  // The join with `clientes` means a credit without its client row gives no summary.
  auto s = base.consulta(
      "SELECT c.id, c.numero, k.nombre, c.estado, c.estado_cobro, c.dias_atraso, c.saldo, c.vencido, c.negocio_id "
      "FROM creditos c JOIN clientes k ON k.id = c.cliente_id WHERE c.id = ?1",
      credito_id);
  if (!s.paso()) return std::nullopt;
  // A credit whose `estado` is not ACTIVO shows that `estado` as its collection state, with zero
  // days, balance and overdue amount.
  bool cobrable = s.texto(3) == "ACTIVO";
  json resumen{{"id", s.texto(0)},
               {"codigo", codigo_de_credito(s.entero(1))},
               {"clienteNombre", s.texto(2)},
               {"estadoCobro", cobrable ? s.texto(4) : s.texto(3)},
               {"diasAtraso", cobrable ? s.entero(5) : 0},
               {"saldo", cobrable ? s.entero(6) : 0},
               {"vencido", cobrable ? s.entero(7) : 0}};
  return std::pair{std::move(resumen), s.texto(8)};
}
}  // namespace

void resumir_credito_en_equipos(Base& base, const std::string& credito_id) {
  // Credits without linked devices skip the summary query entirely.
  if (vinculos_del_credito(base, credito_id).empty()) return;
  if (auto r = leer_resumen(base, credito_id)) resumir_en_equipos(base, r->second, credito_id, r->first);
}

bool admite_equipos(Base& base, const std::string& negocio_id, const std::string& credito_id) {
  // Devices may be tied only to an active, unpaid credit of the same business.
  auto s = base.consulta(
      "SELECT 1 FROM creditos WHERE id = ?1 AND negocio_id = ?2 AND estado = 'ACTIVO' AND estado_cobro != 'PAGADO'",
      credito_id, negocio_id);
  return s.paso();
}
