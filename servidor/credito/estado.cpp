// A credit on a day: late fees and the allocation of every movement,
// replayed in date order.
#include <algorithm>
#include <limits>

#include "credito.hpp"

namespace credito {
namespace {

// One thing that happens to the credit on a day: a late fee falling due
// (before the day's movements) or a movement.
struct Suceso {
  Dia fecha;
  int clase;  // 0 late fee, 1 movement
  std::int64_t orden;
  std::size_t indice;  // instalment or movement
};

Dinero pagar(std::vector<Cuota>& cuotas, Dinero monto, Aplicacion& ap) {
  for (auto& c : cuotas) {
    if (monto == 0) break;
    Aplicado parte{.cuota = c.plan.numero};
    parte.recargo = std::min(monto, c.recargo_pendiente());
    c.recargo_pagado += parte.recargo;
    monto -= parte.recargo;
    parte.capital = std::min(monto, c.capital_pendiente());
    c.pagado += parte.capital;
    monto -= parte.capital;
    if (parte.capital > 0 || parte.recargo > 0) ap.partes.push_back(parte);
  }
  return monto;
}

// Capital oldest first (what was paid before, or a discount).
Dinero al_capital(std::vector<Cuota>& cuotas, Dinero monto, bool es_descuento) {
  Dinero aplicado = 0;
  for (auto& c : cuotas) {
    Dinero parte = std::min(monto - aplicado, c.capital_pendiente());
    (es_descuento ? c.descontado : c.pagado) += parte;
    aplicado += parte;
  }
  return aplicado;
}

Dinero condonar(std::vector<Cuota>& cuotas, Dinero monto) {
  Dinero aplicado = 0;
  for (auto& c : cuotas) {
    Dinero parte = std::min(monto - aplicado, c.recargo_pendiente());
    c.recargo_condonado += parte;
    aplicado += parte;
  }
  return aplicado;
}

void aplicar(Situacion& e, const Movimiento& m) {
  switch (m.tipo) {
    case TipoMovimiento::pago: {
      Aplicacion ap{.movimiento = m.id};
      ap.sobrante = pagar(e.cuotas, m.monto, ap);
      e.totales.pagado += m.monto;
      e.saldo_a_favor += ap.sobrante;
      e.aplicaciones.push_back(std::move(ap));
      break;
    }
    case TipoMovimiento::saldo_inicial:
      e.totales.saldo_inicial += al_capital(e.cuotas, m.monto, false);
      break;
    case TipoMovimiento::descuento:
      e.totales.descontado += al_capital(e.cuotas, m.monto, true);
      break;
    case TipoMovimiento::condonacion:
      e.totales.condonado += condonar(e.cuotas, m.monto);
      break;
  }
  for (auto& c : e.cuotas)
    if (!c.pagada_en && c.saldo() == 0) c.pagada_en = m.fecha;
}

std::vector<Suceso> sucesos(const Credito& c, Dia hasta) {
  std::vector<Suceso> s;
  if (c.mora.tipo != TipoMora::ninguno)
    for (std::size_t i = 0; i < c.cuotas.size(); ++i) {
      const auto& cuota = c.cuotas[i];
      if (c.fecha_corte && cuota.vence <= *c.fecha_corte) continue;
      Dia dia = sumar_dias(cuota.vence, c.dias_gracia + 1);
      if (dia <= hasta) s.push_back({dia, 0, cuota.numero, i});
    }
  for (std::size_t i = 0; i < c.movimientos.size(); ++i)
    if (c.movimientos[i].fecha <= hasta) s.push_back({c.movimientos[i].fecha, 1, c.movimientos[i].orden, i});
  std::stable_sort(s.begin(), s.end(), [](const Suceso& a, const Suceso& b) {
    if (a.fecha != b.fecha) return a.fecha < b.fecha;
    if (a.clase != b.clase) return a.clase < b.clase;
    return a.orden < b.orden;
  });
  return s;
}

void resumir(Situacion& e, Dia hasta, int dias_por_vencer, int dias_gracia) {
  std::optional<Dia> mas_vieja;
  for (auto& c : e.cuotas) {
    e.total += c.plan.monto;
    e.totales.recargos += c.recargo;
    e.totales.recargos_pendientes += c.recargo_pendiente();
    e.saldo += c.saldo();
    bool debe = c.saldo() > 0;
    if (!debe) {
      c.estado = EstadoCuota::pagada;
    } else if (c.plan.vence < hasta) {
      c.estado = EstadoCuota::vencida;
      c.dias_atraso = dias_entre(c.plan.vence, hasta);
      e.vencido += c.saldo();
      if (!mas_vieja) mas_vieja = c.plan.vence;
    } else {
      c.estado = c.pagado + c.descontado > 0 ? EstadoCuota::parcial : EstadoCuota::pendiente;
      if (!e.proximo_vence) {
        e.proximo_vence = c.plan.vence;
        e.proximo_monto = c.saldo();
      }
    }
  }
  e.dias_atraso = mas_vieja ? dias_entre(*mas_vieja, hasta) : 0;
  if (e.saldo == 0) e.cobro = Cobro::pagado;
  else if (e.vencido > 0) e.cobro = e.dias_atraso > dias_gracia ? Cobro::en_mora : Cobro::atrasado;
  else if (e.proximo_vence && dias_entre(hasta, *e.proximo_vence) <= dias_por_vencer) e.cobro = Cobro::por_vencer;
  else e.cobro = Cobro::al_dia;
}

}  // namespace

Dinero recargo_de_cuota(const Mora& m, Dinero monto) {
  switch (m.tipo) {
    case TipoMora::ninguno:
      return 0;
    case TipoMora::fijo:
      return m.valor;
    case TipoMora::porcentaje:
      return redondear(monto, m.valor, 10'000);
  }
  return 0;
}

Situacion calcular(const Credito& c, Dia hoy, int dias_por_vencer) {
  Dia hasta = c.cerrado_el ? std::min(hoy, *c.cerrado_el) : hoy;
  Situacion e;
  for (const auto& cp : c.cuotas) e.cuotas.push_back(Cuota{.plan = cp});
  for (const auto& s : sucesos(c, hasta)) {
    if (s.clase == 1) {
      aplicar(e, c.movimientos[s.indice]);
      continue;
    }
    auto& cuota = e.cuotas[s.indice];
    if (cuota.capital_pendiente() > 0) cuota.recargo = recargo_de_cuota(c.mora, cuota.plan.monto);
  }
  resumir(e, hasta, dias_por_vencer, c.dias_gracia);
  return e;
}

Dinero maximo_de_pago(const Credito& c, Dia fecha, Dia hoy) {
  const Situacion antes = calcular(c, hoy, 0);
  std::int64_t orden = 0;
  for (const auto& m : c.movimientos) orden = std::max(orden, m.orden);
  // Whether a payment of `monto` dated `fecha` takes only what is owed: it
  // leaves nothing over (on itself, or on a payment of a later date that it
  // would push beyond the balance) and every discount still applies in
  // full. Both only get worse as the amount grows.
  auto cabe = [&](Dinero monto) {
    Credito con_pago = c;
    con_pago.movimientos.push_back(
        {.id = "\x01maximo", .tipo = TipoMovimiento::pago, .fecha = fecha, .orden = orden + 1, .monto = monto});
    auto e = calcular(con_pago, hoy, 0);
    return e.saldo_a_favor == antes.saldo_a_favor && e.totales.descontado == antes.totales.descontado &&
           e.totales.saldo_inicial == antes.totales.saldo_inicial;
  };
  // Never more than what is owed today, every payment counted; an earlier
  // date can only lower it (the late fees it avoids).
  Dinero alcanza = 0, no_alcanza = antes.saldo;
  if (cabe(no_alcanza)) return no_alcanza;
  while (no_alcanza - alcanza > 1) {
    Dinero medio = alcanza + (no_alcanza - alcanza) / 2;
    (cabe(medio) ? alcanza : no_alcanza) = medio;
  }
  return alcanza;
}

Liquidacion cotizar_liquidacion(const Situacion& e, Dia hoy) {
  Liquidacion l{.saldo = e.saldo};
  for (const auto& c : e.cuotas)
    if (c.plan.vence > hoy) l.cargo_no_devengado += std::min(c.plan.cargo, c.capital_pendiente());
  l.monto_para_liquidar = l.saldo - l.cargo_no_devengado;
  return l;
}

}  // namespace credito
