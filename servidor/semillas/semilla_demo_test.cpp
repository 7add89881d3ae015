#include <gtest/gtest.h>

#include "fechas.hpp"
#include "semilla.hpp"

namespace {

// The demo portfolio changes with the day it is seeded on; the tests that
// use it rely on every kind of credit being there every day. On these days
// the credit whose late fees were forgiven once had none.
class DemoDelDia : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    base_ = std::move(*Base::abrir(":memory:"));
    crear_esquema(*base_);
    // Nine in the morning in the businesses' zone (UTC-6).
    sembrar(*base_, semilla_demo(), *mediodia_utc(GetParam()) + 3 * 3'600'000);
  }

  std::int64_t cuantos(std::string_view sql, const std::string& negocio) {
    auto s = base_->consulta(sql, negocio);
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

INSTANTIATE_TEST_SUITE_P(Dias, DemoDelDia, ::testing::Values("2026-12-29", "2027-03-17"));

}  // namespace
