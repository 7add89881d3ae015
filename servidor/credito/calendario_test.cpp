/*
 * Tests for the calendar helpers: due dates for each frequency, strict date reading, and the
 * review-day rule.
 */
#include <gtest/gtest.h>

#include "credito.hpp"

namespace calendario_test {

using namespace credito;

namespace {
// Dereferences the parse unchecked; only valid literals go in.
Dia d(const char* t) { return *leer_dia(t); }

struct CasoVencimiento {
  const char* primero;
  Frecuencia f;
  int k;
  const char* esperado;
};
class Vencimientos : public ::testing::TestWithParam<CasoVencimiento> {};

// Each due date comes from the first date plus k periods, not from the previous due date. So 31
// January plus three months is 30 April, even though one month lands on 28 February.
TEST_P(Vencimientos, SonLaPrimeraFechaMasKPeriodosSinCorrerse) {
  const auto& c = GetParam();
  EXPECT_EQ(texto_de_dia(vencimiento(d(c.primero), c.f, c.k)), c.esperado);
}

// Rows cover month-end clamping in normal and leap years and crossing a year end. They also cover
// a fortnightly step of 14 days (20 February plus two lands on 22 March) and k = 0 giving the
// first date itself.
INSTANTIATE_TEST_SUITE_P(Tabla, Vencimientos,
                         ::testing::Values(CasoVencimiento{"2026-01-31", Frecuencia::mensual, 1, "2026-02-28"},
                                           CasoVencimiento{"2026-01-31", Frecuencia::mensual, 2, "2026-03-31"},
                                           CasoVencimiento{"2026-01-31", Frecuencia::mensual, 3, "2026-04-30"},
                                           CasoVencimiento{"2028-01-31", Frecuencia::mensual, 1, "2028-02-29"},
                                           CasoVencimiento{"2026-12-15", Frecuencia::mensual, 1, "2027-01-15"},
                                           CasoVencimiento{"2026-11-30", Frecuencia::mensual, 3, "2027-02-28"},
                                           CasoVencimiento{"2026-12-28", Frecuencia::semanal, 1, "2027-01-04"},
                                           CasoVencimiento{"2026-02-20", Frecuencia::quincenal, 2, "2026-03-22"},
                                           CasoVencimiento{"2026-03-10", Frecuencia::semanal, 0, "2026-03-10"}));

// Refused shapes: an impossible day or month, a one-digit month, letters, empty text, an extra
// digit, slashes and a sign.
TEST(Calendario, LeeSoloFechasValidasEscritasEntero) {
  for (const char* mala :
       {"2026-02-30", "2026-2-01", "2026-13-01", "abcd-ef-gh", "", "2026-01-011", "2026/01/01", "+026-01-01"})
    EXPECT_FALSE(leer_dia(mala)) << mala;
  EXPECT_EQ(texto_de_dia(d("2028-02-29")), "2028-02-29");
  // What a person sends may be any four-digit year; the store keeps 1900 on.
  EXPECT_FALSE(leer_dia("1000-12-01"));
  // The written form alone accepts year 1000 and writes it back unchanged; only leer_dia adds the
  // floor.
  ASSERT_TRUE(leer_fecha_escrita("1000-12-01"));
  EXPECT_EQ(texto_de_dia(*leer_fecha_escrita("1000-12-01")), "1000-12-01");
  // 2026 is not a leap year.
  EXPECT_FALSE(leer_fecha_escrita("2026-02-29"));
  EXPECT_TRUE(leer_fecha_escrita("9999-12-31"));
}

TEST(Calendario, LaRevisionNoCorreDomingosNiFeriadosFijos) {
  // Saturday still runs; by weekday only Sunday is skipped.
  EXPECT_TRUE(es_dia_de_revision(d("2026-03-07")));   // Saturday
  EXPECT_FALSE(es_dia_de_revision(d("2026-03-08")));  // Sunday
  EXPECT_FALSE(es_dia_de_revision(d("2026-09-15")));  // a Tuesday, independence day
  EXPECT_FALSE(es_dia_de_revision(d("2026-12-25")));
  EXPECT_TRUE(es_dia_de_revision(d("2026-12-24")));
}
}  // namespace

}  // namespace calendario_test
