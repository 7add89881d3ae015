/*
 * These tests check armar_plan. A table of accepted plans compares the financed amount, charge,
 * total, and first and last instalments, and checks that the amounts and charge parts add up. A
 * table of refused plans compares the field and message. Single tests cover proportional charge
 * parts, month-end due dates and the one-year limit on the first due date. The plan helper gives a
 * weekly plan first due on 2026-05-11, one week after the sale day 2026-05-04 that both tables
 * pass.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "credito.hpp"

namespace plan_test {

using namespace credito;

namespace {
// Dereferences leer_dia without a check, so only valid literal dates are passed.
Dia d(const char* t) { return *leer_dia(t); }

// Test names may hold only letters, digits and "_".
std::string nombre_de_caso(std::string n) {
  for (auto& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

Plan plan(Dinero precio, Dinero prima, int n, FormaCargo forma = FormaCargo::ninguno, std::int64_t valor = 0,
          Frecuencia f = Frecuencia::semanal) {
  return {.precio = precio,
          .prima = prima,
          .numero_cuotas = n,
          .frecuencia = f,
          .primer_vencimiento = d("2026-05-11"),
          .forma = forma,
          .valor = valor};
}

struct CasoPlan {
  const char* nombre;
  Plan p;
  // primera and ultima are the expected amounts of the first and last instalments.
  Dinero financiado, cargo, total, primera, ultima;
};
class Planes : public ::testing::TestWithParam<CasoPlan> {};

TEST_P(Planes, FinanciadoCargoYCuotas) {
  const auto& c = GetParam();
  auto a = armar_plan(c.p, d("2026-05-04"));
  ASSERT_TRUE(a) << a.error().mensaje;
  EXPECT_EQ(a->financiado, c.financiado);
  EXPECT_EQ(a->cargo, c.cargo);
  EXPECT_EQ(a->total, c.total);
  EXPECT_EQ(a->cuotas.front().monto, c.primera);
  EXPECT_EQ(a->cuotas.back().monto, c.ultima);
  EXPECT_EQ(a->monto_cuota, c.primera);
  // Beyond the table values, the instalments must add up to the total, their charge parts must add
  // up to the whole charge, and each part must lie between 0 and its instalment.
  Dinero montos = 0, cargos = 0;
  for (const auto& q : a->cuotas) {
    montos += q.monto;
    cargos += q.cargo;
    EXPECT_GE(q.cargo, 0);
    EXPECT_LE(q.cargo, q.monto);
  }
  EXPECT_EQ(montos, c.total);
  EXPECT_EQ(cargos, c.cargo);
}

// Two more cases traced: 100001 in 3 instalments gives 33333 each and a last of 33335; 10000
// financed plus 1001 of charge gives 11001, so 2750 each and a last of 2751.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Planes,
    ::testing::Values(
        // 15 % of 250.00 is 37.50; 287.50 in 20 equal instalments.
        CasoPlan{"tasa", plan(30000, 5000, 20, FormaCargo::tasa, 1500), 25000, 3750, 28750, 1437, 1447},
        // 1.15 % of 999.99 is 11.499885: rounded to 11.50.
        CasoPlan{"tasa redondeada", plan(99999, 0, 1, FormaCargo::tasa, 115), 99999, 1150, 101149, 101149, 101149},
        // 0.5 of a minor unit goes up.
        CasoPlan{"media unidad", plan(100, 0, 2, FormaCargo::tasa, 50), 100, 1, 101, 50, 51},
        CasoPlan{"remanente en la última", plan(100001, 0, 3), 100001, 0, 100001, 33333, 33335},
        CasoPlan{"cargo fijo", plan(12000, 2000, 4, FormaCargo::monto, 1001), 10000, 1001, 11001, 2750, 2751},
        // 13 instalments of 20.00 cover 250.00 with a charge of 10.00.
        CasoPlan{"cuota pactada", plan(25000, 0, 13, FormaCargo::cuota, 2000), 25000, 1000, 26000, 2000, 2000},
        CasoPlan{"cuota pactada justa", plan(25000, 0, 5, FormaCargo::cuota, 5000), 25000, 0, 25000, 5000, 5000}),
    [](const auto& i) { return nombre_de_caso(i.param.nombre); });

TEST(Plan, ElCargoDeCadaCuotaVaEnProporcionSinPasarLaCuota) {
  // A tiny financed amount with a large agreed instalment: the charge is
  // most of every instalment and never more than one.
  auto a = armar_plan(plan(10, 9, 4, FormaCargo::cuota, 3), std::nullopt);
  ASSERT_TRUE(a);
  // Financed 1 and four instalments of 3 make 12, so the charge is 11. The cumulative floors are
  // 2, 5, 8 and 11, which give parts of 2, 3, 3 and 3. No sale day is passed, so the date checks
  // are skipped.
  EXPECT_EQ(a->cargo, 11);
  for (const auto& q : a->cuotas) EXPECT_LE(q.cargo, q.monto);
  EXPECT_EQ(a->cuotas[0].cargo + a->cuotas[1].cargo + a->cuotas[2].cargo + a->cuotas[3].cargo, 11);
}

TEST(Plan, LasFechasMensualesNoSeCorren) {
  Plan p = plan(30000, 0, 4, FormaCargo::ninguno, 0, Frecuencia::mensual);
  p.primer_vencimiento = d("2026-01-31");
  auto a = armar_plan(p, d("2026-01-02"));
  ASSERT_TRUE(a);
  std::vector<std::string> fechas;
  for (const auto& q : a->cuotas) fechas.push_back(texto_de_dia(q.vence));
  // February is clamped to 28, but March returns to 31, because each date is counted from 31
  // January.
  EXPECT_EQ(fechas, (std::vector<std::string>{"2026-01-31", "2026-02-28", "2026-03-31", "2026-04-30"}));
}

Plan con_primera(Plan p, const char* fecha) {
  p.primer_vencimiento = d(fecha);
  return p;
}

// For each sale, a first due date exactly a year later is accepted and one a day later is refused.
// The 120 monthly instalments counted from the accepted date must still end in a four-digit year.
TEST(Plan, LaPrimeraCuotaHastaUnAnioDespuesDeLaVenta) {
  struct Caso {
    const char *venta, *primera;
  };
  // Month ends and 29 February: the same day a year on, or that month's last.
  for (auto [venta, primera] : {Caso{"2026-05-04", "2027-05-04"}, Caso{"2024-02-29", "2025-02-28"},
                                Caso{"2026-01-31", "2027-01-31"}, Caso{"2027-02-28", "2028-02-28"}}) {
    Plan p = con_primera(plan(30000, 0, 120, FormaCargo::ninguno, 0, Frecuencia::mensual), primera);
    auto a = armar_plan(p, d(venta));
    ASSERT_TRUE(a) << venta << " " << primera;
    EXPECT_LE(static_cast<int>(std::chrono::year_month_day{a->cuotas.back().vence}.year()), 9999);
    // This moves the first due date one day past the limit.
    p.primer_vencimiento = sumar_dias(p.primer_vencimiento, 1);
    EXPECT_FALSE(armar_plan(p, d(venta))) << venta << " " << primera;
  }
  // This goes ten years back; 29 February 2028 has no match in 2018, so it is clamped to 28
  // February.
  EXPECT_EQ(texto_de_dia(venta_mas_vieja(d("2026-02-28"))), "2016-02-28");
  EXPECT_EQ(texto_de_dia(venta_mas_vieja(d("2028-02-29"))), "2018-02-28");
}

struct CasoRechazo {
  const char* nombre;
  Plan p;
  const char* campo;
  const char* mensaje;
};
class Rechazos : public ::testing::TestWithParam<CasoRechazo> {};

TEST_P(Rechazos, NombranElCampo) {
  const auto& c = GetParam();
  auto a = armar_plan(c.p, d("2026-05-04"));
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error().campo, c.campo);
  EXPECT_EQ(a.error().mensaje, c.mensaje);
}

// "primera en el año 9999" is refused by the one-year limit from the 2026 sale, before any due
// date is computed. "más cuotas que centavos" has a total of 5 for 10 instalments.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Rechazos,
    ::testing::Values(
        CasoRechazo{"sin precio", plan(0, 0, 3), "precio", "Escribí el precio de venta."},
        CasoRechazo{"contado", plan(30000, 30000, 3), "prima",
                    "La prima tiene que ser menor que el precio. Si paga todo, es una venta de contado."},
        CasoRechazo{"prima negativa", plan(30000, -1, 3), "prima", "Revisá la prima: no se entiende el monto."},
        CasoRechazo{"cero cuotas", plan(30000, 0, 0), "numeroCuotas", "Entre 1 y 120 cuotas."},
        CasoRechazo{"121 cuotas", plan(30000, 0, 121), "numeroCuotas", "Entre 1 y 120 cuotas."},
        CasoRechazo{"más cuotas que centavos", plan(5, 0, 10), "numeroCuotas",
                    "Son más cuotas que lo que hay para pagar. Poné menos cuotas."},
        CasoRechazo{"primera el día de la venta", con_primera(plan(30000, 0, 3), "2026-05-04"), "primerVencimiento",
                    "La primera cuota tiene que vencer después del día de la venta."},
        // A year after the sale is the last day it may fall due.
        CasoRechazo{"primera a un año y un día", con_primera(plan(30000, 0, 3), "2027-05-05"), "primerVencimiento",
                    "Esa fecha está fuera de rango: la primera cuota vence como mucho un año después de la venta."},
        CasoRechazo{"primera en el año 9999",
                    con_primera(plan(30000, 0, 120, FormaCargo::ninguno, 0, Frecuencia::mensual), "9999-12-01"),
                    "primerVencimiento",
                    "Esa fecha está fuera de rango: la primera cuota vence como mucho un año después de la venta."},
        // 10.00 x 20 does not cover 250.00.
        CasoRechazo{"cuota que no alcanza", plan(25000, 0, 20, FormaCargo::cuota, 1000), "montoCuota",
                    "Con esa cuota no alcanza a cubrir lo financiado. Subila o agregá cuotas."},
        CasoRechazo{"cuota cero", plan(25000, 0, 20, FormaCargo::cuota, 0), "montoCuota",
                    "Escribí cuánto paga en cada cuota."},
        CasoRechazo{"tasa negativa", plan(25000, 0, 20, FormaCargo::tasa, -5), "tasaBp",
                    "Escribí la tasa como porcentaje, por ejemplo 5 o 1.15."},
        CasoRechazo{"cargo negativo", plan(25000, 0, 20, FormaCargo::monto, -5), "cargoFinanciamiento",
                    "Revisá el cargo: no se entiende el monto."}),
    [](const auto& i) { return nombre_de_caso(i.param.nombre); });
}  // namespace

}  // namespace plan_test
