#include "json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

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

std::string hermanos(std::size_t n, std::string_view uno) {
  std::string texto = "[";
  for (std::size_t i = 0; i < n; ++i) (texto += i ? "," : "") += uno;
  return texto + "]";
}

double segundos_de(const std::function<void()>& tarea, int veces) {
  std::clock_t antes = std::clock();
  for (int i = 0; i < veces; ++i) tarea();
  return std::max(1e-6, static_cast<double>(std::clock() - antes) / CLOCKS_PER_SEC);
}

// CPU seconds of each task at its best over several rounds, the tasks taking
// turns within a round so that what the machine is doing meanwhile weighs on
// all of them alike. Each task runs enough times in a row that the first one
// takes far longer than the clock's tick (a millisecond or more on some
// systems), or the ratios would be made of ticks.
std::vector<double> mejores_tiempos(const std::vector<std::function<void()>>& tareas) {
  int veces = 1;
  while (veces < (1 << 16) && segundos_de(tareas.front(), veces) < 0.01) veces *= 2;
  std::vector<double> mejor(tareas.size(), 1e9);
  for (int ronda = 0; ronda < 7; ++ronda)
    for (std::size_t i = 0; i < tareas.size(); ++i) mejor[i] = std::min(mejor[i], segundos_de(tareas[i], veces) / veces);
  return mejor;
}

struct Crecimiento {
  const char* nombre;
  std::string_view uno;  // one sibling
  std::size_t n;         // siblings of the smaller text
};

class CrecimientoLineal : public ::testing::TestWithParam<Crecimiento> {};

// Four times the siblings cost about four times as much. The library's own
// parser without a callback reads the same text in linear time and builds
// the same values: its growth, measured alongside, is the yardstick, so the
// caches or a busy machine slow both alike. The old reader grew two and a
// half to five times faster than the yardstick; this one grows like it. A
// measure that a burst of load spoilt is taken again, at most twice.
TEST_P(CrecimientoLineal, CuatroVecesLosHermanosCuestaCuatroVeces) {
  const std::size_t N = GetParam().n;
  const std::string chico = hermanos(N, GetParam().uno), grande = hermanos(4 * N, GetParam().uno);
  auto referencia = [](const std::string& t) { EXPECT_FALSE(json::parse(t).empty()); };
  for (auto leer : {+[](std::string_view t) { return leer_json(t); },
                    +[](std::string_view t) { return leer_json_sin_repetidas(t); }}) {
    ASSERT_EQ(leer(grande).value_or(json()).size(), 4 * N);
    double relativo = 1e9;
    std::string medidas;
    for (int intento = 0; intento < 3 && relativo >= 2.0; ++intento) {
      auto t = mejores_tiempos({[&] { ASSERT_TRUE(leer(chico)); }, [&] { referencia(chico); },
                                [&] { ASSERT_TRUE(leer(grande)); }, [&] { referencia(grande); }});
      relativo = std::min(relativo, (t[2] / t[0]) / (t[3] / t[1]));
      medidas += " [" + std::to_string(t[0]) + " s, yardstick " + std::to_string(t[1]) + " s; " +
                 std::to_string(t[2]) + " s, yardstick " + std::to_string(t[3]) + " s]";
    }
    EXPECT_LT(relativo, 2.0) << N << " and " << 4 * N << " siblings:" << medidas;
  }
}

INSTANTIATE_TEST_SUITE_P(Tabla, CrecimientoLineal,
                         ::testing::Values(Crecimiento{"ObjetosVacios", "{}", 2000},
                                           Crecimiento{"ObjetosConMiembros", R"({"id":"x","n":[1,{"a":null}]})", 4000},
                                           Crecimiento{"ArreglosVacios", "[]", 5000}, Crecimiento{"Numeros", "7", 5000}),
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
