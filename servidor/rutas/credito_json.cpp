/*
 * Turns stored credits, payments, collection actions and business data into the JSON the interface
 * reads, querying the database for what a CreditoGuardado does not carry. credito_json builds a
 * list entry from the credit and its computed Situacion and, with `detalle`, adds the plan,
 * instalments, payments, adjustments, collection actions and linked credits through
 * agregar_detalle. Absent optional values in the credit come out as JSON null, but in adjustments,
 * payments and collection actions an absent note, motive or reference drops the key instead. Rows
 * are read with base.consulta and stepped with paso until it returns false.
 */
#include "credito_json.hpp"

#include "fechas.hpp"

using namespace credito;

namespace {

// Absent dates come out as null rather than an omitted key, so the interface always finds the
// field.
json dia_o_nulo(const std::optional<Dia>& d) { return d ? json(texto_de_dia(*d)) : json(nullptr); }
json texto_o_nulo(const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); }

// `pendiente` breaks out of the switch, so it and any value outside the four cases both give
// "PENDIENTE".
const char* texto_de_cuota(EstadoCuota e) {
  switch (e) {
    case EstadoCuota::pagada:
      return "PAGADA";
    case EstadoCuota::parcial:
      return "PARCIAL";
    case EstadoCuota::vencida:
      return "VENCIDA";
    case EstadoCuota::pendiente:
      break;
  }
  return "PENDIENTE";
}

json cuota_json(const Cuota& q) {
  return {{"numero", q.plan.numero},
          {"vence", texto_de_dia(q.plan.vence)},
          {"monto", q.plan.monto},
          {"pagado", q.pagado},
          {"descontado", q.descontado},
          {"recargo", q.recargo},
          {"recargoPagado", q.recargo_pagado},
          {"recargoCondonado", q.recargo_condonado},
          {"saldo", q.saldo()},
          {"estado", texto_de_cuota(q.estado)},
          {"diasAtraso", q.dias_atraso},
          {"pagadaEn", dia_o_nulo(q.pagada_en)}};
}

// The last promise, unless a payment was recorded after it.
json promesa(Base& base, const std::string& credito_id) {
  // Takes the newest promise with a date; rowid breaks ties between promises created in the same
  // millisecond.
  auto s = base.consulta(
      "SELECT promesa_fecha, promesa_monto, creado_ms FROM gestiones WHERE credito_id = ?1 AND "
      "resultado = 'PROMESA' AND promesa_fecha IS NOT NULL ORDER BY creado_ms DESC, rowid DESC LIMIT 1",
      credito_id);
  if (!s.paso()) return nullptr;
  // Only a non-annulled payment registered strictly after the promise hides it. A promise created
  // at 1000 ms with a payment at 1000 ms is still shown, while a payment at 1001 ms hides it.
  auto pago =
      base.consulta("SELECT 1 FROM pagos WHERE credito_id = ?1 AND anulado_ms IS NULL AND registrado_ms > ?2 LIMIT 1",
                    credito_id, s.entero(2));
  if (pago.paso()) return nullptr;
  return {{"fecha", s.texto(0)}, {"monto", s.entero(1)}};
}

json equipos_json(const std::vector<EquipoVinculado>& equipos) {
  json lista = json::array();
  for (const auto& e : equipos)
    lista.push_back({{"id", e.id},
                     {"nombre", e.nombre},
                     {"estado", e.estado},
                     {"liberado", e.liberado},
                     {"bloqueadoPorMora", e.bloqueado_por_mora}});
  return lista;
}

// Adjustments come in their `orden` sequence. `registradoPor` carries only the name and is left
// out when there is no registrar or the user row is gone.
json ajustes_json(Base& base, const std::string& credito_id) {
  json lista = json::array();
  auto s = base.consulta(
      "SELECT id, tipo, monto, fecha, motivo, registrado_por, anulado FROM ajustes WHERE credito_id = ?1 "
      "ORDER BY orden",
      credito_id);
  while (s.paso()) {
    json a = {{"id", s.texto(0)},
              {"tipo", s.texto(1)},
              {"monto", s.entero(2)},
              {"fecha", s.texto(3)},
              {"anulado", s.entero(6) != 0}};
    if (auto m = s.texto_opcional(4)) a["motivo"] = *m;
    json quien = usuario_json(base, s.texto_opcional(5));
    if (!quien.is_null()) a["registradoPor"] = {{"nombre", quien["nombre"]}};
    lista.push_back(a);
  }
  return lista;
}

json gestiones_json(Base& base, const std::string& credito_id) {
  json lista = json::array();
  // Each row is loaded again through gestion_json, one query per collection action, ordered by
  // creation time and then rowid.
  auto s = base.consulta("SELECT id FROM gestiones WHERE credito_id = ?1 ORDER BY creado_ms, rowid", credito_id);
  while (s.paso()) lista.push_back(gestion_json(base, s.texto(0)));
  return lista;
}

json cliente_corto(Base& base, const Contexto& ctx, const std::string& id, bool detalle) {
  auto cliente = cliente_json(base, ctx.negocio_id, id);
  // A missing client still gives an entry with an empty name, so the credit can be listed.
  if (!cliente) return {{"id", id}, {"nombre", ""}, {"telefono", nullptr}};
  json corto = {{"id", id}, {"nombre", (*cliente)["nombre"]}, {"telefono", (*cliente)["telefono"]}};
  // With `detalle`, these three fields are copied as cliente_json returned them.
  if (detalle)
    for (const char* k : {"documento", "telefono2", "direccion"}) corto[k] = (*cliente)[k];
  return corto;
}

// Null both when there is no link and when the linked credit is not found in this business.
json referencia_de(Base& base, const Contexto& ctx, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  auto otro = cargar_credito(base, ctx.negocio_id, *id);
  if (!otro) return nullptr;
  return {{"id", otro->id}, {"codigo", otro->codigo()}};
}

void agregar_detalle(json& j, Base& base, const Contexto& ctx, const CreditoGuardado& c, const Situacion& e) {
  const auto& t = e.totales;
  j["totales"] = {{"pagado", t.pagado},
                  {"saldoInicial", t.saldo_inicial},
                  {"descontado", t.descontado},
                  {"recargos", t.recargos},
                  {"recargosPendientes", t.recargos_pendientes},
                  {"condonado", t.condonado}};
  j["precio"] = c.precio;
  j["prima"] = c.prima;
  j["financiado"] = c.financiado;
  j["cargoFinanciamiento"] = c.cargo;
  j["primaMetodo"] = c.prima_metodo;
  j["tasaBp"] = c.tasa_bp ? json(*c.tasa_bp) : json(nullptr);
  j["montoCuota"] = c.monto_cuota ? json(*c.monto_cuota) : json(nullptr);
  j["numeroCuotas"] = c.numero_cuotas;
  j["frecuencia"] = texto_de_frecuencia(c.frecuencia);
  j["primerVencimiento"] = texto_de_dia(c.primer_vencimiento);
  j["diasGracia"] = c.motor.dias_gracia;
  j["mora"] = {{"tipo", texto_de_mora(c.motor.mora.tipo)}, {"valor", c.motor.mora.valor}};
  j["bloqueoAutomatico"] = c.bloqueo_automatico;
  j["notas"] = texto_o_nulo(c.notas);
  j["fechaCorte"] = dia_o_nulo(c.motor.fecha_corte);
  j["cuotas"] = json::array();
  for (const auto& q : e.cuotas) j["cuotas"].push_back(cuota_json(q));
  j["pagos"] = json::array();
  for (const auto& p : pagos_del_credito(base, c.id)) j["pagos"].push_back(pago_json(base, p));
  j["ajustes"] = ajustes_json(base, c.id);
  j["gestiones"] = gestiones_json(base, c.id);
  // Shown only for the ANULADO state with a closing record; a closing record under any other state
  // gives null here.
  j["anulado"] = c.estado == "ANULADO" && c.cierre
                     ? json{{"en", instante_iso(c.cierre->en_ms)}, {"motivo", c.cierre->motivo}}
                     : json(nullptr);
  j["reestructuradoEn"] = referencia_de(base, ctx, c.reestructurado_en);
  j["origen"] = referencia_de(base, ctx, c.origen);
}

}  // namespace

// Looked up by id alone, with no business in the query.
json usuario_json(Base& base, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  auto s = base.consulta("SELECT nombre FROM usuarios WHERE id = ?1", *id);
  if (!s.paso()) return nullptr;
  return {{"id", *id}, {"nombre", s.texto(0)}};
}

json credito_json(Base& base, const Contexto& ctx, const CreditoGuardado& c, const Situacion& e, bool detalle) {
  auto equipos = equipos_vinculados(base, ctx, c.id);
  bool por_mora = false;
  // Released devices never count; a single unreleased device blocked for arrears marks the whole
  // credit.
  for (const auto& eq : equipos) por_mora = por_mora || (!eq.liberado && eq.bloqueado_por_mora);
  json j = {{"id", c.id},
            {"codigo", c.codigo()},
            {"cliente", cliente_corto(base, ctx, c.cliente_id, detalle)},
            {"articulo", c.articulo},
            {"fechaVenta", texto_de_dia(c.fecha_venta)},
            {"estado", c.estado},
            {"estadoCobro", texto_de_cobro(c, e)},
            {"diasAtraso", e.dias_atraso},
            {"saldo", e.saldo},
            {"total", e.total},
            {"vencido", e.vencido},
            {"proximoVence", dia_o_nulo(e.proximo_vence)},
            {"proximoMonto", e.proximo_vence ? json(e.proximo_monto) : json(nullptr)},
            {"promesa", promesa(base, c.id)},
            {"equipos", equipos_json(equipos)},
            {"bloqueadoPorMora", por_mora},
            {"pausaBloqueoHasta", dia_o_nulo(c.pausa_bloqueo_hasta)},
            {"saldoAFavor", e.saldo_a_favor}};
  if (detalle) agregar_detalle(j, base, ctx, c, e);
  return j;
}

// Always with `detalle`, computed on the context's day; null when the credit is not in this
// business.
json credito_actual(Base& base, const Contexto& ctx, const std::string& id) {
  auto c = cargar_credito(base, ctx.negocio_id, id);
  if (!c) return nullptr;
  return credito_json(base, ctx, *c, situacion_de(*c, ctx), true);
}

json pago_json(Base& base, const PagoGuardado& p) {
  json j = {{"id", p.id},
            {"recibo", p.recibo},
            {"numero", p.numero},
            {"fecha", texto_de_dia(p.fecha)},
            {"monto", p.monto},
            {"metodo", p.metodo},
            {"registradoPor", usuario_json(base, p.registrado_por)},
            {"registradoAt", instante_iso(p.registrado_ms)},
            {"anulado",
             p.anulado ? json{{"en", instante_iso(p.anulado->en_ms)}, {"motivo", p.anulado->motivo}} : json(nullptr)}};
  if (p.referencia) j["referencia"] = *p.referencia;
  if (p.nota) j["nota"] = *p.nota;
  return j;
}

json gestion_json(Base& base, const std::string& id) {
  auto s = base.consulta(
      "SELECT tipo, resultado, promesa_fecha, promesa_monto, nota, registrado_por, creado_ms FROM gestiones "
      "WHERE id = ?1",
      id);
  if (!s.paso()) return nullptr;
  json g = {{"id", id}, {"tipo", s.texto(0)}, {"resultado", s.texto(1)}, {"createdAt", instante_iso(s.entero(6))}};
  if (auto f = s.texto_opcional(2)) {
    g["promesaFecha"] = *f;
    g["promesaMonto"] = s.entero(3);
  }
  if (auto n = s.texto_opcional(4)) g["nota"] = *n;
  json quien = usuario_json(base, s.texto_opcional(5));
  // Unlike adjustments, `registradoPor` is always present here, with an empty name when the user
  // is missing.
  g["registradoPor"] = {{"nombre", quien.is_null() ? json("") : quien["nombre"]}};
  return g;
}

json negocio_de_documento(Base& base, const std::string& negocio_id) {
  auto s = base.consulta(
      "SELECT nombre, direccion, telefono, documento_fiscal, logo_tipo, logo, pais, moneda FROM negocios "
      "WHERE id = ?1",
      negocio_id);
  if (!s.paso()) return nullptr;
  json logo = nullptr;
  // The logo appears only when both the type and the data are non-null. Column 5 is placed after
  // ";base64," as stored, with no encoding done here.
  if (!s.es_nulo(4) && !s.es_nulo(5)) logo = "data:" + s.texto(4) + ";base64," + s.texto(5);
  return {{"nombre", s.texto(0)},
          {"direccion", texto_o_nulo(s.texto_opcional(1))},
          {"telefono", texto_o_nulo(s.texto_opcional(2))},
          {"documentoFiscal", texto_o_nulo(s.texto_opcional(3))},
          {"logo", logo},
          {"pais", s.texto(6)},
          {"moneda", s.texto(7)}};
}
