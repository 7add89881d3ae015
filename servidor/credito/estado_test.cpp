/*
 * Tests for calcular and the functions built on it, mostly on the dos_semanas credit. They cover
 * status and late fee day by day around grace, and how payments split between fees and capital.
 * They also cover what annulling, forgiving, discounting and opening balances change, and that a
 * closed credit stops at its closing day. The last ones cover the largest payment a date allows
 * and the settlement quote. Amounts are in cents, and each fee day is the due date plus grace plus
 * one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "credito.hpp"

namespace estado_test {

using namespace credito;

namespace {
// Dereferences leer_dia unchecked, so only valid dates go in.
Dia d(const char* t) { return *leer_dia(t); }

// Two weekly instalments of 100.00, due 2 and 9 March 2026 (a Monday),
// two days of grace, a fixed late fee of 5.00.
Credito dos_semanas(Mora mora = {TipoMora::fijo, 500}) {
  // With grace 2 the fee days are 5 March for the first instalment and 12 March for the second.
  Credito c;
  c.cuotas = {{1, d("2026-03-02"), 10000, 0}, {2, d("2026-03-09"), 10000, 0}};
  c.dias_gracia = 2;
  c.mora = mora;
  return c;
}

// orden breaks ties among movements of the same date, so a second payment on one day needs a
// different one.
Movimiento pago(const char* id, const char* fecha, Dinero monto, std::int64_t orden = 1) {
  return {.id = id, .tipo = TipoMovimiento::pago, .fecha = d(fecha), .orden = orden, .monto = monto};
}

struct CasoDia {
  const char* hoy;
  Cobro cobro;
  int dias_atraso;
  Dinero vencido, recargo_primera, saldo;
  const char* proximo;
};
class DiaDeUnCredito : public ::testing::TestWithParam<CasoDia> {};

// The grace boundary and the late-fee day: late within grace, in mora and
// with its fee the day after due date plus grace.
TEST_P(DiaDeUnCredito, EstadoRecargoYVencido) {
  const auto& c = GetParam();
  // Three days of warning before a due date count as por_vencer.
  auto e = calcular(dos_semanas(), d(c.hoy), 3);
  EXPECT_EQ(e.cobro, c.cobro);
  EXPECT_EQ(e.dias_atraso, c.dias_atraso);
  EXPECT_EQ(e.vencido, c.vencido);
  EXPECT_EQ(e.cuotas[0].recargo, c.recargo_primera);
  EXPECT_EQ(e.saldo, c.saldo);
  EXPECT_EQ(e.proximo_vence ? texto_de_dia(*e.proximo_vence) : "", c.proximo);
}

// 26 February is four days before the first due date, beyond the three of warning, so al_dia; on
// the due day itself it is still por_vencer. The 3rd and 4th are one and two days late, within
// grace. On the 5th three days exceed grace, so en_mora, and the 500 fee lands. On the 9th the
// second instalment is due that day but not overdue. From the 11th both are overdue, and the 12th
// adds the second fee.
INSTANTIATE_TEST_SUITE_P(Tabla, DiaDeUnCredito,
                         ::testing::Values(CasoDia{"2026-02-26", Cobro::al_dia, 0, 0, 0, 20000, "2026-03-02"},
                                           CasoDia{"2026-02-27", Cobro::por_vencer, 0, 0, 0, 20000, "2026-03-02"},
                                           CasoDia{"2026-03-02", Cobro::por_vencer, 0, 0, 0, 20000, "2026-03-02"},
                                           CasoDia{"2026-03-03", Cobro::atrasado, 1, 10000, 0, 20000, "2026-03-09"},
                                           CasoDia{"2026-03-04", Cobro::atrasado, 2, 10000, 0, 20000, "2026-03-09"},
                                           CasoDia{"2026-03-05", Cobro::en_mora, 3, 10500, 500, 20500, "2026-03-09"},
                                           CasoDia{"2026-03-09", Cobro::en_mora, 7, 10500, 500, 20500, "2026-03-09"},
                                           CasoDia{"2026-03-11", Cobro::en_mora, 9, 20500, 500, 20500, ""},
                                           CasoDia{"2026-03-12", Cobro::en_mora, 10, 21000, 500, 21000, ""}));

struct CasoRecargo {
  Mora mora;
  Dinero monto, esperado;
};
class Recargos : public ::testing::TestWithParam<CasoRecargo> {};

// A fixed fee ignores the instalment amount; ninguno gives 0.
TEST_P(Recargos, FijoOPorcentajeRedondeadoAlCentavo) {
  EXPECT_EQ(recargo_de_cuota(GetParam().mora, GetParam().monto), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Tabla, Recargos,
                         ::testing::Values(CasoRecargo{{TipoMora::fijo, 2500}, 14375, 2500},
                                           CasoRecargo{{TipoMora::ninguno, 0}, 999, 0}));

// The percentages' cases are the settings screen's too: its example of a
// late fee is checked against the same file.
std::vector<CasoRecargo> recargos_porcentuales() {
  // Each entry of the shared JSON table fills one case from its centesimos, monto and recargo.
  std::ifstream archivo(RECARGOS_JSON);
  std::vector<CasoRecargo> casos;
  for (const auto& c : nlohmann::json::parse(archivo, nullptr, false))
    casos.push_back({{TipoMora::porcentaje, c.at("centesimos")}, c.at("monto"), c.at("recargo")});
  return casos;
}

INSTANTIATE_TEST_SUITE_P(Porcentajes, Recargos, ::testing::ValuesIn(recargos_porcentuales()));

// Fails when the shared table yields fewer than five rows, such as when it was not read.
TEST(Recargos, LaTablaCompartidaSeLee) { EXPECT_GE(recargos_porcentuales().size(), 5u); }

// Fee events sort before movements of the same date. So a payment of 10000 on the 5th first meets
// a fee of 500, pays it, and leaves 500 of capital.
TEST(Recargo, SeCobraUnaSolaVezYSoloConCapitalPendiente) {
  struct Caso {
    Movimiento m;
    Dinero recargo, pendiente;
    EstadoCuota estado;
  };
  // Paid on the last day of grace: no fee. Paid on the fee day: the fee is
  // already there and is paid first. Part paid in grace: the fee still comes.
  for (auto [m, recargo, pendiente, estado] : {Caso{pago("a", "2026-03-04", 10000), 0, 0, EstadoCuota::pagada},
                                               Caso{pago("b", "2026-03-05", 10000), 500, 500, EstadoCuota::vencida},
                                               Caso{pago("c", "2026-03-04", 6000), 500, 4500, EstadoCuota::vencida}}) {
    auto c = dos_semanas();
    c.movimientos = {m};
    // Today is long after both fee days, so every fee that can arise has arisen.
    auto e = calcular(c, d("2026-03-30"), 3);
    EXPECT_EQ(e.cuotas[0].recargo, recargo) << m.id;
    EXPECT_EQ(e.cuotas[0].saldo(), pendiente) << m.id;
    EXPECT_EQ(e.cuotas[0].estado, estado) << m.id;
  }
}

// By 13 March both fees have fallen. 11200 pays 500 of fee and 10000 of capital on the first, then
// 500 of fee and 200 of capital on the second. That leaves 9800 overdue, 4 days after the second's
// due date on the 9th.
TEST(Asignacion, LaCuotaMasViejaPrimeroYSuRecargoAntesQueElMonto) {
  auto c = dos_semanas();
  c.movimientos = {pago("p", "2026-03-13", 11200)};
  auto e = calcular(c, d("2026-03-13"), 3);
  ASSERT_EQ(e.aplicaciones.size(), 1u);
  const auto& partes = e.aplicaciones[0].partes;
  ASSERT_EQ(partes.size(), 2u);
  EXPECT_EQ(partes[0].cuota, 1);
  EXPECT_EQ(partes[0].recargo, 500);
  EXPECT_EQ(partes[0].capital, 10000);
  EXPECT_EQ(partes[1].cuota, 2);
  EXPECT_EQ(partes[1].recargo, 500);
  EXPECT_EQ(partes[1].capital, 200);
  EXPECT_EQ(e.cuotas[0].estado, EstadoCuota::pagada);
  EXPECT_EQ(texto_de_dia(*e.cuotas[0].pagada_en), "2026-03-13");
  EXPECT_EQ(e.vencido, 9800);
  EXPECT_EQ(e.dias_atraso, 4);
}

TEST(Asignacion, UnPagoAdelantadoBajaLaProximaCuotaYLoQueSobraQuedaAFavor) {
  auto c = dos_semanas();
  // 14000 on the first due day pays that instalment and 4000 of the next, so 6000 is next due. The
  // 9th is seven days off, beyond the warning, so al_dia.
  c.movimientos = {pago("p", "2026-03-02", 14000)};
  auto e = calcular(c, d("2026-03-02"), 3);
  EXPECT_EQ(e.cobro, Cobro::al_dia);
  EXPECT_EQ(texto_de_dia(*e.proximo_vence), "2026-03-09");
  EXPECT_EQ(e.proximo_monto, 6000);
  EXPECT_EQ(e.cuotas[1].estado, EstadoCuota::parcial);

  // 9000 on the 3rd covers the 6000 left; the 3000 over goes to saldo_a_favor.
  c.movimientos.push_back(pago("q", "2026-03-03", 9000, 2));
  e = calcular(c, d("2026-03-03"), 3);
  EXPECT_EQ(e.cobro, Cobro::pagado);
  EXPECT_EQ(e.saldo, 0);
  EXPECT_EQ(e.saldo_a_favor, 3000);
}

// On 6 March, with the payment of the 3rd, the first instalment is paid before its fee day, and
// the second falls due in three days. Without it the first is four days late, en_mora, with its
// 500 fee, so the balance grows by 10500.
TEST(Anulacion, SacarUnPagoReabreLaCuotaYTraeElRecargoQueEvitaba) {
  auto c = dos_semanas();
  c.movimientos = {pago("p", "2026-03-03", 10000)};
  auto con = calcular(c, d("2026-03-06"), 3);
  EXPECT_EQ(con.cuotas[0].estado, EstadoCuota::pagada);
  EXPECT_EQ(con.cobro, Cobro::por_vencer);
  c.movimientos.clear();  // the payment was annulled
  auto sin = calcular(c, d("2026-03-06"), 3);
  EXPECT_EQ(sin.cuotas[0].estado, EstadoCuota::vencida);
  EXPECT_FALSE(sin.cuotas[0].pagada_en);
  EXPECT_EQ(sin.cuotas[0].recargo, 500);
  EXPECT_EQ(sin.cobro, Cobro::en_mora);
  EXPECT_EQ(sin.saldo, con.saldo + 10000 + 500);
}

// On 13 March both fees of 500 are due. The forgiveness, ordered first, takes 500 and 200 oldest
// first, and the discount takes 10000 and 2000 of capital. Balance: 20000 + 1000 - 700 - 12000 =
// 8300.
TEST(Ajustes, PerdonarTocaRecargosYDescontarTocaCapitalDesdeLaMasVieja) {
  auto c = dos_semanas();
  c.movimientos = {
      {.id = "c", .tipo = TipoMovimiento::condonacion, .fecha = d("2026-03-13"), .orden = 1, .monto = 700},
      {.id = "d", .tipo = TipoMovimiento::descuento, .fecha = d("2026-03-13"), .orden = 2, .monto = 12000}};
  auto e = calcular(c, d("2026-03-13"), 3);
  EXPECT_EQ(e.cuotas[0].recargo_condonado, 500);
  EXPECT_EQ(e.cuotas[1].recargo_condonado, 200);
  EXPECT_EQ(e.cuotas[0].descontado, 10000);
  EXPECT_EQ(e.cuotas[1].descontado, 2000);
  EXPECT_EQ(e.totales.condonado, 700);
  EXPECT_EQ(e.totales.descontado, 12000);
  EXPECT_EQ(e.totales.recargos_pendientes, 300);
  EXPECT_EQ(e.saldo, 8300);
}

// The first instalment (due 2 March, before the cutoff) gets no fee event, while the second gets
// 500 on the 12th. The opening 5000 goes to the oldest capital as paid but is counted under
// saldo_inicial, not pagado. Balance: 5000 + 10000 + 500 = 15500.
TEST(Migrado, NingunaCuotaVencidaHastaElCorteLlevaRecargo) {
  auto c = dos_semanas();
  c.fecha_corte = d("2026-03-06");
  c.movimientos = {
      {.id = "s", .tipo = TipoMovimiento::saldo_inicial, .fecha = d("2026-03-06"), .orden = 0, .monto = 5000}};
  auto e = calcular(c, d("2026-03-20"), 3);
  EXPECT_EQ(e.cuotas[0].recargo, 0);
  EXPECT_EQ(e.cuotas[1].recargo, 500);
  EXPECT_EQ(e.cuotas[0].pagado, 5000);
  EXPECT_EQ(e.totales.saldo_inicial, 5000);
  EXPECT_EQ(e.totales.pagado, 0);
  EXPECT_EQ(e.saldo, 15500);
}

// The replay stops at min(today, closing day) = 3 March, before either fee day; the days late are
// 1, counted from 2 March.
TEST(Cerrado, NadaLePasaDespuesDeSuCierre) {
  auto c = dos_semanas();
  c.cerrado_el = d("2026-03-03");
  auto e = calcular(c, d("2026-04-30"), 3);
  EXPECT_EQ(e.totales.recargos, 0);
  EXPECT_EQ(e.dias_atraso, 1);
}

// On 10 March a payment dated today can take all 20500. Dated the 4th, it settles the first
// instalment before its fee day, so no fee arises and 20000 is the most it can take. With both
// instalments already paid, nothing is owed and the maximum is 0.
TEST(MaximoDePago, UnPagoConFechaAtrasadaPuedeEvitarElRecargo) {
  auto c = dos_semanas();
  EXPECT_EQ(calcular(c, d("2026-03-10"), 3).saldo, 20500);
  EXPECT_EQ(maximo_de_pago(c, d("2026-03-10"), d("2026-03-10")), 20500);
  EXPECT_EQ(maximo_de_pago(c, d("2026-03-04"), d("2026-03-10")), 20000);
  c.movimientos = {pago("p", "2026-03-01", 20000)};
  EXPECT_EQ(maximo_de_pago(c, d("2026-03-10"), d("2026-03-10")), 0);
}

struct CasoMaximo {
  const char* que;
  std::vector<Movimiento> hechos;
  const char* fecha;
  Dinero maximo;
};
// Lets googletest print a parameter by its description in failure messages.
void PrintTo(const CasoMaximo& c, std::ostream* os) { *os << c.que; }
class MaximoConPagosHechos : public ::testing::TestWithParam<CasoMaximo> {};

// Whether the last movement took more than the credit owed: something left
// over, or a discount recorded that no longer applies in full.
bool toma_de_mas(const Credito& con, Dia hoy) {
  // Compares the replay with and without the last movement, so the movement under test must be
  // appended last.
  Credito sin = con;
  sin.movimientos.pop_back();
  auto antes = calcular(sin, hoy, 3);
  auto despues = calcular(con, hoy, 3);
  return despues.saldo_a_favor > antes.saldo_a_favor || despues.totales.descontado < antes.totales.descontado;
}

// On 10 March (the first instalment's fee charged on the 5th): what the
// credit owes counts every payment recorded, whatever its date; an earlier
// date only changes which fees count. The maximum takes nothing beyond what
// is owed; one cent more does.
TEST_P(MaximoConPagosHechos, NuncaMasDeLoQueDebe) {
  const auto& caso = GetParam();
  auto c = dos_semanas();
  c.movimientos = caso.hechos;
  const Dia hoy = d("2026-03-10");
  const Dinero maximo = maximo_de_pago(c, d(caso.fecha), hoy);
  EXPECT_EQ(maximo, caso.maximo) << caso.que;
  // orden 99 places the new payment after any recorded one of the same date.
  c.movimientos.push_back(pago("nuevo", caso.fecha, maximo, 99));
  EXPECT_FALSE(toma_de_mas(c, hoy)) << caso.que;
  // One cent above the maximum must trip toma_de_mas, so the maximum is the largest amount that
  // fits.
  c.movimientos.back().monto = maximo + 1;
  EXPECT_TRUE(toma_de_mas(c, hoy)) << caso.que;
}

// 10000 paid today went 500 to the fee and 9500 to capital, so a payment dated yesterday can take
// 10500. 5000 paid on the 3rd left 5000 of capital on the fee day, so that fee still fell. A
// payment today can then take 5000 + 500 + 10000 = 15500.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MaximoConPagosHechos,
    ::testing::Values(
        CasoMaximo{"paid today, a payment dated before", {pago("p", "2026-03-10", 20500)}, "2026-03-09", 0},
        CasoMaximo{"paid today, a payment before the fee", {pago("p", "2026-03-10", 20500)}, "2026-03-04", 0},
        CasoMaximo{"paid back then, a payment today", {pago("p", "2026-03-04", 20000)}, "2026-03-10", 0},
        CasoMaximo{"paid back then, one on the same day", {pago("p", "2026-03-04", 20000)}, "2026-03-04", 0},
        CasoMaximo{"paid back then, one before", {pago("p", "2026-03-04", 20000)}, "2026-03-03", 0},
        // 10000 today paid the fee and 9500: 10500 owed today; dated before
        // the fee day, 10000 clears the first instalment and the fee goes.
        CasoMaximo{"part paid today, one before the fee", {pago("p", "2026-03-10", 10000)}, "2026-03-04", 10000},
        CasoMaximo{"part paid today, one dated yesterday", {pago("p", "2026-03-10", 10000)}, "2026-03-09", 10500},
        CasoMaximo{"part paid back then, one today", {pago("p", "2026-03-03", 5000)}, "2026-03-10", 15500},
        // A discount of today that the earlier payment would leave unused.
        CasoMaximo{
            "discount today, one dated before",
            {{.id = "d", .tipo = TipoMovimiento::descuento, .fecha = d("2026-03-10"), .orden = 1, .monto = 5000}},
            "2026-03-04",
            15000}));

TEST(Liquidacion, SeDescuentaElCargoQueTodaviaNoVencio) {
  // 300.00 financed with a charge of 30.00: three monthly instalments of
  // 110.00, each holding 10.00 of charge.
  Plan p{.precio = 30000,
         .numero_cuotas = 3,
         .frecuencia = Frecuencia::mensual,
         .primer_vencimiento = d("2026-02-01"),
         .forma = FormaCargo::monto,
         .valor = 3000};
  Credito c;
  // The first instalment is paid on its due date, so every row starts with only the second and
  // third owed.
  c.cuotas = armar_plan(p, d("2026-01-01"))->cuotas;
  c.movimientos = {pago("p1", "2026-02-01", 11000)};
  struct Caso {
    const char* hoy;
    std::vector<Movimiento> mas;
    Dinero saldo, no_devengado, para_liquidar;
  };
  // On 15 February both remaining instalments are still to come, so 1000 of charge each is
  // unearned: 22000 - 2000 = 20000. After 10500 more, the second holds only 500 of capital and
  // counts 500: 11500 - 1500 = 10000. On 1 March only the third's 1000 is unearned.
  for (const auto& caso : {Caso{"2026-02-15", {}, 22000, 2000, 20000},
                           // The second instalment owes only 5.00, less than its charge.
                           Caso{"2026-02-15", {pago("p2", "2026-02-10", 10500, 2)}, 11500, 1500, 10000},
                           // Due today counts as earned.
                           Caso{"2026-03-01", {}, 22000, 1000, 21000},
                           Caso{"2026-04-02", {pago("p3", "2026-03-01", 22000, 2)}, 0, 0, 0}}) {
    auto conjunto = c;
    for (const auto& m : caso.mas) conjunto.movimientos.push_back(m);
    auto l = cotizar_liquidacion(calcular(conjunto, d(caso.hoy), 3), d(caso.hoy));
    EXPECT_EQ(l.saldo, caso.saldo) << caso.hoy;
    EXPECT_EQ(l.cargo_no_devengado, caso.no_devengado) << caso.hoy;
    EXPECT_EQ(l.monto_para_liquidar, caso.para_liquidar) << caso.hoy;
  }
}
}  // namespace

}  // namespace estado_test
