// Credits in the store: reading one into the engine's structs, writing a
// new one, and keeping its state of the day.
#include <cstdio>

#include "cartera.hpp"
#include "cripto.hpp"
#include "fechas.hpp"
#include "negocio.hpp"

using namespace credito;

// A stored date that cannot be read throws DatoIlegible instead of giving an empty value.
Dia dia_guardado(const std::string& texto) {
  auto dia = leer_dia(texto);
  if (!dia) throw DatoIlegible("fecha guardada ilegible: \"" + texto + "\"");
  return *dia;
}

namespace {

std::optional<Dia> dia_opcional(const std::optional<std::string>& texto) {
  if (!texto) return std::nullopt;
  return dia_guardado(*texto);
}

// Any text other than the two named ones, including empty text, is read as monthly; mora_de and
// movimiento_de fall back the same way, to no fee and to descuento.
Frecuencia frecuencia_de(const std::string& t) {
  if (t == "SEMANAL") return Frecuencia::semanal;
  if (t == "QUINCENAL") return Frecuencia::quincenal;
  return Frecuencia::mensual;
}

TipoMora mora_de(const std::string& t) {
  if (t == "FIJO") return TipoMora::fijo;
  if (t == "PORCENTAJE") return TipoMora::porcentaje;
  return TipoMora::ninguno;
}

TipoMovimiento movimiento_de(const std::string& t) {
  if (t == "CONDONACION") return TipoMovimiento::condonacion;
  if (t == "SALDO_INICIAL") return TipoMovimiento::saldo_inicial;
  return TipoMovimiento::descuento;
}

// Adds the payments that are not annulled and the adjustments that are not annulled to the
// engine's movements, payments first, with no sorting here; each keeps its fecha and orden.
void leer_movimientos(Base& base, CreditoGuardado& c) {
  auto p =
      base.consulta("SELECT id, fecha, orden, monto FROM pagos WHERE credito_id = ?1 AND anulado_ms IS NULL", c.id);
  while (p.paso())
    c.motor.movimientos.push_back({.id = p.texto(0),
                                   .tipo = TipoMovimiento::pago,
                                   .fecha = dia_guardado(p.texto(1)),
                                   .orden = p.entero(2),
                                   .monto = p.entero(3)});
  auto a =
      base.consulta("SELECT id, tipo, fecha, orden, monto FROM ajustes WHERE credito_id = ?1 AND anulado = 0", c.id);
  while (a.paso())
    c.motor.movimientos.push_back({.id = a.texto(0),
                                   .tipo = movimiento_de(a.texto(1)),
                                   .fecha = dia_guardado(a.texto(2)),
                                   .orden = a.entero(3),
                                   .monto = a.entero(4)});
}

constexpr const char* COLUMNAS =
    "id, negocio_id, cliente_id, numero, articulo, fecha_venta, precio, prima, prima_metodo, financiado, "
    "cargo, tasa_bp, monto_cuota, numero_cuotas, frecuencia, primer_vencimiento, dias_gracia, mora_tipo, "
    "mora_valor, bloqueo_automatico, notas, fecha_corte, estado, cerrado_el, cerrado_ms, cierre_motivo, "
    "reestructurado_en, origen, pausa_bloqueo_hasta, creado_ms";

// The column indices follow the order in COLUMNAS.
CreditoGuardado leer_fila(const Sentencia& s) {
  CreditoGuardado c;
  c.id = s.texto(0);
  c.negocio_id = s.texto(1);
  c.cliente_id = s.texto(2);
  c.numero = s.entero(3);
  c.articulo = s.texto(4);
  c.fecha_venta = dia_guardado(s.texto(5));
  c.precio = s.entero(6);
  c.prima = s.entero(7);
  c.prima_metodo = s.texto(8);
  c.financiado = s.entero(9);
  c.cargo = s.entero(10);
  // tasa_bp and monto_cuota are left empty when NULL; insertar_credito fills in only the one that
  // matches the plan's charge form.
  if (!s.es_nulo(11)) c.tasa_bp = s.entero(11);
  if (!s.es_nulo(12)) c.monto_cuota = s.entero(12);
  c.numero_cuotas = static_cast<int>(s.entero(13));
  c.frecuencia = frecuencia_de(s.texto(14));
  c.primer_vencimiento = dia_guardado(s.texto(15));
  c.motor.dias_gracia = static_cast<int>(s.entero(16));
  c.motor.mora = {mora_de(s.texto(17)), s.entero(18)};
  c.bloqueo_automatico = s.entero(19) != 0;
  c.notas = s.texto_opcional(20);
  c.motor.fecha_corte = dia_opcional(s.texto_opcional(21));
  c.estado = s.texto(22);
  c.motor.cerrado_el = dia_opcional(s.texto_opcional(23));
  // A closing is recorded only when cerrado_ms is set, and it pairs that instant with the reason
  // in column 25.
  if (!s.es_nulo(24)) c.cierre = Anulacion{s.entero(24), s.texto(25)};
  c.reestructurado_en = s.texto_opcional(26);
  c.origen = s.texto_opcional(27);
  c.pausa_bloqueo_hasta = dia_opcional(s.texto_opcional(28));
  c.creado_ms = s.entero(29);
  return c;
}

// Reads the policy as the interface does: each member the stored one when
// it has the right type, else the default.
Politica politica_de(const json& p) {
  Politica r;
  auto entero = [](const json& o, const char* k, int& destino) {
    if (o.is_object() && o.contains(k) && o[k].is_number_integer()) destino = o[k].get<int>();
  };
  auto logico = [](const json& o, const char* k, bool& destino) {
    if (o.is_object() && o.contains(k) && o[k].is_boolean()) destino = o[k].get<bool>();
  };
  entero(p, "diasGracia", r.dias_gracia);
  entero(p, "diasPorVencer", r.dias_por_vencer);
  entero(p, "horaEvaluacion", r.hora_evaluacion);
  entero(p, "maxDiasPromesa", r.max_dias_promesa);
  logico(p, "desbloquearAlPagar", r.desbloquear_al_pagar);
  json bloqueo = p.value("bloqueoAutomatico", json::object());
  logico(bloqueo, "activo", r.bloqueo_activo);
  entero(bloqueo, "diasDeAtraso", r.dias_de_atraso);
  json mora = p.value("mora", json::object());
  if (mora.is_object()) {
    // A mora object with no tipo reads as an empty string and sets no fee, replacing the default.
    r.mora.tipo = mora_de(mora.value("tipo", std::string()));
    if (mora.contains("valor") && mora["valor"].is_number_integer()) r.mora.valor = mora["valor"].get<std::int64_t>();
  }
  return r;
}

}  // namespace

namespace {
// "C-0042", "R-000042": a prefix and the number with leading zeros.
std::string numerado(const char* prefijo, int cifras, std::int64_t numero) {
  char texto[32];
  // %0*lld pads to cifras digits but never cuts a number: ("C", 4, 42) gives "C-0042", and 12345
  // gives "C-12345"; 32 bytes hold a short prefix and any 64-bit number.
  std::snprintf(texto, sizeof texto, "%s-%0*lld", prefijo, cifras, static_cast<long long>(numero));
  return texto;
}
}  // namespace

const char* texto_de_frecuencia(Frecuencia f) {
  switch (f) {
    case Frecuencia::semanal:
      return "SEMANAL";
    case Frecuencia::quincenal:
      return "QUINCENAL";
    case Frecuencia::mensual:
      break;
  }
  // Values with no case of their own, including mensual, come out as "MENSUAL"; texto_de_mora does
  // the same with "NINGUNO".
  return "MENSUAL";
}

const char* texto_de_mora(TipoMora t) {
  switch (t) {
    case TipoMora::fijo:
      return "FIJO";
    case TipoMora::porcentaje:
      return "PORCENTAJE";
    case TipoMora::ninguno:
      break;
  }
  return "NINGUNO";
}

std::string codigo_de_credito(std::int64_t numero) { return numerado("C", 4, numero); }

std::string recibo_de(std::int64_t numero) { return numerado("R", 6, numero); }

std::string CreditoGuardado::codigo() const { return codigo_de_credito(numero); }

std::optional<Contexto> contexto_de(Base& base, const std::string& negocio_id, std::int64_t ahora_ms) {
  // The business record supplies today's date and the time zone, so every caller given this
  // context works with the same "hoy".
  auto n = negocio_json(base, negocio_id, ahora_ms);
  if (!n) return std::nullopt;
  Contexto ctx{.negocio_id = negocio_id, .ahora_ms = ahora_ms};
  std::string zona = (*n)["zonaHoraria"];
  ctx.hoy = dia_guardado((*n)["hoy"]);
  ctx.hora = hora_en_zona(ahora_ms, zona);
  ctx.zona = zona;
  ctx.politica = politica_de((*n)["cobranza"]);
  return ctx;
}

std::int64_t siguiente(Base& base, const std::string& negocio_id, const std::string& nombre) {
  // The first call for a name inserts 1, and each later call adds 1 and returns the new value, so
  // the numbers run 1, 2, 3 for each business and name.
  auto s = base.consulta(
      "INSERT INTO contadores(negocio_id, nombre, valor) VALUES (?1, ?2, 1) "
      "ON CONFLICT(negocio_id, nombre) DO UPDATE SET valor = valor + 1 RETURNING valor",
      negocio_id, nombre);
  s.paso();
  std::int64_t valor = s.entero(0);
  // Steps the statement on until it is done rather than leaving the rest of it to the reset in
  // devolver.
  while (s.paso()) {
  }
  return valor;
}

std::optional<CreditoGuardado> cargar_credito(Base& base, const std::string& negocio_id, const std::string& id) {
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS + " FROM creditos WHERE id = ?1 AND negocio_id = ?2", id,
                         negocio_id);
  if (!s.paso()) return std::nullopt;
  CreditoGuardado c = leer_fila(s);
  // Instalments are read in order of their number and movements are read after them, so the engine
  // gets the full credit in one struct.
  auto q = base.consulta("SELECT numero, vence, monto, cargo FROM cuotas WHERE credito_id = ?1 ORDER BY numero", id);
  while (q.paso())
    c.motor.cuotas.push_back({static_cast<int>(q.entero(0)), dia_guardado(q.texto(1)), q.entero(2), q.entero(3)});
  leer_movimientos(base, c);
  return c;
}

Situacion situacion_de(const CreditoGuardado& c, const Contexto& ctx) {
  // The state is computed for the context's today, with the policy's days-before-due window.
  Situacion e = calcular(c.motor, ctx.hoy, ctx.politica.dias_por_vencer);
  if (!c.cobrable()) {
    // Closed by annulment or restructure: nothing is collected any more.
    e.saldo = e.vencido = 0;
    e.dias_atraso = 0;
    e.proximo_vence.reset();
    e.proximo_monto = 0;
  }
  return e;
}

std::string texto_de_cobro(const CreditoGuardado& c, const Situacion& e) {
  // Closed credits report their stored state, such as "REESTRUCTURADO", in place of a collection
  // state.
  if (!c.cobrable()) return c.estado;
  switch (e.cobro) {
    case Cobro::al_dia:
      return "AL_DIA";
    case Cobro::por_vencer:
      return "POR_VENCER";
    case Cobro::atrasado:
      return "ATRASADO";
    case Cobro::en_mora:
      return "EN_MORA";
    case Cobro::pagado:
      break;
  }
  return "PAGADO";
}

std::string insertar_credito(Base& base, const Contexto& ctx, const CreditoNuevo& n) {
  std::string id = id_nuevo();
  // The credit number comes from the business's "credito" counter, so the first credit of a
  // business is 1, shown as "C-0001".
  std::int64_t numero = siguiente(base, ctx.negocio_id, "credito");
  const Plan& p = n.plan;
  std::optional<std::int64_t> tasa, cuota;
  if (p.forma == FormaCargo::tasa) tasa = p.valor;
  if (p.forma == FormaCargo::cuota) cuota = p.valor;
  std::optional<std::string> corte;
  if (n.fecha_corte) corte = texto_de_dia(*n.fecha_corte);
  base.cambiar(
      "INSERT INTO creditos(id, negocio_id, numero, cliente_id, articulo, fecha_venta, precio, prima, "
      "prima_metodo, financiado, cargo, tasa_bp, monto_cuota, numero_cuotas, frecuencia, primer_vencimiento, "
      "dias_gracia, mora_tipo, mora_valor, bloqueo_automatico, notas, fecha_corte, origen, creado_ms, "
      "creado_por) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
      "?19, ?20, ?21, ?22, ?23, ?24, ?25)",
      id, ctx.negocio_id, numero, n.cliente_id, n.articulo, texto_de_dia(n.fecha_venta), p.precio, p.prima,
      n.prima_metodo, n.armado.financiado, n.armado.cargo, tasa ? Valor(*tasa) : Valor(nullptr),
      cuota ? Valor(*cuota) : Valor(nullptr), static_cast<std::int64_t>(p.numero_cuotas),
      std::string(texto_de_frecuencia(p.frecuencia)), texto_de_dia(p.primer_vencimiento),
      static_cast<std::int64_t>(n.dias_gracia), std::string(texto_de_mora(n.mora.tipo)), n.mora.valor,
      n.bloqueo_automatico, n.notas, corte, n.origen, ctx.ahora_ms, n.creado_por);
  for (const auto& q : n.armado.cuotas)
    base.cambiar("INSERT INTO cuotas(credito_id, numero, vence, monto, cargo) VALUES (?1, ?2, ?3, ?4, ?5)", id,
                 static_cast<std::int64_t>(q.numero), texto_de_dia(q.vence), q.monto, q.cargo);
  // An opening-balance adjustment is written only when an amount paid before is given together
  // with a cut-off date; its order comes from the "movimiento" counter.
  if (n.pagado_antes > 0 && n.fecha_corte)
    base.cambiar(
        "INSERT INTO ajustes(id, credito_id, tipo, monto, fecha, orden, motivo, registrado_por, registrado_ms) "
        "VALUES (?1, ?2, 'SALDO_INICIAL', ?3, ?4, ?5, NULL, ?6, ?7)",
        id_nuevo(), id, n.pagado_antes, texto_de_dia(*n.fecha_corte), siguiente(base, ctx.negocio_id, "movimiento"),
        n.creado_por, ctx.ahora_ms);
  // The currency cannot change once amounts are written in it.
  base.cambiar("UPDATE negocios SET moneda_cambiable = 0 WHERE id = ?1", ctx.negocio_id);
  // Computes and stores the new credit's summary columns before the id is returned.
  refrescar(base, id, ctx);
  return id;
}

Situacion refrescar(Base& base, const std::string& id, const Contexto& ctx) {
  auto c = cargar_credito(base, ctx.negocio_id, id);
  // A credit that cannot be found in the context's business is reported as a database error.
  if (!c) throw ErrorDeBase("refrescar: credito " + id + " no existe");
  Situacion e = situacion_de(*c, ctx);
  std::optional<std::string> proximo;
  if (e.proximo_vence) proximo = texto_de_dia(*e.proximo_vence);
  // proximo_monto is stored as NULL when there is no next due date, and calculado_el records the
  // day this summary was computed for.
  base.cambiar(
      "UPDATE creditos SET estado_cobro = ?2, saldo = ?3, vencido = ?4, dias_atraso = ?5, proximo_vence = ?6, "
      "proximo_monto = ?7, saldo_a_favor = ?8, calculado_el = ?9 WHERE id = ?1",
      id, texto_de_cobro(*c, e), e.saldo, e.vencido, static_cast<std::int64_t>(e.dias_atraso), proximo,
      e.proximo_vence ? Valor(e.proximo_monto) : Valor(nullptr), e.saldo_a_favor, texto_de_dia(ctx.hoy));
  resumir_credito_en_equipos(base, id);
  return e;
}
