#include "mensaje.hpp"

#include <gtest/gtest.h>

namespace {

using ventana::detalle::leer_mensaje;
using ventana::detalle::MENSAJE_MAXIMO;

struct Caso {
  const char* nombre;
  std::string texto;
  std::string error;  // empty: read
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

const std::string ILEGIBLE = "mensaje ilegible o demasiado grande";
const std::string REPETIDO = "mensaje ilegible: un miembro repetido";

std::string objeto_de(std::size_t bytes) {
  std::string relleno(bytes - std::string(R"({"op":"invocar","args":{"x":""}})").size(), 'a');
  return R"({"op":"invocar","args":{"x":")" + relleno + R"("}})";
}

class Mensajes : public ::testing::TestWithParam<Caso> {};

TEST_P(Mensajes, SeLeeOSeRechazaConSuMotivo) {
  const Caso& c = GetParam();
  auto r = leer_mensaje(c.texto);
  if (c.error.empty()) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->is_object());
  } else {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Mensajes,
    ::testing::Values(Caso{"Llamada", R"({"op":"invocar","nombre":"eco","args":{"a":1}})", ""},
                      Caso{"RepetidoArriba", R"({"op":"invocar","op":"ventana"})", REPETIDO},
                      Caso{"RepetidoEnLosArgumentos", R"({"op":"invocar","args":{"a":1,"a":2}})", REPETIDO},
                      Caso{"MismoNombreEnObjetosDistintos", R"({"a":{"b":1},"c":{"b":2}})", ""},
                      Caso{"NoEsUnObjeto", R"([1,2])", ILEGIBLE},
                      Caso{"Texto", R"("hola")", ILEGIBLE},
                      Caso{"Roto", R"({"op":)", ILEGIBLE},
                      Caso{"Vacio", "", ILEGIBLE},
                      Caso{"JustoEnElTope", objeto_de(MENSAJE_MAXIMO), ""},
                      Caso{"UnByteMasQueElTope", objeto_de(MENSAJE_MAXIMO + 1), ILEGIBLE}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
