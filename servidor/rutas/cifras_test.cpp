#include "cifras.hpp"

#include <gtest/gtest.h>

using namespace credito;

namespace {
Dia dia(const char* texto) { return *leer_dia(texto); }

// A credit of 100.00 instalments due on the given days, with what each has
// paid of its amount and what it owes of late fees, computed on `hoy`.
struct CuotaDada {
  const char* vence;
  Dinero pagado = 0, recargo_pendiente = 0;
};
Situacion situacion(std::vector<CuotaDada> cuotas, Dia hoy) {
  Situacion e;
  int n = 0;
  for (auto c : cuotas) {
    Cuota q{.plan = {.numero = ++n, .vence = dia(c.vence), .monto = 10000}, .pagado = c.pagado};
    q.recargo = c.recargo_pendiente;
    e.cuotas.push_back(q);
    if (q.plan.vence < hoy) e.vencido += q.saldo();
  }
  return e;
}

TEST(Cifras, TramoPorLaCuotaMasViejaConCapitalPendiente) {
  const Dia hoy = dia("2026-06-30");
  struct Caso {
    std::vector<CuotaDada> cuotas;
    const char* tramo;
  };
  for (const auto& [cuotas, tramo] : {
           Caso{{{"2026-07-01"}}, ""},                                   // nothing due yet
           Caso{{{"2026-06-30"}}, ""},                                   // due today is not overdue
           Caso{{{"2026-06-29"}}, "1-7"},                                // one day
           Caso{{{"2026-06-23"}}, "1-7"},                                // seven days
           Caso{{{"2026-06-22"}}, "8-30"},                               // eight
           Caso{{{"2026-05-31"}}, "8-30"},                               // thirty
           Caso{{{"2026-05-30"}}, "31-60"},                              // thirty-one
           Caso{{{"2026-05-01"}}, "31-60"},                              // sixty
           Caso{{{"2026-04-30"}}, "61-90"},                              // sixty-one
           Caso{{{"2026-04-01"}}, "61-90"},                              // ninety
           Caso{{{"2026-03-31"}}, "91+"},                                // ninety-one
           Caso{{{"2026-03-01", 10000, 500}, {"2026-06-20"}}, "8-30"},   // the old one owes only its fee
           Caso{{{"2026-03-01", 10000, 500}, {"2026-07-20"}}, "0"},      // late fees alone
           Caso{{{"2026-03-01", 10000}, {"2026-06-20", 4000}}, "8-30"},  // part paid still counts
       })
    EXPECT_EQ(tramo_de_atraso(situacion(cuotas, hoy), hoy), tramo) << tramo;
}

TEST(Cifras, PorVencerSinRecargosNiLoPagado) {
  const Dia hoy = dia("2026-06-30");
  auto e = situacion({{"2026-06-29"}, {"2026-06-30", 2500, 300}, {"2026-07-06"}, {"2026-07-07"}}, hoy);
  EXPECT_EQ(por_vencer_entre(e, hoy, sumar_dias(hoy, 6)), 7500 + 10000);
  EXPECT_EQ(por_vencer_entre(e, hoy, sumar_dias(hoy, 29)), 7500 + 10000 + 10000);
}

TEST(Cifras, SemanaYMes) {
  struct Caso {
    const char *dia, *lunes, *mes;
  };
  for (auto [d, lunes, mes] : {Caso{"2026-12-13", "2026-12-07", "2026-12-01"},   // Sunday
                               Caso{"2026-12-07", "2026-12-07", "2026-12-01"},   // Monday
                               Caso{"2026-03-01", "2026-02-23", "2026-03-01"},   // Sunday, month starts
                               Caso{"2027-01-01", "2026-12-28", "2027-01-01"}})  // Friday, year starts
  {
    EXPECT_EQ(texto_de_dia(lunes_de(dia(d))), lunes) << d;
    EXPECT_EQ(texto_de_dia(primero_de_mes(dia(d))), mes) << d;
  }
}
}  // namespace
