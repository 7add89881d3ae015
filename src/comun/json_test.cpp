#include "json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

std::string anidado(std::size_t niveles, std::string_view dentro = "") {
  return std::string(niveles, '[') + std::string(dentro) + std::string(niveles, ']');
}

TEST(Json, AnidamientoProfundoSeRechazaSinRomper) {
  EXPECT_FALSE(leer_json(anidado(100000)));
  EXPECT_TRUE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON)));
  EXPECT_FALSE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON + 1)));
  // A value counts as deep as the containers around it, whatever its kind.
  EXPECT_TRUE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON - 1, "1")));
  EXPECT_FALSE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON, "1")));
  EXPECT_FALSE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON, "{}")));
  EXPECT_FALSE(leer_json_sin_repetidas(anidado(PROFUNDIDAD_MAXIMA_JSON + 1)));
  EXPECT_TRUE(leer_json("[[]]", 2));
  EXPECT_TRUE(leer_json("[1]", 2));
  EXPECT_FALSE(leer_json("[[1]]", 2));
  EXPECT_FALSE(leer_json("[[[]]]", 2));
}

TEST(Json, LaProfundidadSeCuentaPorRamaNoPorHermanos) {
  // Many shallow siblings after a deep branch: the depth comes back down.
  std::string texto = "[" + anidado(PROFUNDIDAD_MAXIMA_JSON - 1);
  for (int i = 0; i < 1000; ++i) texto += ",{\"a\":[1,{}]}";
  texto += "]";
  auto v = leer_json(texto);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->size(), 1001u);
  EXPECT_EQ((*v)[1000]["a"][0], 1);
}

TEST(Json, TextosIlegiblesSeRechazan) {
  for (const char* t : {"", " ", "{", "{\"lat\":1e400}", "-1e400", "nul", "{\"a\":1,}", "\"\xff\"", "[1] x", "{} {}",
                        "[1,]", "{\"a\" 1}", "{1:2}", "// nota\n1", "\"\\ud800\""})
    EXPECT_FALSE(leer_json(t)) << t;
}

TEST(Json, LoLeidoEsLoEscrito) {
  const std::string texto =
      R"({"a":[1,-2,3.5,18446744073709551615,true,false,null,"ñ\n"],"b":{"c":{},"d":[]},"e":"","f":-9223372036854775808})";
  auto v = leer_json(texto);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, json::parse(texto));
  EXPECT_EQ(volcar(*v), texto);
  EXPECT_TRUE((*v)["a"][3].is_number_unsigned());
  EXPECT_TRUE((*v)["f"].is_number_integer());
  EXPECT_EQ(*leer_json(" 7 "), 7);
  EXPECT_EQ(*leer_json(R"("\u00e9\ud83d\ude00")"), "é😀");
}

struct Repetidas {
  const char* texto;
  bool se_lee;  // by leer_json_sin_repetidas
};

class ClavesRepetidas : public ::testing::TestWithParam<Repetidas> {};

TEST_P(ClavesRepetidas, SoloLaLecturaEstrictaLasRechaza) {
  const auto& caso = GetParam();
  EXPECT_EQ(leer_json_sin_repetidas(caso.texto).has_value(), caso.se_lee) << caso.texto;
  // The lenient reader keeps the last copy.
  auto v = leer_json(caso.texto);
  ASSERT_TRUE(v) << caso.texto;
  if (!caso.se_lee && v->contains("a")) {
    EXPECT_EQ((*v)["a"], 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ClavesRepetidas,
    ::testing::Values(Repetidas{R"({"a":1,"a":2})", false}, Repetidas{R"({"x":{"k":1,"k":1}})", false},
                      Repetidas{R"([{"k":1},{"k":1,"j":[{"m":0,"m":0}]}])", false},
                      Repetidas{R"({"a":1,"b":{"a":2}})", true},  // the same name in two objects
                      Repetidas{R"([{"k":1},{"k":2}])", true}, Repetidas{R"({"a":{},"\u0061":2})", false},
                      Repetidas{R"({"a":1,"A":2})", true}));

// CPU time of the best of several runs: another process taking the CPU
// neither counts nor makes one run decide.
double segundos_de(const std::function<void()>& trabajo) {
  double mejor = 1e9;
  for (int i = 0; i < 5; ++i) {
    std::clock_t antes = std::clock();
    trabajo();
    mejor = std::min(mejor, static_cast<double>(std::clock() - antes) / CLOCKS_PER_SEC);
  }
  return std::max(mejor, 1e-6);
}

std::string hermanos(std::size_t n, std::string_view uno) {
  std::string texto = "[";
  for (std::size_t i = 0; i < n; ++i) (texto += i ? "," : "") += uno;
  return texto + "]";
}

struct Crecimiento {
  const char* nombre;
  std::string_view uno;  // one sibling
  std::size_t n;         // siblings of the smaller text
};

class CrecimientoLineal : public ::testing::TestWithParam<Crecimiento> {};

// Four times the siblings cost about four times as much; the old reader's
// sixteen-fold growth is far beyond the margin.
TEST_P(CrecimientoLineal, CuatroVecesLosHermanosCuestaCuatroVeces) {
  const std::size_t N = GetParam().n;
  const std::string chico = hermanos(N, GetParam().uno), grande = hermanos(4 * N, GetParam().uno);
  for (auto leer : {+[](std::string_view t) { return leer_json(t); },
                    +[](std::string_view t) { return leer_json_sin_repetidas(t); }}) {
    ASSERT_EQ(leer(grande).value_or(json()).size(), 4 * N);
    double t_chico = segundos_de([&] { ASSERT_TRUE(leer(chico)); });
    double t_grande = segundos_de([&] { ASSERT_TRUE(leer(grande)); });
    EXPECT_LT(t_grande / t_chico, 10.0) << N << " siblings: " << t_chico << " s; " << 4 * N << ": " << t_grande << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Tabla, CrecimientoLineal,
                         ::testing::Values(Crecimiento{"ObjetosVacios", "{}", 20000},
                                           Crecimiento{"ObjetosConMiembros", R"({"id":"x","n":[1,{"a":null}]})", 4000},
                                           Crecimiento{"ArreglosVacios", "[]", 20000}, Crecimiento{"Numeros", "7", 20000}),
                         [](const auto& info) { return info.param.nombre; });

TEST(Json, VolcarNuncaFallaYOrdenaClaves) {
  json v = {{"z", 1}, {"a", std::string("x\xff")}};
  EXPECT_EQ(volcar(v), "{\"a\":\"x\xEF\xBF\xBD\",\"z\":1}");
  registro r;
  r["z"] = 1;
  r["a"] = 2;
  EXPECT_EQ(volcar(r), R"({"z":1,"a":2})");
}

}  // namespace
