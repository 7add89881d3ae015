#include "movimientos.hpp"

#include "credito_comun.hpp"
#include "cripto.hpp"

using namespace credito;

namespace {

// The receipt's picture of the credit around the payment: how the payment
// was spread, and the balance and next instalment before and after.
json foto(const Situacion& antes, const Situacion& despues, const std::string& pago_id) {
  json aplicado = json::array();
  for (const auto& ap : despues.aplicaciones)
    if (ap.movimiento == pago_id)
      for (const auto& parte : ap.partes)
        aplicado.push_back({{"cuota", parte.cuota}, {"capital", parte.capital}, {"recargo", parte.recargo}});
  int pagadas = 0;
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
  Situacion antes = situacion_de(credito, ctx);
  if (pago) hecho.pago_id = insertar_pago(base, ctx, credito.id, *pago);
  if (ajuste)
    base.cambiar(
        "INSERT INTO ajustes(id, credito_id, tipo, monto, fecha, orden, motivo, registrado_por, registrado_ms, "
        "pago_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        id_nuevo(), credito.id, ajuste->tipo, ajuste->monto, texto_de_dia(ctx.hoy),
        siguiente(base, ctx.negocio_id, "movimiento"), ajuste->motivo, ajuste->usuario, ctx.ahora_ms, hecho.pago_id);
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
  refrescar(base, credito.id, ctx);
  return hecho;
}
