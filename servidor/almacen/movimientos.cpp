/*
 * Records a payment, an adjustment, or both on a credit, then carries out what the engine decides
 * for the credit's phones. registrar_movimiento reads the credit's state before writing and
 * inserts the rows. It then reloads the credit, reads the state after, and passes both collection
 * states to tras_movimiento. cumplir turns that decision into unlock and lock orders plus offline
 * codes. The payment row then gets its receipt snapshot and its unlocked devices, and refrescar
 * stores the credit's new state.
 */
#include "movimientos.hpp"

#include "cripto.hpp"
#include "enlace_equipos.hpp"

using namespace credito;

namespace {

// The receipt's picture of the credit around the payment: how the payment
// was spread, and the balance and next instalment before and after.
json foto(const Situacion& antes, const Situacion& despues, const std::string& pago_id) {
  // Only the parts applied for this payment's id go in; each names the instalment and how much
  // went to capital and to the late fee.
  json aplicado = json::array();
  for (const auto& ap : despues.aplicaciones)
    if (ap.movimiento == pago_id)
      for (const auto& parte : ap.partes)
        aplicado.push_back({{"cuota", parte.cuota}, {"capital", parte.capital}, {"recargo", parte.recargo}});
  int pagadas = 0;
  // A bool adds as 0 or 1, so this counts the instalments paid after the movement.
  for (const auto& q : despues.cuotas) pagadas += q.estado == EstadoCuota::pagada;
  return {{"aplicado", aplicado},
          {"saldoAntes", antes.saldo},
          {"saldoDespues", despues.saldo},
          {"cuotasPagadas", pagadas},
          {"proximoVence", despues.proximo_vence ? json(texto_de_dia(*despues.proximo_vence)) : json(nullptr)},
          {"proximoMonto", despues.proximo_vence ? json(despues.proximo_monto) : json(nullptr)}};
}

std::string insertar_pago(Base& base, const Contexto& ctx, const std::string& credito_id, const NuevoPago& n) {
  std::string id = id_nuevo();
  // The receipt number and the movement order each draw the business's next counter; foto and
  // desbloqueo are written later, once the decision is known.
  base.cambiar(
      "INSERT INTO pagos(id, negocio_id, credito_id, numero, orden, fecha, monto, metodo, referencia, nota, "
      "registrado_por, registrado_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      id, ctx.negocio_id, credito_id, siguiente(base, ctx.negocio_id, "recibo"),
      siguiente(base, ctx.negocio_id, "movimiento"), texto_de_dia(n.fecha), n.monto, n.metodo, n.referencia, n.nota,
      n.usuario, ctx.ahora_ms);
  return id;
}

}  // namespace

MovimientoHecho registrar_movimiento(Base& base, const Contexto& ctx, const CreditoGuardado& credito,
                                     const std::optional<NuevoPago>& pago, const std::optional<NuevoAjuste>& ajuste) {
  MovimientoHecho hecho;
  // Taken before any insert, so it is the state the decision and saldoAntes compare against.
  Situacion antes = situacion_de(credito, ctx);
  if (pago) hecho.pago_id = insertar_pago(base, ctx, credito.id, *pago);
  // Dated today rather than on the payment's day; its movement order is drawn after the payment's,
  // and pago_id ties the two when both come.
  if (ajuste)
    base.cambiar(
        "INSERT INTO ajustes(id, credito_id, tipo, monto, fecha, orden, motivo, registrado_por, registrado_ms, "
        "pago_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        id_nuevo(), credito.id, ajuste->tipo, ajuste->monto, texto_de_dia(ctx.hoy),
        siguiente(base, ctx.negocio_id, "movimiento"), ajuste->motivo, ajuste->usuario, ctx.ahora_ms, hecho.pago_id);
  // Reloaded so the engine sees the rows just inserted; the credit passed in predates them.
  auto ahora = cargar_credito(base, ctx.negocio_id, credito.id);
  Situacion despues = situacion_de(*ahora, ctx);
  auto equipos = equipos_vinculados(base, ctx, credito.id);
  auto decision =
      tras_movimiento(antes.cobro, despues.cobro, para_el_motor(equipos), ctx.politica.desbloquear_al_pagar);
  auto hechas = cumplir(base, ctx, *ahora, equipos, decision);
  hecho.acciones = hechas.acciones;
  if (hecho.pago_id)
    base.cambiar("UPDATE pagos SET foto = ?2, desbloqueo = ?3 WHERE id = ?1", *hecho.pago_id,
                 volcar(foto(antes, despues, *hecho.pago_id)), volcar(json(hechas.desbloqueados)));
  // Last, so the stored state and the device summaries include this movement.
  refrescar(base, credito.id, ctx);
  return hecho;
}

namespace {
std::string nombre_de(const std::vector<EquipoVinculado>& equipos, const std::string& id) {
  for (const auto& e : equipos)
    if (e.id == id && !e.nombre.empty()) return e.nombre;
  // Used when the device is not in the list or has no name.
  return "Equipo";
}

// "12345678" becomes "1234 5678".
std::string formateado(const std::string& codigo) { return codigo.substr(0, 4) + " " + codigo.substr(4); }
}  // namespace

AccionesHechas cumplir(Base& base, const Contexto& ctx, const CreditoGuardado& c,
                       const std::vector<EquipoVinculado>& equipos, const Decision& d) {
  AccionesHechas hechas;
  json desbloqueo = nullptr, bloqueo = nullptr;
  if (!d.desbloquear.empty()) {
    std::string motivo = "desbloqueo al salir de la mora (" + c.codigo() + ")";
    json ordenes = json::array(), codigos = json::array();
    // A code only for a phone whose unlock went out.
    for (const auto& id : d.desbloquear) {
      // One device per call; an empty answer means the device side refused it, and then no code is
      // issued.
      auto orden = ordenar(base, ctx, {id}, false, motivo, std::nullopt);
      if (orden.empty()) continue;
      ordenes.push_back(orden.front());
      std::string codigo = codigo_de_desbloqueo(base, ctx.negocio_id, id, motivo, ctx.ahora_ms);
      codigos.push_back({{"deviceId", id},
                         {"equipo", nombre_de(equipos, id)},
                         {"codigo", codigo},
                         {"formateado", formateado(codigo)}});
      hechas.desbloqueados.push_back(id);
    }
    // Stays null when every unlock was refused.
    if (!ordenes.empty())
      desbloqueo = {{"commandIds", ordenes}, {"codigos", codigos}, {"codigo", nullptr}, {"formateado", nullptr}};
    // One phone: its code is the one to dictate.
    if (codigos.size() == 1) {
      desbloqueo["codigo"] = codigos[0]["codigo"];
      desbloqueo["formateado"] = codigos[0]["formateado"];
    }
  }
  // The locks go out together with one reason; bloqueo stays null if all are refused.
  if (!d.bloquear.empty())
    if (auto ordenes =
            ordenar(base, ctx, d.bloquear, true, "vuelve la mora al anular un pago (" + c.codigo() + ")", std::nullopt);
        !ordenes.empty())
      bloqueo = {{"commandIds", ordenes}};
  hechas.acciones = {{"desbloqueo", desbloqueo},
                     {"bloqueo", bloqueo},
                     {"sugerirDesbloquear", d.sugerir_desbloquear},
                     {"sugerirBloquear", d.sugerir_bloquear},
                     {"sugerirLiberar", d.sugerir_liberar}};
  return hechas;
}
