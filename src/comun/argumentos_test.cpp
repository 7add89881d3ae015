/*
 * Tests Argumentos on small JSON texts. A parameterised table pins which values entero_o accepts,
 * with 200 as the default. The other tests check that error texts name the command and key but not
 * the value, and that null satisfies only valor and the defaulting accessors. They also check that
 * any JSON number reads as a double while a string does not, and that a non-object value has no
 * keys.
 */
#include "argumentos.hpp"

#include <gtest/gtest.h>

namespace {

// The optional is dereferenced directly, so every text given here must be valid JSON.
json leer(const char* texto) { return *leer_json(texto); }

// esperado is checked only when valido is true.
struct CasoEntero {
  const char* args;
  bool valido;
  std::uint64_t esperado;
};

class EnteroOpcional : public testing::TestWithParam<CasoEntero> {};

TEST_P(EnteroOpcional, AceptaSoloEnterosNoNegativos) {
  json objeto = leer(GetParam().args);
  auto r = Argumentos("leer_bitacora", objeto).entero_o("lineas", 200);
  ASSERT_EQ(r.has_value(), GetParam().valido) << GetParam().args;
  if (r) {
    EXPECT_EQ(*r, GetParam().esperado);
  }
}

// 3.0 is a JSON float, so it is refused although whole, and "3" is refused as a string.
INSTANTIATE_TEST_SUITE_P(
    Tabla, EnteroOpcional,
    testing::Values(CasoEntero{R"({})", true, 200}, CasoEntero{R"({"lineas":null})", true, 200},
                    CasoEntero{R"({"lineas":0})", true, 0},
                    CasoEntero{R"({"lineas":18446744073709551615})", true, 18446744073709551615ull},
                    CasoEntero{R"({"lineas":-1})", false, 0}, CasoEntero{R"({"lineas":1.5})", false, 0},
                    CasoEntero{R"({"lineas":3.0})", false, 0}, CasoEntero{R"({"lineas":"3"})", false, 0},
                    CasoEntero{R"({"lineas":18446744073709551616})", false, 0},
                    CasoEntero{R"({"lineas":true})", false, 0}));

// The argument's value must not appear in the error text that goes back to the page.
TEST(Argumentos, ErrorNombraComandoYClaveNuncaElValor) {
  json objeto = leer(R"({"activa":"secreto-del-usuario"})");
  auto r = Argumentos("ritmo_vigilante", objeto).booleano("activa");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("ritmo_vigilante"), std::string::npos);
  EXPECT_NE(r.error().find("`activa`"), std::string::npos);
  EXPECT_EQ(r.error().find("secreto"), std::string::npos);
}

TEST(Argumentos, NullSoloCabeEnCualquierValor) {
  json objeto = leer(R"({"serial":null,"datos":null})");
  Argumentos a("x", objeto);
  EXPECT_FALSE(a.texto("serial"));
  auto datos = a.valor("datos");
  ASSERT_TRUE(datos);
  EXPECT_TRUE(datos->is_null());
  EXPECT_FALSE(a.valor("falta"));
  EXPECT_TRUE(a.valor_o_null("falta").is_null());
}

TEST(Argumentos, OpcionalesNulosTomanSuValorPorDefecto) {
  json objeto = leer(R"({"metodo":null,"permitirVarios":null})");
  Argumentos a("x", objeto);
  EXPECT_EQ(*a.texto_opcional("metodo"), std::nullopt);
  EXPECT_EQ(*a.texto_opcional("cuerpo"), std::nullopt);
  EXPECT_EQ(*a.booleano_o("permitirVarios", false), false);
  // A present value of the wrong type fails rather than taking the default.
  EXPECT_FALSE(Argumentos("x", leer(R"({"metodo":5})")).texto_opcional("metodo"));
}

TEST(Argumentos, NumerosDeCualquierForma) {
  json objeto = leer(R"({"lat":-34.6,"lon":-58,"n":"1"})");
  Argumentos a("abrir_en_navegador", objeto);
  EXPECT_DOUBLE_EQ(*a.numero("lat"), -34.6);
  EXPECT_DOUBLE_EQ(*a.numero("lon"), -58.0);
  EXPECT_FALSE(a.numero("n"));
}

TEST(Argumentos, ObjetoQueNoEsObjetoNoTieneClaves) {
  json lista = leer("[1,2]");
  EXPECT_FALSE(Argumentos("x", lista).texto("serial"));
  EXPECT_TRUE(Argumentos("x", lista).valor_o_null("datos").is_null());
}

}  // namespace
