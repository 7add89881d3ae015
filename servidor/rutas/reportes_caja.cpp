// The cash of a period: the payments received (annulled ones listed but not
// counted) and the down payments of the period's sales, by method and by
// person. A role that sees only its own cash gets its own, whatever it asks.
#include <algorithm>
#include <map>

#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "reportes.hpp"

using namespace credito;

namespace {

// Sets the order of porMetodo. A method not listed here still counts in the total and per person
// but gets no porMetodo row.
constexpr const char* METODOS[] = {"EFECTIVO", "TRANSFERENCIA", "TARJETA", "DEPOSITO", "BILLETERA", "OTRO"};

struct Suma {
  std::int64_t cantidad = 0;
  Dinero monto = 0;
  void sumar(Dinero m) {
    ++cantidad;
    monto += m;
  }
  json a_json() const { return {{"cantidad", cantidad}, {"monto", monto}}; }
};

// total.cantidad counts only payments not annulled, while total.monto also takes in the down
// payments. Annulled payments appear only in anulaciones and in pagos.
struct Caja {
  Suma total, primas, anulaciones;
  std::map<std::string, Suma> por_metodo, por_usuario;
  json pagos = json::array();
};

// A user that does not resolve, or no user at all, still yields an object with an empty name and
// the id, or an empty id.
json quien(Base& base, const std::optional<std::string>& id) {
  json u = usuario_json(base, id);
  return u.is_null() ? json{{"id", id.value_or("")}, {"nombre", ""}} : u;
}

// The payments of a period (?2 to ?3), of one person (?4) or of everyone ('').
constexpr const char* PAGOS_DEL_PERIODO =
    "p.negocio_id = ?1 AND p.fecha BETWEEN ?2 AND ?3 AND (?4 = '' OR p.registrado_por = ?4)";
// Down payments of the sales of the period: cash that came in with the
// sale. Not those of annulled sales, nor of credits entered with their
// past, whose money never went through this cash.
constexpr const char* PRIMAS_DEL_PERIODO =
    "negocio_id = ?1 AND fecha_venta BETWEEN ?2 AND ?3 AND prima > 0 AND fecha_corte IS NULL "
    "AND estado <> 'ANULADO' AND (?4 = '' OR creado_por = ?4)";

// Every payment of the period goes into k.pagos in date, registration time and receipt order.
// Annulled ones are then counted only in anulaciones. The rest go into the total, by method, and
// by whoever recorded them, under an empty key when nobody is recorded.
void sumar_pagos(Base& base, const Contexto& ctx, const Periodo& periodo, const std::string& usuario, Caja& k) {
  auto s = base.consulta(
      "SELECT p.id, p.numero, p.fecha, p.registrado_ms, k.nombre, c.id, c.numero, p.metodo, p.registrado_por, "
      "p.monto, p.anulado_ms IS NOT NULL FROM pagos p JOIN creditos c ON c.id = p.credito_id "
      "JOIN clientes k ON k.id = c.cliente_id WHERE " +
          std::string(PAGOS_DEL_PERIODO) + " ORDER BY p.fecha, p.registrado_ms, p.numero",
      ctx.negocio_id, texto_de_dia(periodo.desde), texto_de_dia(periodo.hasta), usuario);
  while (s.paso()) {
    // Column 9 is the amount and column 10 the annulled flag, in the SELECT's order.
    const Dinero monto = s.entero(9);
    const bool anulado = s.entero(10) != 0;
    const auto registrado_por = s.texto_opcional(8);
    k.pagos.push_back({{"id", s.texto(0)},
                       {"recibo", recibo_de(s.entero(1))},
                       {"fecha", s.texto(2)},
                       {"registradoAt", instante_iso(s.entero(3))},
                       {"cliente", {{"nombre", s.texto(4)}}},
                       {"creditoId", s.texto(5)},
                       {"creditoCodigo", codigo_de_credito(s.entero(6))},
                       {"metodo", s.texto(7)},
                       {"registradoPor", quien(base, registrado_por)},
                       {"monto", monto},
                       {"anulado", anulado}});
    if (anulado) {
      k.anulaciones.sumar(monto);
      continue;
    }
    k.total.sumar(monto);
    k.por_metodo[s.texto(7)].sumar(monto);
    k.por_usuario[registrado_por.value_or("")].sumar(monto);
  }
}

// Down payments add to primas and to the method and person counts, but only to total.monto, not
// total.cantidad.
void sumar_primas(Base& base, const Contexto& ctx, const Periodo& periodo, const std::string& usuario, Caja& k) {
  auto s =
      base.consulta("SELECT prima, prima_metodo, creado_por FROM creditos WHERE " + std::string(PRIMAS_DEL_PERIODO),
                    ctx.negocio_id, texto_de_dia(periodo.desde), texto_de_dia(periodo.hasta), usuario);
  while (s.paso()) {
    const Dinero prima = s.entero(0);
    k.primas.sumar(prima);
    k.total.monto += prima;
    k.por_metodo[s.texto(1)].sumar(prima);
    k.por_usuario[s.texto_opcional(2).value_or("")].sumar(prima);
  }
}

}  // namespace

// Uses the same two conditions as the cash report, so for the same period and user this equals its
// total. COALESCE turns a period with nothing into 0 instead of null.
Dinero cobrado_en(Base& base, const std::string& negocio_id, const Periodo& periodo, const std::string& usuario) {
  auto s =
      base.consulta("SELECT (SELECT COALESCE(SUM(p.monto), 0) FROM pagos p WHERE " + std::string(PAGOS_DEL_PERIODO) +
                        " AND p.anulado_ms IS NULL) + (SELECT COALESCE(SUM(prima), 0) FROM creditos WHERE " +
                        PRIMAS_DEL_PERIODO + ")",
                    negocio_id, texto_de_dia(periodo.desde), texto_de_dia(periodo.hasta), usuario);
  // An aggregate SELECT always yields exactly one row.
  s.paso();
  return s.entero(0);
}

Respuesta caja(Estado& e, const Pedido& p) {
  const std::string& rol = p.sesion->rol;
  // With reportes.ver, usuarioId picks one person, or everyone when empty. With only caja.propia,
  // the session's own id is used whatever usuarioId says.
  bool todo = rol_puede(rol, "reportes.ver");
  if (!todo && !rol_puede(rol, "caja.propia")) return error_permiso();
  Contexto ctx = al_dia(e, p);
  // Periods of 366 days or more are refused here.
  auto periodo = leer_periodo(p, ctx.hoy, true);
  if (!periodo) return periodo.error();
  const std::string usuario = todo ? p.consulta("usuarioId") : p.sesion->usuario_id;

  Caja k;
  sumar_pagos(e.base(), ctx, *periodo, usuario, k);
  sumar_primas(e.base(), ctx, *periodo, usuario, k);
  json por_metodo = json::array();
  for (const char* m : METODOS)
    if (auto it = k.por_metodo.find(m); it != k.por_metodo.end()) {
      json fila = it->second.a_json();
      fila["metodo"] = m;
      por_metodo.push_back(fila);
    }
  // Sorted by amount, highest first. stable_sort leaves ties in the map's id order, where the
  // empty id of unattributed money comes first.
  std::vector<std::pair<std::string, Suma>> personas(k.por_usuario.begin(), k.por_usuario.end());
  std::stable_sort(personas.begin(), personas.end(),
                   [](const auto& a, const auto& b) { return a.second.monto > b.second.monto; });
  json por_usuario = json::array();
  for (const auto& [id, suma] : personas) {
    json fila = suma.a_json();
    // The empty key turns back into no user, so that row shows an empty id and name.
    fila["usuario"] = quien(e.base(), id.empty() ? std::nullopt : std::optional<std::string>(id));
    por_usuario.push_back(fila);
  }
  return con_json(200, {{"desde", texto_de_dia(periodo->desde)},
                        {"hasta", texto_de_dia(periodo->hasta)},
                        {"total", k.total.monto},
                        {"porMetodo", por_metodo},
                        {"porUsuario", por_usuario},
                        {"primas", k.primas.a_json()},
                        {"anulaciones", k.anulaciones.a_json()},
                        {"pagos", k.pagos}});
}
