// The demo portfolio: a business's clients and about 60 credits over the
// last 14 months, in every state, built through the same store and
// movement code as the routes, in the order things would have happened
// (so receipt numbers follow the calendar). Deterministic for a business
// and a day: the same day gives the same portfolio.
#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "cartera.hpp"
#include "enlace_equipos.hpp"
#include "equipos.hpp"
#include "fechas.hpp"
#include "movimientos.hpp"
#include "negocio.hpp"
#include "semilla_cartera.hpp"
#include "semilla_ventas.hpp"

using namespace credito;
using namespace demo;

namespace {
constexpr std::int64_t HORA_MS = 3'600'000;

// Every zone of the businesses is six hours behind UTC all year.
std::int64_t instante(Dia d, int hora) { return *mediodia_utc(texto_de_dia(d)) + (hora - 6) * HORA_MS; }

struct Miembro {
  std::string id, rol;
};

struct Cartera;
using Accion = std::function<void(Cartera&, const Contexto&)>;

struct Cartera : Tienda {
  Base& base;
  std::string negocio;
  std::vector<Miembro> equipo_humano;
  std::multimap<std::pair<std::int64_t, int>, Accion> cola;
  int secuencia = 0;

  void en(Dia d, int hora, Accion a) { cola.emplace(std::pair{instante(d, hora), secuencia++}, std::move(a)); }
  // Someone of the staff whose role may do it.
  std::string quien(const char* permiso) {
    std::vector<std::string> ids;
    for (const auto& m : equipo_humano)
      if (rol_puede(m.rol, permiso)) ids.push_back(m.id);
    return ids.empty() ? std::string() : ids[dado.entre(0, static_cast<int>(ids.size()) - 1)];
  }
};
}  // namespace

namespace {

NuevoPago pago_de(Cartera& k, const Contexto& ctx, Dinero monto) {
  NuevoPago n{
      .fecha = ctx.hoy, .monto = monto, .metodo = metodo_al_azar(k.dado), .usuario = k.quien("pagos.registrar")};
  if (n.metodo != "EFECTIVO") n.referencia = "REF-" + std::to_string(k.dado.entre(100000, 999999));
  return n;
}

// Pays instalment `cuota` (counted from 1) and whatever is still owed before it.
void pagar_hasta(Cartera& k, const Contexto& ctx, const std::string& id, int cuota) {
  auto c = cargar_credito(k.base, k.negocio, id);
  if (!c || !c->cobrable()) return;
  Dinero monto = 0;
  for (const auto& q : situacion_de(*c, ctx).cuotas)
    if (q.plan.numero <= cuota) monto += q.saldo();
  monto = std::min(monto, maximo_de_pago(c->motor, ctx.hoy, ctx.hoy));
  if (monto > 0) registrar_movimiento(k.base, ctx, *c, pago_de(k, ctx, monto), std::nullopt);
}

void ajustar(Cartera& k, const Contexto& ctx, const std::string& id, const char* tipo, Dinero monto,
             const char* motivo) {
  auto c = cargar_credito(k.base, k.negocio, id);
  if (c && monto > 0)
    registrar_movimiento(
        k.base, ctx, *c, std::nullopt,
        NuevoAjuste{.tipo = tipo, .monto = monto, .motivo = motivo, .usuario = k.quien("ajustes.credito")});
}

void gestionar(Cartera& k, const Contexto& ctx, const std::string& id, const char* tipo, const char* resultado,
               std::optional<Dia> promesa, const char* nota) {
  auto c = cargar_credito(k.base, k.negocio, id);
  if (!c) return;
  GestionNueva g{.tipo = tipo, .resultado = resultado, .usuario = k.quien("gestiones.registrar")};
  if (nota) g.nota = nota;
  if (promesa) g.promesa = std::pair{*promesa, std::max<Dinero>(situacion_de(*c, ctx).vencido, 100)};
  anotar_gestion(k.base, ctx, *c, g);
}

// Payments of each instalment up to `v.pagadas`, from their due dates with
// the sale's habits, never before the credit was entered nor after `paga_hasta`.
void programar_pagos(Cartera& k, const Venta& v, const std::string& id, const std::vector<CuotaPlan>& cuotas,
                     int pagadas, int hora_creacion) {
  for (int i = 0; i < pagadas && i < static_cast<int>(cuotas.size()); ++i) {
    Dia dia = sumar_dias(cuotas[i].vence, k.dado.entre(v.atraso_min, v.atraso_max));
    dia = std::clamp(dia, v.creada, v.paga_hasta);
    int hora = dia == v.creada ? std::min(19, hora_creacion + 1 + k.dado.entre(0, 2)) : k.dado.entre(8, 18);
    int numero = cuotas[i].numero;
    k.en(dia, hora, [id, numero](Cartera& k, const Contexto& ctx) { pagar_hasta(k, ctx, id, numero); });
  }
}

// What happens to each kind of credit after it is entered.
void programar_lo_demas(Cartera& k, Venta& v, int indice_en_mora) {
  const std::string id = v.id;
  const Dia& hoy = k.hoy;
  switch (v.perfil) {
    case Perfil::anulado:
      k.en(sumar_dias(v.venta, 1), 10, [id](Cartera& k, const Contexto& ctx) {
        cerrar_credito(k.base, ctx, id, "ANULADO", "El cliente devolvió el equipo al día siguiente",
                       k.quien("creditos.anular"), std::nullopt);
      });
      break;
    case Perfil::liquidado:
      k.en(sumar_dias(hoy, -10), 11, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        auto l = cotizar_liquidacion(situacion_de(*c, ctx), ctx.hoy);
        std::optional<NuevoPago> pago;
        if (l.monto_para_liquidar > 0) pago = pago_de(k, ctx, l.monto_para_liquidar);
        std::optional<NuevoAjuste> descuento;
        if (l.cargo_no_devengado > 0)
          descuento = NuevoAjuste{.tipo = "DESCUENTO",
                                  .monto = l.cargo_no_devengado,
                                  .motivo = "Cargo por financiamiento de cuotas no vencidas, descontado al liquidar",
                                  .usuario = k.quien("ajustes.credito")};
        registrar_movimiento(k.base, ctx, *c, pago, descuento);
      });
      break;
    case Perfil::reestructurado:
      k.en(sumar_dias(hoy, -75), 15, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        Plan plan{.precio = situacion_de(*c, ctx).saldo,
                  .numero_cuotas = 8,
                  .frecuencia = Frecuencia::mensual,
                  .primer_vencimiento = sumar_meses(sin_fin_de_mes(ctx.hoy), 1)};
        auto armado = *armar_plan(plan, ctx.hoy);
        std::string nuevo = reestructurar_credito(k.base, ctx, *c, plan, armado,
                                                  "Perdió el trabajo; acordamos cuotas mensuales más chicas",
                                                  k.quien("creditos.editar"));
        Venta v{.creada = ctx.hoy, .paga_hasta = k.hoy};
        v.atraso_max = 1;
        int vencidas = 0;
        for (const auto& q : armado.cuotas) vencidas += q.vence < k.hoy;
        programar_pagos(k, v, nuevo, armado.cuotas, vencidas, 15);
      });
      break;
    case Perfil::condonado:
      k.en(sumar_dias(hoy, -2), 10, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        ajustar(k, ctx, id, "CONDONACION", situacion_de(*c, ctx).totales.recargos_pendientes,
                "Pagó tarde por una enfermedad; se le perdonan los recargos");
      });
      k.en(sumar_dias(hoy, -2), 11, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        int ultima = 0;
        for (const auto& q : situacion_de(*c, ctx).cuotas)
          if (q.plan.vence < ctx.hoy) ultima = q.plan.numero;
        pagar_hasta(k, ctx, id, ultima);
      });
      break;
    case Perfil::descontado:
      k.en(sumar_dias(hoy, -20), 16, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        auto s = situacion_de(*c, ctx);
        ajustar(k, ctx, id, "DESCUENTO", redondo((s.saldo - s.totales.recargos_pendientes) / 10, 100),
                "Descuento por pronto pago acordado");
      });
      break;
    case Perfil::pago_anulado:
      k.en(sumar_dias(hoy, -6), 15, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        Dinero monto = std::min(c->motor.cuotas.front().monto, maximo_de_pago(c->motor, ctx.hoy, ctx.hoy));
        if (monto <= 0) return;
        auto hecho = registrar_movimiento(k.base, ctx, *c, pago_de(k, ctx, monto), std::nullopt);
        k.base.cambiar("UPDATE pagos SET anulado_ms = ?2, anulado_motivo = ?3, anulado_por = ?4 WHERE id = ?1",
                       *hecho.pago_id, ctx.ahora_ms + 600'000, std::string("Se registró dos veces"),
                       k.quien("ajustes.credito"));
        refrescar(k.base, id, ctx);
      });
      break;
    case Perfil::en_mora:
      // Promises: one for today, one ahead, two broken; calls and visits for the rest.
      if (indice_en_mora == 0)
        k.en(sumar_dias(hoy, -1), 17, [id, hoy](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "LLAMADA", "PROMESA", hoy, "Dice que cobra mañana y pasa por la tienda");
        });
      else if (indice_en_mora == 1)
        k.en(hoy, 9, [id, hoy](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "WHATSAPP", "PROMESA", sumar_dias(hoy, 3), nullptr);
        });
      else if (indice_en_mora < 4)
        k.en(sumar_dias(hoy, -8), 10, [id, hoy](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "VISITA", "PROMESA", sumar_dias(hoy, -5), "Prometió en la visita");
        });
      else {
        Dia llamada = std::min(
            hoy, sumar_dias(v.armado.cuotas[std::min<std::size_t>(v.pagadas, v.armado.cuotas.size() - 1)].vence, 3));
        k.en(llamada, 11, [id](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "LLAMADA", "NO_CONTESTA", std::nullopt, nullptr);
        });
        if (indice_en_mora % 2 == 0)
          k.en(std::min(hoy, sumar_dias(llamada, 4)), 14, [id](Cartera& k, const Contexto& ctx) {
            gestionar(k, ctx, id, "VISITA", "SIN_INTENCION", std::nullopt,
                      "No estaba; la mamá dice que ya no vive ahí");
          });
      }
      break;
    case Perfil::atrasado:
      k.en(hoy, 8, [id](Cartera& k, const Contexto& ctx) {
        gestionar(k, ctx, id, "WHATSAPP", "OTRO", std::nullopt, "Se le mandó el recordatorio del pago");
      });
      break;
    default:
      break;
  }
}

}  // namespace

namespace {

std::vector<Miembro> miembros(Base& base, const std::string& negocio) {
  std::vector<Miembro> lista;
  auto s = base.consulta(
      "SELECT usuario_id, rol FROM membresias WHERE negocio_id = ?1 AND activo = 1 ORDER BY usuario_id", negocio);
  while (s.paso()) lista.push_back({s.texto(0), s.texto(1)});
  return lista;
}

// Credits of the business in a state of the device list's credit summary
// (estadoCobro, or the closing state of a closed credit), not tied to a
// phone yet, best first: those with instalments still ahead, and of these
// the ones whose next instalment falls beyond the due-soon window, so that
// paying what is overdue puts a credit in mora "al día" and never pays it
// off; then those with nothing left but what is overdue.
std::vector<std::string> creditos_libres(Cartera& k, const Contexto& ctx, const std::string& estado,
                                         bool cliente_de_un_credito) {
  std::vector<std::string> ids;
  auto s = k.base.consulta(
      "SELECT c.id FROM creditos c WHERE c.negocio_id = ?1 AND "
      "(CASE WHEN c.estado = 'ACTIVO' THEN c.estado_cobro ELSE c.estado END) = ?2 AND "
      "NOT EXISTS (SELECT 1 FROM equipos e WHERE e.credito_id = c.id) AND "
      "(?5 = 0 OR (SELECT COUNT(*) FROM creditos o WHERE o.cliente_id = c.cliente_id) = 1) "
      "ORDER BY c.saldo = c.vencido, "
      "EXISTS (SELECT 1 FROM cuotas q WHERE q.credito_id = c.id AND q.vence >= ?3 AND q.vence <= ?4), c.numero",
      k.negocio, estado, texto_de_dia(ctx.hoy), texto_de_dia(sumar_dias(ctx.hoy, ctx.politica.dias_por_vencer)),
      cliente_de_un_credito);
  while (s.paso()) ids.push_back(s.texto(0));
  return ids;
}

// Ties the business's seeded phones to credits that fit them. A phone
// seeded with a credit summary gets a credit in that summary's state, and
// the credit's client takes the summary's name (the phone's label is
// usually the client's); a phone without one stays without a credit. A
// business whose phones carry no summary gets them tied by their state: a
// released phone, or one being released, to a paid credit; a locked one to
// a credit in mora, as locked for arrears unless its seed says otherwise;
// the others to open credits, every fifth active phone staying without a
// credit, ready to be tied from the enrolment. No summary of a credit that
// does not exist is left on a phone.
void atar_equipos(Cartera& k, const Contexto& ctx) {
  auto equipos = equipos_del_negocio(k.base, k.negocio);
  // Oldest enrolment first: the portfolio's older credits go to older phones.
  std::reverse(equipos.begin(), equipos.end());
  bool con_resumen = false;
  for (const auto& e : equipos) con_resumen = con_resumen || e.credito.is_object();
  k.base.cambiar("UPDATE equipos SET credito_id = NULL, credito = NULL WHERE negocio_id = ?1", k.negocio);

  auto tomar = [&](const std::string& estado, bool cliente_de_un_credito) -> std::optional<std::string> {
    auto ids = creditos_libres(k, ctx, estado, cliente_de_un_credito);
    if (ids.empty()) return std::nullopt;
    return ids.front();
  };
  int activos = 0;
  for (auto& e : equipos) {
    std::optional<std::string> credito;
    if (con_resumen) {
      if (!e.credito.is_object()) continue;
      credito = tomar(e.credito.value("estadoCobro", std::string()), true);
      std::string nombre = e.credito.value("clienteNombre", std::string());
      if (credito && !recortar(nombre).empty())
        k.base.cambiar("UPDATE clientes SET nombre = ?2 WHERE id = (SELECT cliente_id FROM creditos WHERE id = ?1)",
                       *credito, std::string(recortar(nombre)));
    } else if (e.liberado_ms || liberado_o_liberandose(k.base, e)) {
      credito = tomar("PAGADO", false);
    } else if (e.estado_deseado == "RESTRICTED") {
      credito = tomar("EN_MORA", false);
      if (credito && !e.bloqueado_por_mora) {
        e.bloqueado_por_mora = true;
        guardar_equipo(k.base, e);
      }
    } else if (++activos % 5 != 0) {
      for (const char* estado : {"AL_DIA", "POR_VENCER", "ATRASADO"})
        if (!credito) credito = tomar(estado, false);
    }
    if (!credito) continue;
    atar_equipo(k.base, e.id, *credito);
    resumir_credito_en_equipos(k.base, *credito);
  }
}

std::uint32_t semilla_de(const std::string& negocio, Dia hoy) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : negocio + texto_de_dia(hoy)) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

void sembrar_cartera_demo(Base& base, const std::string& negocio_id, std::int64_t ahora_ms) {
  auto ahora = contexto_de(base, negocio_id, ahora_ms);
  if (!ahora) return;
  auto datos = negocio_json(base, negocio_id, ahora_ms);
  Cartera k{{Dado(semilla_de(negocio_id, ahora->hoy)), factor_de((*datos)["moneda"]), ahora->hoy}, base, negocio_id};
  k.equipo_humano = miembros(base, negocio_id);
  const std::string pais = (*datos)["pais"];

  std::vector<Venta> ventas;
  int clientes = 0;
  for (auto [perfil, cuantos] : receta())
    for (int i = 0; i < cuantos; ++i) ventas.push_back(vender(k, perfil, clientes++));
  // Some who paid off an earlier credit came back for another.
  std::vector<Venta*> pagadas, nuevas;
  for (auto& v : ventas) {
    if (v.perfil == Perfil::pagado) pagadas.push_back(&v);
    if (v.perfil == Perfil::al_dia || v.perfil == Perfil::en_mora) nuevas.push_back(&v);
  }
  for (std::size_t i = 0; i < 5 && i < pagadas.size() && i < nuevas.size(); ++i)
    nuevas[i]->cliente = pagadas[i]->cliente;

  std::vector<std::string> ids_de_clientes(clientes);
  std::vector<ClienteNuevo> fichas;
  for (int i = 0; i < clientes; ++i) fichas.push_back(cliente_al_azar(k, i, pais));
  int indice_en_mora = 0;
  for (auto& v : ventas) {
    int hora = k.dado.entre(9, 16);
    int en_mora = v.perfil == Perfil::en_mora ? indice_en_mora++ : -1;
    k.en(v.creada, hora, [&v, hora, en_mora, &ids_de_clientes, &fichas](Cartera& k, const Contexto& ctx) {
      std::string& cliente = ids_de_clientes[v.cliente];
      if (cliente.empty()) cliente = crear_cliente(k.base, k.negocio, fichas[v.cliente], ctx.ahora_ms);
      CreditoNuevo n{.cliente_id = cliente,
                     .articulo = v.articulo,
                     .prima_metodo = v.plan.prima > 0 ? metodo_al_azar(k.dado) : "EFECTIVO",
                     .creado_por = k.quien("creditos.crear"),
                     .fecha_venta = v.venta,
                     .plan = v.plan,
                     .armado = v.armado,
                     .dias_gracia = v.gracia,
                     .mora = v.mora,
                     .bloqueo_automatico = v.bloqueo,
                     .fecha_corte = v.corte,
                     .pagado_antes = v.pagado_antes};
      v.id = insertar_credito(k.base, ctx, n);
      programar_pagos(k, v, v.id, v.armado.cuotas, v.pagadas, hora);
      programar_lo_demas(k, v, en_mora);
    });
  }
  // What the demo's day holds for later hours happens now: a record dated
  // ahead of the clock would count as newer than what a person does today.
  while (!k.cola.empty()) {
    auto it = k.cola.begin();
    auto cuando = std::min(it->first.first, ahora_ms);
    Accion accion = std::move(it->second);
    k.cola.erase(it);
    accion(k, *contexto_de(base, negocio_id, cuando));
  }
  recalcular_cartera(base, *ahora);
  atar_equipos(k, *ahora);
}
