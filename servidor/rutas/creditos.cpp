// Credits: the list with its totals, one credit, the plan simulation, a new
// sale on instalments, changes to a credit and the contract's data.
// Every query names the session's own business.
#include "areas.hpp"
#include "busqueda.hpp"
#include "cifras.hpp"
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "creditos_alta.hpp"
#include "equipos.hpp"
#include "idempotencia.hpp"
#include "negocio.hpp"
#include "reportes.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {
// Page size; listar stops adding items at this count and only notes that more exist.
constexpr int POR_PAGINA = 30;

// One credit of the list, with its search texts built once while reading the rows.
struct Fila {
  std::string id;
  std::int64_t numero;
  std::string estado_cobro;
  Dinero saldo, vencido;
  std::string busqueda;  // name, code, article and document, normalised
  std::string digitos;   // phones and document, digits only
};

// The accepted values of the `estado` filter of the list.
bool es_estado_de_cobro(const std::string& e) {
  for (const char* v : {"AL_DIA", "POR_VENCER", "ATRASADO", "EN_MORA", "PAGADO", "ANULADO", "REESTRUCTURADO"})
    if (e == v) return true;
  return false;
}

// An empty `cliente_id` matches every credit through `?2 = ''`. Rows come newest number first,
// which listar's cursor relies on.
std::vector<Fila> filas(Base& base, const std::string& negocio, const std::string& cliente_id) {
  auto s = base.consulta(
      "SELECT c.id, c.numero, c.estado_cobro, c.saldo, c.vencido, k.nombre, c.articulo, k.documento, "
      "k.telefono, k.telefono2 FROM creditos c JOIN clientes k ON k.id = c.cliente_id "
      "WHERE c.negocio_id = ?1 AND (?2 = '' OR c.cliente_id = ?2) ORDER BY c.numero DESC",
      negocio, cliente_id);
  std::vector<Fila> lista;
  while (s.paso()) {
    Fila f{s.texto(0), s.entero(1), s.texto(2), s.entero(3), s.entero(4)};
    std::string documento = s.texto_opcional(7).value_or("");
    f.busqueda = normalizar_texto(s.texto(5)) + "\n" + normalizar_texto(codigo_de_credito(f.numero)) + "\n" +
                 normalizar_texto(s.texto(6)) + "\n" + normalizar_texto(documento);
    f.digitos = solo_digitos(s.texto_opcional(8).value_or("")) + "\n" + solo_digitos(s.texto_opcional(9).value_or("")) +
                "\n" + solo_digitos(documento);
    lista.push_back(std::move(f));
  }
  return lista;
}

// Money received today and this month, as the cash report counts it
// (down payments of the day's sales included); a role that sees only its
// own cash gets its own, one that sees neither gets nothing.
std::pair<Dinero, Dinero> cobrado(Base& base, const Contexto& ctx, const SesionActiva& s) {
  // A role with reportes.ver passes an empty user, so all users' cash is counted; one with only
  // caja.propia counts its own. The month runs from its first day up to today.
  bool todo = rol_puede(s.rol, "reportes.ver");
  if (!todo && !rol_puede(s.rol, "caja.propia")) return {0, 0};
  const std::string usuario = todo ? "" : s.usuario_id;
  return {cobrado_en(base, ctx.negocio_id, Periodo{.desde = ctx.hoy, .hasta = ctx.hoy}, usuario),
          cobrado_en(base, ctx.negocio_id, Periodo{.desde = primero_de_mes(ctx.hoy), .hasta = ctx.hoy}, usuario)};
}

// Totals count every credit that passes the filters, not just the page. The cursor is a credit
// number: with cursor "120", items are matching credits numbered below 120, up to 30. If a 31st
// exists, `siguiente` is the last item's number.
Respuesta listar(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  const std::string estado = p.consulta("estado"), cursor = p.consulta("cursor");
  // The name without accents, the code, the article or the document; the
  // phones' digits.
  const Busqueda busqueda(p.consulta("q"));
  if (!estado.empty() && !es_estado_de_cobro(estado)) return error_datos("estado", "Ese estado de cobro no existe.");
  std::int64_t desde = INT64_MAX;
  if (!cursor.empty()) {
    // Digits only and at most 12 of them, so stoll always parses and stays within int64.
    if (cursor.size() > 12 || solo_digitos(cursor) != cursor)
      return error_datos("cursor", "La página pedida no existe.");
    desde = std::stoll(cursor);
  }
  json items = json::array();
  json totales = {{"cantidad", 0}, {"porCobrar", 0}, {"vencido", 0}};
  std::optional<std::int64_t> ultimo;
  bool hay_mas = false;
  for (const auto& f : filas(e.base(), ctx.negocio_id, p.consulta("clienteId"))) {
    if ((!estado.empty() && f.estado_cobro != estado) || !coincide(busqueda, f.busqueda, f.digitos)) continue;
    totales["cantidad"] = totales["cantidad"].get<std::int64_t>() + 1;
    totales["porCobrar"] = totales["porCobrar"].get<Dinero>() + f.saldo;
    totales["vencido"] = totales["vencido"].get<Dinero>() + f.vencido;
    // Rows of earlier pages are skipped only after they were added to the totals.
    if (f.numero >= desde) continue;
    if (static_cast<int>(items.size()) == POR_PAGINA) {
      hay_mas = true;
      continue;
    }
    // The full credit is loaded only for rows that go on the page.
    auto c = cargar_credito(e.base(), ctx.negocio_id, f.id);
    items.push_back(credito_json(e.base(), ctx, *c, situacion_de(*c, ctx), false));
    ultimo = f.numero;
  }
  // Cash totals ignore the list's filters and search.
  auto [hoy, mes] = cobrado(e.base(), ctx, *p.sesion);
  totales["cobradoHoy"] = hoy;
  totales["cobradoMes"] = mes;
  return con_json(
      200,
      {{"items", items}, {"siguiente", hay_mas ? json(std::to_string(*ultimo)) : json(nullptr)}, {"totales", totales}});
}

Respuesta traer(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  json c = credito_actual(e.base(), ctx, p.parametros[0]);
  return c.is_null() ? error_no_encontrado() : con_json(200, c);
}

// The route is registered without a permission, so this checks it here: either creating or editing
// credits is enough. It writes nothing and does not call al_dia. Today is the business's own date.
Respuesta simular(Estado& e, const Pedido& p) {
  const auto& rol = p.sesion->rol;
  if (!rol_puede(rol, "creditos.crear") && !rol_puede(rol, "creditos.editar")) return error_permiso();
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto plan = leer_plan(*c, error);
  if (!plan) return error;
  const Dia hoy = *leer_dia(hoy_del_negocio(e.base(), p.sesion->negocio_id, e.ahora()));
  std::optional<Dia> venta;
  if (c->contains("fechaVenta") && !(*c)["fechaVenta"].is_null()) {
    venta = leer_fecha_de_venta(*c, hoy, error);
    if (!venta) return error;
  } else if (plan->primer_vencimiento <= venta_mas_vieja(hoy) ||
             plan->primer_vencimiento > primer_vencimiento_mas_lejano(hoy)) {
    // Without a sale date, whatever sale it may be for.
    return error_datos("primerVencimiento",
                       "Esa fecha está fuera de rango: la primera cuota vence como mucho un año "
                       "después de la venta.");
  }
  auto a = armar_plan(*plan, venta);
  if (!a) return rechazo_de_plan(a.error());
  json cuotas = json::array();
  for (const auto& q : a->cuotas)
    cuotas.push_back({{"numero", q.numero}, {"vence", texto_de_dia(q.vence)}, {"monto", q.monto}});
  return con_json(200, {{"financiado", a->financiado},
                        {"cargoFinanciamiento", a->cargo},
                        {"total", a->total},
                        {"montoCuota", a->monto_cuota},
                        {"cuotas", cuotas}});
}

// The instalments and their total come from the stored schedule (motor.cuotas), not from the
// computed Situacion. The credit's other fields are copied from its detailed JSON.
Respuesta documento(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  auto c = credito_del_pedido(e, p);
  if (!c) return error_no_encontrado();
  // A missing client gives an empty object, so its fields fall back to "" or null below.
  json cliente = cliente_json(e.base(), ctx.negocio_id, c->cliente_id).value_or(json::object());
  json cuotas = json::array();
  Dinero total = 0;
  for (const auto& q : c->motor.cuotas) {
    cuotas.push_back({{"numero", q.numero}, {"vence", texto_de_dia(q.vence)}, {"monto", q.monto}});
    total += q.monto;
  }
  json detalle = credito_json(e.base(), ctx, *c, situacion_de(*c, ctx), true);
  json credito = {{"codigo", c->codigo()}, {"total", total}};
  for (const char* k : {"fechaVenta", "articulo", "precio", "prima", "primaMetodo", "financiado", "cargoFinanciamiento",
                        "tasaBp", "numeroCuotas", "frecuencia", "mora", "diasGracia"})
    credito[k] = detalle[k];
  return con_json(200, {{"negocio", negocio_de_documento(e.base(), ctx.negocio_id)},
                        {"cliente",
                         {{"nombre", cliente.value("nombre", "")},
                          {"documento", cliente.value("documento", json())},
                          {"telefono", cliente.value("telefono", json())},
                          {"direccion", cliente.value("direccion", json())}}},
                        {"credito", credito},
                        {"cuotas", cuotas},
                        {"clausula", clausula_de_consentimiento()}});
}
}  // namespace

// Creating a credit requires an idempotency key and replays as a credit; editing runs in a single
// transaction. Simulation carries no permission here because simular checks it itself.
void rutas_de_creditos(Rutas& api) {
  api.agregar("GET", "/api/creditos", Acceso::sesion, listar, "clientes.ver");
  api.agregar("POST", "/api/creditos", Acceso::sesion, una_vez<crear_credito, Clave::obligatoria, Forma::credito>,
              "creditos.crear");
  api.agregar("POST", "/api/creditos/simular", Acceso::sesion, simular);
  api.agregar("GET", "/api/creditos/:id", Acceso::sesion, traer, "clientes.ver");
  api.agregar("PATCH", "/api/creditos/:id", Acceso::sesion, en_transaccion<cambiar_credito>, "creditos.editar");
  api.agregar("GET", "/api/creditos/:id/documento", Acceso::sesion, documento, "clientes.ver");
}
