#include <gtest/gtest.h>

#include "calendario.hpp"
#include "fechas.hpp"
#include "semilla.hpp"

using namespace credito;

namespace {

// The demo portfolio changes with the day it is seeded on; the tests that
// use it rely on what it shows being there every day. These are days on
// which something once was missing.
class DemoDelDia : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    base_ = std::move(*Base::abrir(":memory:"));
    crear_esquema(*base_);
    // Nine in the morning in the businesses' zone (UTC-6).
    sembrar(*base_, semilla_demo(), *mediodia_utc(GetParam()) + 3 * 3'600'000);
  }

  template <class... V>
  std::int64_t cuantos(std::string_view sql, const V&... valores) {
    auto s = base_->consulta(sql, valores...);
    s.paso();
    return s.entero(0);
  }

  std::vector<std::string> negocios() {
    std::vector<std::string> ids;
    auto s = base_->consulta("SELECT id FROM negocios ORDER BY id");
    while (s.paso()) ids.push_back(s.texto(0));
    return ids;
  }

  std::unique_ptr<Base> base_;
};

TEST_P(DemoDelDia, CadaNegocioTieneRecargosCondonados) {
  for (const auto& negocio : negocios())
    EXPECT_GT(cuantos("SELECT COUNT(*) FROM ajustes a JOIN creditos c ON c.id = a.credito_id "
                      "WHERE c.negocio_id = ?1 AND a.tipo = 'CONDONACION' AND a.monto > 0",
                      negocio),
              0)
        << negocio;
}

// Paying what is overdue on that phone's credit, today or tomorrow, takes it
// out of mora and leaves it open.
TEST_P(DemoDelDia, UnEquipoBloqueadoPorMoraTieneCuotasPasadoManana) {
  const std::string pasado_manana = texto_de_dia(sumar_dias(*leer_dia(GetParam()), 2));
  for (const auto& negocio : negocios())
    EXPECT_GT(cuantos("SELECT COUNT(*) FROM equipos e JOIN creditos c ON c.id = e.credito_id "
                      "WHERE e.negocio_id = ?1 AND e.bloqueado_por_mora = 1 AND c.estado_cobro = 'EN_MORA' AND "
                      "EXISTS (SELECT 1 FROM cuotas q WHERE q.credito_id = c.id AND q.vence >= ?2)",
                      negocio, pasado_manana),
              0)
        << negocio;
}

// Seeded in the small hours, before the day's scheduled visits and payments:
// none of its records is dated after that moment.
TEST(DemoDeMadrugada, NadaQuedaFechadoDespuesDeAhora) {
  auto base = std::move(*Base::abrir(":memory:"));
  crear_esquema(*base);
  // Twenty past midnight in the businesses' zone (UTC-6).
  const std::int64_t ahora = *mediodia_utc("2026-12-16") - 5 * 3'600'000 - 40 * 60'000;
  sembrar(*base, semilla_demo(), ahora);
  for (const char* sql : {"SELECT MAX(creado_ms) FROM creditos", "SELECT MAX(creado_ms) FROM clientes",
                          "SELECT MAX(registrado_ms) FROM pagos", "SELECT MAX(registrado_ms) FROM ajustes",
                          "SELECT MAX(creado_ms) FROM gestiones"}) {
    auto s = base->consulta(sql);
    ASSERT_TRUE(s.paso()) << sql;
    EXPECT_LE(s.entero(0), ahora) << sql;
  }
}

INSTANTIATE_TEST_SUITE_P(Dias, DemoDelDia, ::testing::Values("2026-12-29", "2027-03-17", "2027-10-01", "2027-11-24"));

}  // namespace
