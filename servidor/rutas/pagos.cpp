// Money on a credit: payments and their annulment, the receipt's data,
// adjustments (forgiving late fees, discounts), the settlement quote and
// the settlement. Every money write runs once per idempotency key.
#include "areas.hpp"
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "idempotencia.hpp"
#include "movimientos.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {

// The answer of every money movement: the credit and what was done with its phones.
json respuesta_de_movimiento(Base& base, const Contexto& ctx, const std::string& credito_id, const json& acciones) {
  // Called after the writes, so the credit shown already includes this movement.
  return {{"credito", credito_actual(base, ctx, credito_id)}, {"acciones", acciones}};
}

// The checks run in order and the first failure is the answer: unreadable, future, before the
// sale, before the cut-off, then the late-entry rule. With hoy on the 10th, any role may date a
// payment the 9th; the 8th needs ajustes.credito (else 403) and a note.
std::expected<Dia, Respuesta> fecha_del_pago(const json& c, const Contexto& ctx, const Pedido& p,
                                             const CreditoGuardado& credito, bool hay_nota) {
  // A missing or null fecha means today and skips every check below.
  if (!c.contains("fecha") || c["fecha"].is_null()) return ctx.hoy;
  const std::string* texto = texto_de(c, "fecha");
  auto fecha = texto ? leer_fecha_escrita(*texto) : std::nullopt;
  if (!fecha) return std::unexpected(error_datos("fecha", "Elegí la fecha del pago."));
  if (*fecha > ctx.hoy)
    return std::unexpected(error_datos("fecha", "El pago no puede ser de una fecha que todavía no llegó."));
  if (*fecha < credito.fecha_venta)
    return std::unexpected(error_datos("fecha", "El pago no puede ser de antes de la venta."));
  // What was paid up to the cut-off is already counted as paid before.
  if (credito.motor.fecha_corte && *fecha < *credito.motor.fecha_corte)
    return std::unexpected(error_datos("fecha", "Lo pagado hasta el " + fecha_legible(*credito.motor.fecha_corte) +
                                                    " ya está anotado como pagado antes."));
  // sumar_dias(hoy, -1) is yesterday, so only dates two or more days back reach this rule.
  if (*fecha < sumar_dias(ctx.hoy, -1)) {
    if (!rol_puede(p.sesion->rol, "ajustes.credito"))
      return std::unexpected(
          error_api(403, "permiso", "Solo se puede anotar un pago de hoy o de ayer.", {{"campo", "fecha"}}));
    if (!hay_nota)
      return std::unexpected(
          error_datos("nota", "Para un pago de hace más de un día, contá en una nota por qué se anota tarde."));
  }
  return *fecha;
}

Respuesta pagar(Base& base, const Contexto& ctx, const Pedido& p) {
  // The id comes from the route's :id, and the lookup is limited to the session's business, so
  // another business's credit answers 404.
  auto credito = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!credito) return error_no_encontrado();
  if (!credito->cobrable()) return error_credito_cerrado();
  const json& c = *p.cuerpo;
  auto monto = leer_monto(c, "monto", true);
  if (!monto) return error_datos("monto", "Escribí cuánto pagó.");
  const std::string* metodo = texto_de(c, "metodo");
  if (!metodo || !es_metodo_de_pago(*metodo)) return error_datos("metodo", "Elegí la forma de pago.");
  auto referencia = leer_texto(c, "referencia", 80, "Hasta 80 letras.");
  if (!referencia) return referencia.error();
  auto nota = leer_texto(c, "nota", 300, "Hasta 300 letras.");
  if (!nota) return nota.error();
  // The note is read before the date because whether one was given decides the late-entry rule.
  auto fecha = fecha_del_pago(c, ctx, p, *credito, nota->has_value());
  if (!fecha) return fecha.error();
  // What it owes now, every payment counted whatever its date; the check
  // and the write share this request's transaction.
  if (situacion_de(*credito, ctx).saldo == 0) return error_api(409, "sin_saldo", "No tiene saldo pendiente.");
  // The ceiling depends on the chosen date as well as today, so a backdated payment can fit less
  // than one dated today.
  Dinero maximo = maximo_de_pago(credito->motor, *fecha, ctx.hoy);
  // Nothing fits on an earlier date when later payments already covered
  // what was owed then; dated today, the payment goes after them.
  if (*monto > maximo && maximo == 0 && *fecha < ctx.hoy)
    return error_excede(maximo,
                        "En esa fecha no cabe ningún pago: lo que debía entonces ya lo cubren pagos posteriores. "
                        "Con la fecha de hoy sí se puede anotar.");
  // Every other overflow is refused here with the ceiling, including a zero ceiling on today's
  // date.
  if (*monto > maximo) return error_excede(maximo, "Es más de lo que debe.");

  NuevoPago n{.fecha = *fecha,
              .monto = *monto,
              .metodo = *metodo,
              .referencia = *referencia,
              .nota = *nota,
              .usuario = p.sesion->usuario_id};
  // A payment with no adjustment; the result carries the new payment's id and what was done with
  // the credit's phones.
  auto hecho = registrar_movimiento(base, ctx, *credito, n, std::nullopt);
  // The payment is loaded again by its new id, so the answer shows it as stored. The status is
  // 201, unlike the other money movements.
  return con_json(201, {{"pago", pago_json(base, *cargar_pago(base, ctx.negocio_id, *hecho.pago_id))},
                        {"credito", credito_actual(base, ctx, credito->id)},
                        {"acciones", hecho.acciones}});
}

Respuesta anular_pago(Base& base, const Contexto& ctx, const Pedido& p) {
  auto pago = cargar_pago(base, ctx.negocio_id, p.parametros[0]);
  if (!pago) return error_no_encontrado();
  // Annulling twice is refused, so the annulment data stays that of the first time.
  if (pago->anulado) return error_api(409, "pago_anulado", "Ese pago ya estaba anulado.");
  auto credito = cargar_credito(base, ctx.negocio_id, pago->credito_id);
  // A missing credit answers like a closed one.
  if (!credito || !credito->cobrable()) return error_credito_cerrado();
  Respuesta error;
  auto motivo = leer_motivo(*p.cuerpo, error);
  if (!motivo) return error;
  base.cambiar("UPDATE pagos SET anulado_ms = ?2, anulado_motivo = ?3, anulado_por = ?4 WHERE id = ?1", pago->id,
               ctx.ahora_ms, *motivo, p.sesion->usuario_id);
  // A settlement's discount goes with its payment.
  base.cambiar("UPDATE ajustes SET anulado = 1 WHERE pago_id = ?1", pago->id);
  // Reloaded after the updates so situacion_de counts without the annulled payment; `credito`
  // still holds the state from before.
  auto ahora = cargar_credito(base, ctx.negocio_id, credito->id);
  auto despues = situacion_de(*ahora, ctx);
  auto equipos = equipos_vinculados(base, ctx, credito->id);
  // The phone decision uses the new collection state, the linked devices and the payment's
  // desbloqueo. cumplir carries it out on the reloaded credit, and refrescar runs last.
  auto decision = tras_anular_pago(despues.cobro, para_el_motor(equipos), pago->desbloqueo);
  auto hechas = cumplir(base, ctx, *ahora, equipos, decision);
  refrescar(base, credito->id, ctx);
  return con_json(200, respuesta_de_movimiento(base, ctx, credito->id, hechas.acciones));
}

Respuesta ajustar(Base& base, const Contexto& ctx, const Pedido& p) {
  auto credito = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!credito) return error_no_encontrado();
  if (!credito->cobrable()) return error_credito_cerrado();
  const json& c = *p.cuerpo;
  const std::string* tipo = texto_de(c, "tipo");
  if (!tipo || (*tipo != "CONDONACION" && *tipo != "DESCUENTO"))
    return error_datos("tipo", "Elegí si se perdonan recargos o se descuenta del saldo.");
  auto monto = leer_monto(c, "monto", true);
  if (!monto) return error_datos("monto", "Escribí el monto.");
  Respuesta error;
  auto motivo = leer_motivo(c, error);
  if (!motivo) return error;
  auto antes = situacion_de(*credito, ctx);
  bool condona = *tipo == "CONDONACION";
  // CONDONACION can forgive at most the pending late charges, and DESCUENTO can take at most the
  // balance without them. With a saldo of 1000 and 150 of pending charges, up to 150 can be
  // forgiven and up to 850 discounted.
  Dinero maximo = condona ? antes.totales.recargos_pendientes : antes.saldo - antes.totales.recargos_pendientes;
  if (*monto > maximo)
    return error_excede(maximo, condona ? "Es más que los recargos sin pagar." : "Es más que el saldo sin recargos.");
  NuevoAjuste a{.tipo = *tipo, .monto = *monto, .motivo = *motivo, .usuario = p.sesion->usuario_id};
  auto hecho = registrar_movimiento(base, ctx, *credito, std::nullopt, a);
  return con_json(200, respuesta_de_movimiento(base, ctx, credito->id, hecho.acciones));
}

// Returns the credit together with its quote, so liquidar reuses both without loading the credit
// again.
std::expected<std::pair<CreditoGuardado, Liquidacion>, Respuesta> cotizar(Base& base, const Contexto& ctx,
                                                                          const std::string& id) {
  auto credito = cargar_credito(base, ctx.negocio_id, id);
  if (!credito) return std::unexpected(error_no_encontrado());
  if (!credito->cobrable()) return std::unexpected(error_credito_cerrado());
  return std::pair{*credito, cotizar_liquidacion(situacion_de(*credito, ctx), ctx.hoy)};
}

// Always at the server's own date: an earlier date would waive more charge.
Respuesta cotizacion(Estado& e, const Pedido& p) {
  // Read-only: it is not wrapped in a transaction or an idempotency key, unlike liquidar.
  Contexto ctx = al_dia(e, p);
  auto q = cotizar(e.base(), ctx, p.parametros[0]);
  if (!q) return q.error();
  const auto& l = q->second;
  return con_json(200, {{"fecha", texto_de_dia(ctx.hoy)},
                        {"saldo", l.saldo},
                        {"cargoNoDevengado", l.cargo_no_devengado},
                        {"montoParaLiquidar", l.monto_para_liquidar}});
}

Respuesta liquidar(Base& base, const Contexto& ctx, const Pedido& p) {
  auto q = cotizar(base, ctx, p.parametros[0]);
  if (!q) return q.error();
  auto& [credito, l] = *q;
  if (l.saldo == 0) return error_api(409, "nada_que_liquidar", "No queda nada por liquidar.");
  const json& c = *p.cuerpo;
  auto monto = leer_monto(c, "monto", false);
  // The body must send exactly the amount quoted now. If the quote moved since the client asked,
  // the 409 carries the new figure so it can ask again.
  if (!monto || *monto != l.monto_para_liquidar)
    return error_api(409, "liquidacion_distinta",
                     "Lo que hay que pagar para liquidar cambió. Volvé a calcular antes de cobrar.",
                     {{"montoParaLiquidar", l.monto_para_liquidar}});
  std::optional<NuevoPago> pago;
  // When the quote asks for nothing, no payment is recorded and no method is required; only the
  // discount below applies.
  if (*monto > 0) {
    const std::string* metodo = texto_de(c, "metodo");
    if (!metodo || !es_metodo_de_pago(*metodo)) return error_datos("metodo", "Elegí la forma de pago.");
    auto referencia = leer_texto(c, "referencia", 80, "Hasta 80 letras.");
    if (!referencia) return referencia.error();
    // A settlement payment is always dated today and never carries a note.
    pago = NuevoPago{.fecha = ctx.hoy,
                     .monto = *monto,
                     .metodo = *metodo,
                     .referencia = *referencia,
                     .usuario = p.sesion->usuario_id};
  }
  std::optional<NuevoAjuste> descuento;
  // The charge not yet earned becomes a DESCUENTO written with the payment. registrar_movimiento
  // takes either one or both.
  if (l.cargo_no_devengado > 0)
    descuento = NuevoAjuste{.tipo = "DESCUENTO",
                            .monto = l.cargo_no_devengado,
                            .motivo = "Cargo por financiamiento de cuotas no vencidas, descontado al liquidar",
                            .usuario = p.sesion->usuario_id};
  auto hecho = registrar_movimiento(base, ctx, credito, pago, descuento);
  // The pago member is null when the settlement recorded no payment.
  json pago_hecho = hecho.pago_id ? pago_json(base, *cargar_pago(base, ctx.negocio_id, *hecho.pago_id)) : json(nullptr);
  return con_json(
      200, {{"pago", pago_hecho}, {"credito", credito_actual(base, ctx, credito.id)}, {"acciones", hecho.acciones}});
}

Respuesta recibo(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  auto pago = cargar_pago(e.base(), ctx.negocio_id, p.parametros[0]);
  if (!pago) return error_no_encontrado();
  auto credito = cargar_credito(e.base(), ctx.negocio_id, pago->credito_id);
  // A missing client becomes an empty object, so the receipt shows name "" and a null document.
  json cliente = cliente_json(e.base(), ctx.negocio_id, credito->cliente_id).value_or(json::object());
  json datos = pago_json(e.base(), *pago);
  // The receipt copies only these payment fields, and of the person who registered it only the
  // name.
  json del_pago = {{"recibo", datos["recibo"]},
                   {"fecha", datos["fecha"]},
                   {"monto", datos["monto"]},
                   {"metodo", datos["metodo"]},
                   {"anulado", datos["anulado"]}};
  if (datos.contains("referencia")) del_pago["referencia"] = datos["referencia"];
  if (!datos["registradoPor"].is_null()) del_pago["registradoPor"] = {{"nombre", datos["registradoPor"]["nombre"]}};
  return con_json(
      200,
      {{"negocio", negocio_de_documento(e.base(), ctx.negocio_id)},
       {"pago", del_pago},
       {"cliente", {{"nombre", cliente.value("nombre", "")}, {"documento", cliente.value("documento", json())}}},
       {"credito",
        {{"codigo", credito->codigo()}, {"articulo", credito->articulo}, {"numeroCuotas", credito->numero_cuotas}}},
       {"foto", pago->foto},
       {"leyenda", "Comprobante de pago. No es factura."}});
}

}  // namespace

// Payments, adjustments and settlements run once per required idempotency key. Annulling a payment
// goes through en_transaccion without a key, and the quote and the receipt are plain reads.
void rutas_de_pagos(Rutas& api) {
  api.agregar("POST", "/api/creditos/:id/pagos", Acceso::sesion, una_vez<pagar, Clave::obligatoria, Forma::movimiento>,
              "pagos.registrar");
  api.agregar("POST", "/api/pagos/:id/anular", Acceso::sesion, en_transaccion<anular_pago>, "pagos.anular");
  api.agregar("GET", "/api/pagos/:id/recibo", Acceso::sesion, recibo, "clientes.ver");
  api.agregar("POST", "/api/creditos/:id/ajustes", Acceso::sesion,
              una_vez<ajustar, Clave::obligatoria, Forma::movimiento>, "ajustes.credito");
  api.agregar("GET", "/api/creditos/:id/liquidacion", Acceso::sesion, cotizacion, "ajustes.credito");
  api.agregar("POST", "/api/creditos/:id/liquidar", Acceso::sesion,
              una_vez<liquidar, Clave::obligatoria, Forma::movimiento>, "ajustes.credito");
}
