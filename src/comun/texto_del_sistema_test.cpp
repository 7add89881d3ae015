#include "texto_del_sistema.hpp"

#include <gtest/gtest.h>

namespace {

// The standard library's own UTF-8 view of a path, as the reference.
std::string referencia(const std::filesystem::path& ruta) {
  std::u8string u = ruta.u8string();
  return std::string(u.begin(), u.end());
}

class RutaDesdeUtf8 : public testing::TestWithParam<const char*> {};

TEST_P(RutaDesdeUtf8, NombraLaRutaDeEseTextoYVuelveIgual) {
  std::filesystem::path ruta = ruta_desde_utf8(GetParam());
  EXPECT_EQ(referencia(ruta), GetParam());
  EXPECT_EQ(utf8_de_ruta(ruta), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Casos, RutaDesdeUtf8,
                         testing::Values("Créditos de José.csv", "Begoña/año 2026/cobros.csv", "Łódź 東京 😀.csv",
                                         "morvasta-pagos.csv"));

// Text from outside may not be UTF-8: written back, each invalid byte is
// U+FFFD, never an error.
TEST(RutaDesdeUtf8, UnaSecuenciaInvalidaVuelveComoUFFFD) {
  EXPECT_EQ(utf8_de_ruta(ruta_desde_utf8("a\xFF"
                                         "b")),
            "a\uFFFDb");
}

TEST(TextoDeError, ElDeLaBibliotecaDeC) {
  EXPECT_EQ(texto_de_error(std::make_error_code(std::errc::permission_denied)), "Permission denied");
}

}  // namespace
