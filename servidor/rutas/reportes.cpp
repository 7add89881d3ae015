// Reports: the agenda of a day, the portfolio summary, the cash of a period
// (reportes_caja.cpp) and the CSV exports (exportar.cpp). Figures are the
// credit engine's, on the business's day; every query names the session's
// own business.
#include "reportes.hpp"

#include <map>
#include <set>

#include "areas.hpp"
#include "cifras.hpp"
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {

// Only credits in estado ACTIVO, in numero order. All ids are read before any credit loads, so the
// listing statement is done before cargar_credito queries. Each id is assumed to load, since the
// result is dereferenced.
std::vector<CreditoGuardado> creditos_abiertos(Base& base, const std::string& negocio_id) {
  std::vector<std::string> ids;
  auto s =
      base.consulta("SELECT id FROM creditos WHERE negocio_id = ?1 AND estado = 'ACTIVO' ORDER BY numero", negocio_id);
  while (s.paso()) ids.push_back(s.texto(0));
  std::vector<CreditoGuardado> lista;
  for (const auto& id : ids) lista.push_back(*cargar_credito(base, negocio_id, id));
  return lista;
}

// The credits whose last promise is for `dia` (the credit's answer drops a
// promise that a later payment settled).
std::set<std::string> con_promesa_para(Base& base, const std::string& negocio_id, Dia dia) {
  std::set<std::string> ids;
  // Any promise recorded for that day qualifies, not only the latest, so this is a prefilter;
  // agenda then checks the credit's current promise.
  auto s = base.consulta(
      "SELECT DISTINCT g.credito_id FROM gestiones g JOIN creditos c ON c.id = g.credito_id "
      "WHERE c.negocio_id = ?1 AND g.resultado = 'PROMESA' AND g.promesa_fecha = ?2",
      negocio_id, texto_de_dia(dia));
  while (s.paso()) ids.insert(s.texto(0));
  return ids;
}

// True when some linked device is neither released nor being released; a credit with no linked
// devices has nothing left to release.
bool queda_por_liberar(Base& base, const Contexto& ctx, const std::string& id) {
  for (const auto& eq : equipos_vinculados(base, ctx, id))
    if (!eq.liberado && !eq.liberacion_en_camino) return true;
  return false;
}

// Promises for the day, instalments due that day, credits late, and paid
// credits whose phone is still held; a credit appears in each list it fits.
Respuesta agenda(Estado& e, const Pedido& p) {
  // ctx keeps the real day, while dia is the same context moved to ?fecha when one is given. Every
  // situation and JSON below is computed on dia. An unreadable fecha is refused rather than
  // replaced by today.
  Contexto ctx = al_dia(e, p);
  Contexto dia = ctx;
  if (const std::string fecha = p.consulta("fecha"); !fecha.empty()) {
    auto d = leer_dia(fecha);
    if (!d) return error_datos("fecha", "Elegí el día de la agenda.");
    dia.hoy = *d;
  }
  auto prometidos = con_promesa_para(e.base(), ctx.negocio_id, dia.hoy);
  json promesas = json::array(), vencen = json::array(), por_liberar = json::array();
  std::vector<std::pair<Situacion, json>> atrasados;
  for (const auto& c : creditos_abiertos(e.base(), ctx.negocio_id)) {
    Situacion s = situacion_de(c, dia);
    bool pagado = s.cobro == Cobro::pagado;
    // A paid credit appears only while a device is still held, and then only under porLiberar.
    if (pagado && !queda_por_liberar(e.base(), ctx, c.id)) continue;
    bool vence = s.proximo_vence == dia.hoy;
    // Skipped when there is nothing for the day: not due that day, nothing overdue and no promise
    // recorded for it.
    if (!pagado && !vence && s.vencido == 0 && !prometidos.contains(c.id)) continue;
    json j = credito_json(e.base(), dia, c, s, false);
    if (pagado) {
      por_liberar.push_back(j);
      continue;
    }
    // Goes under promesasHoy only when the credit's answer still carries a promise dated that day.
    // The prefilter also lets through promises the answer dropped.
    if (j["promesa"].is_object() && j["promesa"]["fecha"] == texto_de_dia(dia.hoy)) promesas.push_back(j);
    if (vence) vencen.push_back(j);
    if (s.vencido > 0) atrasados.emplace_back(std::move(s), std::move(j));
  }
  // The longest late first, then the largest amount overdue.
  std::stable_sort(atrasados.begin(), atrasados.end(), [](const auto& a, const auto& b) {
    // 30 days late comes before 10 days late whatever the amounts; at 10 days each, 500 overdue
    // comes before 200. stable_sort keeps numero order for full ties.
    if (a.first.dias_atraso != b.first.dias_atraso) return a.first.dias_atraso > b.first.dias_atraso;
    return a.first.vencido > b.first.vencido;
  });
  json lista_atrasados = json::array();
  for (auto& [s, j] : atrasados) lista_atrasados.push_back(std::move(j));
  return con_json(200, {{"fecha", texto_de_dia(dia.hoy)},
                        {"promesasHoy", promesas},
                        {"vencenHoy", vencen},
                        {"atrasados", lista_atrasados},
                        {"porLiberar", por_liberar}});
}

Dinero cobrado_entre(Base& base, const std::string& negocio_id, Dia desde, Dia hasta) {
  // The empty user selects everyone's money.
  return cobrado_en(base, negocio_id, Periodo{.desde = desde, .hasta = hasta}, "");
}

// The figures of the open credits on one day.
struct Cifras {
  // Must be set before sumar, which measures the buckets and both windows from it.
  Dia hoy;
  Dinero por_cobrar = 0, vencido = 0, en_mora = 0, proximos7 = 0, proximos30 = 0;
  int activos = 0;
  std::set<std::string> clientes_en_mora;
  std::map<std::string, std::pair<int, Dinero>> tramos;  // credits and amount

  // Paid credits are skipped, so activos counts unpaid open credits. A credit in mora adds its
  // whole balance to en_mora, and its client counts once however many credits they hold.
  void sumar(const CreditoGuardado& c, const Situacion& s) {
    if (s.cobro == Cobro::pagado) return;
    ++activos;
    por_cobrar += s.saldo;
    vencido += s.vencido;
    if (s.cobro == Cobro::en_mora) {
      clientes_en_mora.insert(c.cliente_id);
      en_mora += s.saldo;
    }
    // An empty bucket name means the credit falls in no aging bucket.
    if (auto t = tramo_de_atraso(s, hoy); !t.empty()) {
      ++tramos[t].first;
      tramos[t].second += s.vencido;
    }
    // Both windows start today and include their last day: hoy to hoy+6 is 7 days, hoy to hoy+29
    // is 30.
    proximos7 += por_vencer_entre(s, hoy, sumar_dias(hoy, 6));
    proximos30 += por_vencer_entre(s, hoy, sumar_dias(hoy, 29));
  }

  json antiguedad() {
    json lista = json::array();
    for (const char* t : TRAMOS) {
      // Not const, because tramos[t] inserts a zero entry for any bucket no credit reached. The
      // list follows TRAMOS order, so every bucket shows, even at zero, except "0".
      auto [creditos, monto] = tramos[t];
      // Late fees alone are a bucket only when there are any.
      if (std::string_view(t) == "0" && creditos == 0) continue;
      lista.push_back({{"tramo", t}, {"creditos", creditos}, {"monto", monto}});
    }
    return lista;
  }

  json cartera() const {
    // Tenths of a percent, rounded half up.
    double pct = por_cobrar > 0 ? static_cast<double>(redondear(en_mora, 1000, por_cobrar)) / 10.0 : 0.0;
    return {{"porCobrar", por_cobrar},
            {"creditosActivos", activos},
            {"vencido", vencido},
            {"clientesEnMora", clientes_en_mora.size()},
            {"enMoraPct", pct}};
  }
};

Respuesta resumen(Estado& e, const Pedido& p) {
  // All three cobrado figures end today: today alone, since the week's Monday, and since the
  // month's first day.
  Contexto ctx = al_dia(e, p);
  const Dia hoy = ctx.hoy;
  Cifras cifras{.hoy = hoy};
  for (const auto& c : creditos_abiertos(e.base(), ctx.negocio_id)) cifras.sumar(c, situacion_de(c, ctx));
  return con_json(200, {{"cartera", cifras.cartera()},
                        {"cobrado",
                         {{"hoy", cobrado_entre(e.base(), ctx.negocio_id, hoy, hoy)},
                          {"semana", cobrado_entre(e.base(), ctx.negocio_id, lunes_de(hoy), hoy)},
                          {"mes", cobrado_entre(e.base(), ctx.negocio_id, primero_de_mes(hoy), hoy)}}},
                        {"antiguedad", cifras.antiguedad()},
                        {"proyeccion", {{"proximos7", cifras.proximos7}, {"proximos30", cifras.proximos30}}},
                        {"hoy", texto_de_dia(hoy)}});
}

Respuesta periodo_invalido(std::string_view mensaje) { return error_api(400, "periodo_invalido", mensaje); }

}  // namespace

// Checks run in order, so the first failure is the message returned: both dates readable, desde
// not after hasta, then desde not after today. hasta may lie in the future. With tope_anual, 365
// days between the dates passes and 366 is refused.
std::expected<Periodo, Respuesta> leer_periodo(const Pedido& p, Dia hoy, bool tope_anual) {
  auto desde = leer_dia(p.consulta("desde")), hasta = leer_dia(p.consulta("hasta"));
  if (!desde || !hasta) return std::unexpected(periodo_invalido("Elegí las dos fechas."));
  if (*desde > *hasta) return std::unexpected(periodo_invalido("La fecha de inicio va antes que la de fin."));
  if (*desde > hoy)
    return std::unexpected(periodo_invalido("El rango empieza después de hoy: todavía no hay cobros ahí."));
  if (tope_anual && dias_entre(*desde, *hasta) >= 366)
    return std::unexpected(periodo_invalido("Elegí como mucho un año. Para más tiempo, usá Exportar."));
  return Periodo{*desde, *hasta};
}

// An unknown code gives an empty label; the lookup is a linear scan over the seven pairs.
const char* etiqueta_de_cobro(const std::string& e) {
  static const std::pair<const char*, const char*> ETIQUETAS[] = {{"AL_DIA", "Al día"},
                                                                  {"POR_VENCER", "Por vencer"},
                                                                  {"ATRASADO", "Atrasado"},
                                                                  {"EN_MORA", "En mora"},
                                                                  {"PAGADO", "Pagado"},
                                                                  {"ANULADO", "Anulado"},
                                                                  {"REESTRUCTURADO", "Reestructurado"}};
  for (auto [codigo, etiqueta] : ETIQUETAS)
    if (e == codigo) return etiqueta;
  return "";
}

// As with etiqueta_de_cobro, an unknown method gives an empty label.
const char* etiqueta_de_metodo(const std::string& m) {
  static const std::pair<const char*, const char*> ETIQUETAS[] = {
      {"EFECTIVO", "Efectivo"}, {"TRANSFERENCIA", "Transferencia"}, {"TARJETA", "Tarjeta"},
      {"DEPOSITO", "Depósito"}, {"BILLETERA", "Billetera"},         {"OTRO", "Otro"}};
  for (auto [codigo, etiqueta] : ETIQUETAS)
    if (m == codigo) return etiqueta;
  return "";
}

void rutas_de_reportes(Rutas& api) {
  // caja is registered without a permission name because the handler chooses between reportes.ver
  // and caja.propia itself.
  api.agregar("GET", "/api/reportes/agenda", Acceso::sesion, agenda, "clientes.ver");
  api.agregar("GET", "/api/reportes/resumen", Acceso::sesion, resumen, "reportes.ver");
  // Everyone's cash with "reportes.ver", one's own with "caja.propia".
  api.agregar("GET", "/api/reportes/caja", Acceso::sesion, caja);
  api.agregar("GET", "/api/reportes/exportar", Acceso::sesion, exportar, "reportes.ver");
}
