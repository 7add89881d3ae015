// Closing and restructuring credits, and the collection actions on them.
#include "cartera.hpp"
#include "cripto.hpp"
#include "enlace_equipos.hpp"

using namespace credito;

// Writes the closing state, day, instant, reason and user onto the credit row, then runs refrescar
// so the stored summary follows the new state; reestructurado_en stays NULL unless a replacement
// credit is given.
void cerrar_credito(Base& base, const Contexto& ctx, const std::string& id, const std::string& estado,
                    const std::string& motivo, const std::string& usuario,
                    const std::optional<std::string>& reestructurado_en) {
  base.cambiar(
      "UPDATE creditos SET estado = ?2, cerrado_el = ?3, cerrado_ms = ?4, cierre_motivo = ?5, cerrado_por = ?6, "
      "reestructurado_en = ?7 WHERE id = ?1",
      id, estado, texto_de_dia(ctx.hoy), ctx.ahora_ms, motivo, usuario, reestructurado_en);
  refrescar(base, id, ctx);
}

std::string reestructurar_credito(Base& base, const Contexto& ctx, const CreditoGuardado& viejo, const Plan& plan,
                                  const PlanArmado& armado, const std::string& motivo, const std::string& usuario) {
  // The new credit keeps the old one's client, article, grace days, late fee and blocking setting,
  // is dated today, and records the old id as its origin.
  CreditoNuevo n{.cliente_id = viejo.cliente_id,
                 .articulo = viejo.articulo,
                 .prima_metodo = "EFECTIVO",
                 .creado_por = usuario,
                 .fecha_venta = ctx.hoy,
                 .plan = plan,
                 .armado = armado,
                 .dias_gracia = viejo.motor.dias_gracia,
                 .mora = viejo.motor.mora,
                 .bloqueo_automatico = viejo.bloqueo_automatico,
                 .origen = viejo.id};
  // The replacement is inserted first so that its id exists when the old credit is closed and
  // pointed at it.
  std::string nuevo = insertar_credito(base, ctx, n);
  if (viejo.pausa_bloqueo_hasta)
    base.cambiar("UPDATE creditos SET pausa_bloqueo_hasta = ?2 WHERE id = ?1", nuevo,
                 texto_de_dia(*viejo.pausa_bloqueo_hasta));
  // The equipment moves before the old credit is closed; insertar_credito already refreshed the
  // new credit, but that ran before the move, which is why refrescar runs on it again below.
  mover_equipos(base, viejo.id, nuevo);
  cerrar_credito(base, ctx, viejo.id, "REESTRUCTURADO", motivo, usuario, nuevo);
  refrescar(base, nuevo, ctx);
  return nuevo;
}

void pausar_bloqueo_hasta(Base& base, const CreditoGuardado& c, Dia hasta) {
  // The pause can only move later: a stored date that is equal to or later than the new one stays,
  // as compared by the stored text.
  base.cambiar(
      "UPDATE creditos SET pausa_bloqueo_hasta = ?2 WHERE id = ?1 AND "
      "(pausa_bloqueo_hasta IS NULL OR pausa_bloqueo_hasta < ?2)",
      c.id, texto_de_dia(hasta));
}

std::string anotar_gestion(Base& base, const Contexto& ctx, const CreditoGuardado& c, const GestionNueva& g) {
  std::string id = id_nuevo();
  std::optional<std::string> fecha;
  // A promise is a date and an amount; its date also pauses automatic blocking up to that day.
  if (g.promesa) {
    fecha = texto_de_dia(g.promesa->first);
    pausar_bloqueo_hasta(base, c, g.promesa->first);
  }
  base.cambiar(
      "INSERT INTO gestiones(id, credito_id, tipo, resultado, promesa_fecha, promesa_monto, nota, registrado_por, "
      "creado_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
      id, c.id, g.tipo, g.resultado, fecha, g.promesa ? Valor(g.promesa->second) : Valor(nullptr), g.nota, g.usuario,
      ctx.ahora_ms);
  return id;
}
