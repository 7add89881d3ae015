// Closing a credit: annulment (only without live payments) and restructure
// (the balance of today becomes a new credit, the old one is closed and
// its phones move to the new one).
#include "areas.hpp"
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "idempotencia.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {

// Open, still collected and owing something.
std::optional<Respuesta> no_se_cobra(const CreditoGuardado& c, const Contexto& ctx) {
  if (!c.cobrable() || situacion_de(c, ctx).cobro == Cobro::pagado) return error_credito_cerrado();
  return std::nullopt;
}

Respuesta anular_credito(Base& base, const Contexto& ctx, const Pedido& p) {
  auto c = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!c) return error_no_encontrado();
  if (auto no = no_se_cobra(*c, ctx)) return *no;
  Respuesta error;
  auto motivo = leer_motivo(*p.cuerpo, error);
  if (!motivo) return error;
  auto s = base.consulta("SELECT 1 FROM pagos WHERE credito_id = ?1 AND anulado_ms IS NULL LIMIT 1", c->id);
  if (s.paso()) return error_api(409, "tiene_pagos", "Tiene pagos registrados. Primero se anulan los pagos.");
  cerrar_credito(base, ctx, c->id, "ANULADO", *motivo, p.sesion->usuario_id, std::nullopt);
  return con_json(200, credito_actual(base, ctx, c->id));
}

Respuesta reestructurar(Base& base, const Contexto& ctx, const Pedido& p) {
  auto c = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!c) return error_no_encontrado();
  if (auto no = no_se_cobra(*c, ctx)) return *no;
  const json& cuerpo = *p.cuerpo;
  Respuesta error;
  auto motivo = leer_motivo(cuerpo, error);
  if (!motivo) return error;
  auto plan = leer_plan(cuerpo, error);
  if (!plan) return error;
  if (plan->prima != 0) return error_datos("prima", "Al reestructurar no hay prima: todo el saldo pasa al plan.");
  // The plan was drawn on the balance the screen showed; a payment or a
  // late fee since then changes what is being restructured.
  Dinero saldo = situacion_de(*c, ctx).saldo;
  if (plan->precio != saldo)
    return error_api(409, "saldo_distinto",
                     "El saldo cambió mientras armabas el plan. Revisá el plan con el saldo de ahora.",
                     {{"saldo", saldo}});
  auto armado = armar_plan(*plan, ctx.hoy);
  if (!armado) return rechazo_de_plan(armado.error());
  std::string nuevo = reestructurar_credito(base, ctx, *c, *plan, *armado, *motivo, p.sesion->usuario_id);
  return con_json(201, credito_actual(base, ctx, nuevo));
}

}  // namespace

void rutas_de_cierre_de_creditos(Rutas& api) {
  api.agregar("POST", "/api/creditos/:id/anular", Acceso::sesion, en_transaccion<anular_credito>, "creditos.anular");
  api.agregar("POST", "/api/creditos/:id/reestructurar", Acceso::sesion,
              una_vez<reestructurar, Clave::obligatoria, Forma::credito>, "creditos.editar");
}
