// For random plans and random payments, adjustments and late fees: nothing
// is created or lost (paid + balance + waived = total + fees) and no
// balance is ever negative.
#include <gtest/gtest.h>

#include <random>

#include "credito.hpp"

using namespace credito;

namespace {

class Azar {
 public:
  explicit Azar(unsigned semilla) : motor_(semilla) {}
  std::int64_t entre(std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(motor_);
  }

 private:
  std::mt19937_64 motor_;
};

Credito credito_al_azar(Azar& a, Dia venta) {
  Plan p;
  p.precio = a.entre(1, 5'000'000);
  p.prima = a.entre(0, p.precio - 1);
  p.numero_cuotas = static_cast<int>(a.entre(1, 60));
  p.frecuencia = static_cast<Frecuencia>(a.entre(0, 2));
  p.primer_vencimiento = sumar_dias(venta, static_cast<int>(a.entre(1, 40)));
  p.forma = static_cast<FormaCargo>(a.entre(0, 3));
  Dinero financiado = p.precio - p.prima;
  if (p.forma == FormaCargo::tasa) p.valor = a.entre(0, 99'999);
  if (p.forma == FormaCargo::monto) p.valor = a.entre(0, 1'000'000);
  if (p.forma == FormaCargo::cuota) p.valor = (financiado + p.numero_cuotas - 1) / p.numero_cuotas + a.entre(0, 10'000);
  Credito c;
  auto plan = armar_plan(p, venta);
  if (!plan) return c;  // more instalments than minor units
  c.cuotas = plan->cuotas;
  c.dias_gracia = static_cast<int>(a.entre(0, 30));
  c.mora.tipo = static_cast<TipoMora>(a.entre(0, 2));
  c.mora.valor = c.mora.tipo == TipoMora::fijo ? a.entre(1, 100'000) : a.entre(1, 10'000);
  if (a.entre(0, 4) == 0) c.fecha_corte = sumar_dias(venta, static_cast<int>(a.entre(0, 200)));
  return c;
}

void revisar(const Credito& c, const Situacion& e, const std::string& donde) {
  Dinero total = 0;
  for (const auto& q : c.cuotas) total += q.monto;
  const auto& t = e.totales;
  EXPECT_EQ(t.pagado + t.saldo_inicial + t.descontado + t.condonado + e.saldo, total + t.recargos + e.saldo_a_favor)
      << donde;
  EXPECT_GE(e.saldo, 0) << donde;
  EXPECT_GE(e.vencido, 0) << donde;
  EXPECT_LE(e.vencido, e.saldo) << donde;
  for (const auto& q : e.cuotas) {
    EXPECT_GE(q.capital_pendiente(), 0) << donde;
    EXPECT_GE(q.recargo_pendiente(), 0) << donde;
  }
  EXPECT_EQ(e.cobro == Cobro::pagado, e.saldo == 0) << donde;
}

TEST(Propiedades, NadaSeCreaNiSePierdeYNingunSaldoEsNegativo) {
  Dia venta = *leer_dia("2025-01-15");
  for (unsigned semilla = 1; semilla <= 400; ++semilla) {
    Azar a(semilla);
    Credito c = credito_al_azar(a, venta);
    if (c.cuotas.empty()) continue;
    Dia fin = sumar_dias(c.cuotas.back().vence, 90);
    int movimientos = static_cast<int>(a.entre(0, 25));
    for (int i = 0; i < movimientos; ++i) {
      Dia hoy = sumar_dias(venta, static_cast<int>(a.entre(0, dias_entre(venta, fin))));
      auto antes = calcular(c, hoy, 3);
      Movimiento m{.id = std::to_string(i), .fecha = hoy, .orden = i};
      bool hasta_el_maximo = false;
      switch (a.entre(0, 5)) {
        case 0:  // forgive late fees, within what is pending
          m.tipo = TipoMovimiento::condonacion;
          m.monto = a.entre(0, antes.totales.recargos_pendientes);
          break;
        case 1:  // discount, within the balance without fees
          m.tipo = TipoMovimiento::descuento;
          m.monto = a.entre(0, antes.saldo - antes.totales.recargos_pendientes);
          break;
        case 2:  // a payment dated back, up to its own maximum
          m.fecha = sumar_dias(hoy, -static_cast<int>(a.entre(0, 20)));
          m.monto = a.entre(0, maximo_de_pago(c, m.fecha, hoy));
          hasta_el_maximo = true;
          break;
        default:
          m.monto = a.entre(1, std::max<Dinero>(1, antes.saldo + 1000));
      }
      c.movimientos.push_back(m);
      // A payment within its maximum takes nothing beyond what is owed:
      // nothing left over, on it or on a payment of a later date, and
      // every discount still applies.
      if (hasta_el_maximo) {
        auto despues = calcular(c, hoy, 3);
        EXPECT_EQ(despues.saldo_a_favor, antes.saldo_a_favor) << "seed " << semilla;
        EXPECT_EQ(despues.totales.descontado, antes.totales.descontado) << "seed " << semilla;
        EXPECT_LE(m.monto, antes.saldo) << "seed " << semilla;
      }
      // Now and then a payment is annulled.
      if (a.entre(0, 9) == 0 && !c.movimientos.empty())
        c.movimientos.erase(c.movimientos.begin() + a.entre(0, static_cast<std::int64_t>(c.movimientos.size()) - 1));
      for (Dia dia : {hoy, fin, sumar_dias(venta, static_cast<int>(a.entre(0, dias_entre(venta, fin))))}) {
        auto e = calcular(c, dia, 3);
        revisar(c, e, "seed " + std::to_string(semilla) + " day " + texto_de_dia(dia));
        auto l = cotizar_liquidacion(e, dia);
        EXPECT_GE(l.monto_para_liquidar, 0);
        EXPECT_LE(l.cargo_no_devengado, e.saldo);
      }
    }
  }
}
}  // namespace
