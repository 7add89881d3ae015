/*
 * Tests for the JSON reader and writer. leer_json and leer_json_sin_repetidas are checked for
 * depth limits, rejected texts, round trips and repeated keys. volcar is compared byte for byte
 * with the library's own dump, over hand-picked strings and over thousands of random values. The
 * depth cases rely on the reader counting, for each value, the containers already open around it.
 */
#include "json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include <functional>
#include <vector>

namespace {

// Builds `niveles` nested arrays around `dentro`; anidado(2, "1") is "[[1]]".
std::string anidado(std::size_t niveles, std::string_view dentro = "") {
  return std::string(niveles, '[') + std::string(dentro) + std::string(niveles, ']');
}

// With the default limit of 128, the innermost of 128 empty arrays opens while 127 are open, which
// still fits; a 129th would open with 128 open, which does not. 100000 levels must come back as a
// failure, not a crash.
TEST(Json, AnidamientoProfundoSeRechazaSinRomper) {
  EXPECT_FALSE(leer_json(anidado(100000)));
  EXPECT_TRUE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON)));
  EXPECT_FALSE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON + 1)));
  // A value counts as deep as the containers around it, whatever its kind.
  EXPECT_TRUE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON - 1, "1")));
  // For 128 arrays around 1, the number is placed with 128 containers open, one too many; an empty
  // object counts the same as the number.
  EXPECT_FALSE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON, "1")));
  EXPECT_FALSE(leer_json(anidado(PROFUNDIDAD_MAXIMA_JSON, "{}")));
  // The strict reader keeps the same depth limit.
  EXPECT_FALSE(leer_json_sin_repetidas(anidado(PROFUNDIDAD_MAXIMA_JSON + 1)));
  // With a limit of 2, [[]] and [1] put their last value under one open array, while in [[1]] and
  // [[[]]] the last value would sit under two.
  EXPECT_TRUE(leer_json("[[]]", 2));
  EXPECT_TRUE(leer_json("[1]", 2));
  EXPECT_FALSE(leer_json("[[1]]", 2));
  EXPECT_FALSE(leer_json("[[[]]]", 2));
}

// The first element holds 127 arrays, so with the outer one the branch reaches the limit of 128.
// Once it closes, the open count drops back and the 1000 shallow objects that follow are accepted.
TEST(Json, LaProfundidadSeCuentaPorRamaNoPorHermanos) {
  // Many shallow siblings after a deep branch: the depth comes back down.
  std::string texto = "[" + anidado(PROFUNDIDAD_MAXIMA_JSON - 1);
  for (int i = 0; i < 1000; ++i) texto += ",{\"a\":[1,{}]}";
  texto += "]";
  auto v = leer_json(texto);
  ASSERT_TRUE(v);
  // 1001 elements: the deep branch plus the 1000 siblings.
  EXPECT_EQ(v->size(), 1001u);
  EXPECT_EQ((*v)[1000]["a"][0], 1);
}

// Each of these must fail: empty or blank text, unfinished or trailing-comma containers, a number
// too large for a double, a raw invalid byte or a lone surrogate escape in a string, text after
// the value, and a comment.
TEST(Json, TextosIlegiblesSeRechazan) {
  for (const char* t : {"", " ", "{", "{\"lat\":1e400}", "-1e400", "nul", "{\"a\":1,}", "\"\xff\"", "[1] x", "{} {}",
                        "[1,]", "{\"a\" 1}", "{1:2}", "// nota\n1", "\"\\ud800\""})
    EXPECT_FALSE(leer_json(t)) << t;
}

// The keys are already in sorted order, so the sorted map writes them back in place. The largest
// unsigned and smallest signed 64-bit integers keep their kinds, and the escaped \n, read as a
// newline, is escaped again when written.
TEST(Json, LoLeidoEsLoEscrito) {
  const std::string texto =
      R"({"a":[1,-2,3.5,18446744073709551615,true,false,null,"ñ\n"],"b":{"c":{},"d":[]},"e":"","f":-9223372036854775808})";
  auto v = leer_json(texto);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, json::parse(texto));
  EXPECT_EQ(volcar(*v), texto);
  EXPECT_TRUE((*v)["a"][3].is_number_unsigned());
  EXPECT_TRUE((*v)["f"].is_number_integer());
  // Whitespace around a top-level scalar is allowed, and a surrogate-pair escape decodes to the
  // four-byte UTF-8 of U+1F600.
  EXPECT_EQ(*leer_json(" 7 "), 7);
  EXPECT_EQ(*leer_json(R"("\u00e9\ud83d\ude00")"), "é😀");
}

// One row of the table: the text and whether the strict reader accepts it.
struct Repetidas {
  const char* texto;
  bool se_lee;  // by leer_json_sin_repetidas
};

class ClavesRepetidas : public ::testing::TestWithParam<Repetidas> {};

// The strict reader accepts only the rows marked so, while the lenient reader must accept every
// row.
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

// Repetition is checked per object, at any depth and inside arrays. Names are compared after
// unescaping and case matters, so a and A are two keys.
INSTANTIATE_TEST_SUITE_P(Tabla, ClavesRepetidas,
                         ::testing::Values(Repetidas{R"({"a":1,"a":2})", false},
                                           Repetidas{R"({"x":{"k":1,"k":1}})", false},
                                           Repetidas{R"([{"k":1},{"k":1,"j":[{"m":0,"m":0}]}])", false},
                                           Repetidas{R"({"a":1,"b":{"a":2}})", true},  // the same name in two objects
                                           Repetidas{R"([{"k":1},{"k":2}])", true},
                                           Repetidas{R"({"a":{},"\u0061":2})", false},
                                           Repetidas{R"({"a":1,"A":2})", true}));

// The sorted map writes a before z whatever the insertion order, the record keeps z first, and the
// invalid byte after x comes out as EF BF BD.
TEST(Json, VolcarNuncaFallaYOrdenaClaves) {
  json v = {{"z", 1}, {"a", std::string("x\xff")}};
  EXPECT_EQ(volcar(v), "{\"a\":\"x\xEF\xBF\xBD\",\"z\":1}");
  registro r;
  r["z"] = 1;
  r["a"] = 2;
  EXPECT_EQ(volcar(r), R"({"z":1,"a":2})");
}

// volcar writes what the library's own writer writes, byte for byte; the
// library is the reference here.
template <class J>
std::string de_la_biblioteca(const J& v) {
  // These are the settings volcar falls back on: no indentation, non-ASCII left as UTF-8, invalid
  // bytes replaced.
  return v.dump(-1, ' ', false, J::error_handler_t::replace);
}

// The strings cover every escape and the lead-byte bounds of the well-formed table: C2/DF, E0/ED
// and F0/F4 with their second-byte limits, and F5. They also cover truncated and lone continuation
// bytes, an encoded U+FFFD, and a 601-byte string with a quote in the middle.
TEST(Json, VolcarEscribeLoMismoQueLaBiblioteca) {
  const std::vector<std::string> textos = {"",
                                           "a",
                                           "\"",
                                           "\\",
                                           "/",
                                           "\x7F",
                                           std::string("\0", 1),
                                           "\x01\x1F\b\f\n\r\t",
                                           "ñandú €𝄞",
                                           "\xC3",
                                           "\xC0\x80",
                                           "\xE0\x80\x80",
                                           "\xED\xA0\x80",
                                           "\xED\x9F\xBF",
                                           "\xF4\x90\x80\x80",
                                           "\xF4\x8F\xBF\xBF",
                                           "\xF0\x8F\xBF\xBF",
                                           "\xF0\x90\x80\x80",
                                           "\xEF\xBF\xBD",
                                           "a\xFF"
                                           "b",
                                           "\xE2\x82",
                                           "x\xE2\x82\xAC\xC2",
                                           "\xC2\x80\xDF\xBF",
                                           "\xF5\x80\x80\x80",
                                           "\xBF",
                                           std::string(300, 'x') + "\"" + std::string(300, 'y')};
  json objeto = json::object();
  registro ordenado;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    const json t = textos[i];
    EXPECT_EQ(volcar(t), de_la_biblioteca(t)) << i;
    // Each string is also used as a key, so keys go through the same writer; the record receives
    // them in reverse, an order that differs from the sorted one.
    objeto[textos[i]] = textos[textos.size() - 1 - i];
    ordenado[textos[textos.size() - 1 - i]] = textos[i];
  }
  EXPECT_EQ(volcar(objeto), de_la_biblioteca(objeto));
  EXPECT_EQ(volcar(ordenado), de_la_biblioteca(ordenado));
  // Integers at both ends of their ranges take the hand-written path; floats, NaN and binary take
  // the default branch, which hands them to the library.
  const json escalares =
      json::array({nullptr, true, false, 0, -1, INT64_MIN, INT64_MAX, UINT64_MAX, 0.0, -0.0, 1.0, 1.5, 1e300, -2.5e-300,
                   0.1, std::nan(""), json::array(), json::object(), json::binary({1, 2, 3})});
  EXPECT_EQ(volcar(escalares), de_la_biblioteca(escalares));
}

// Random bytes, mostly those that need care (the closing NUL too), in random
// nesting.
TEST(Json, VolcarEscribeLoMismoQueLaBibliotecaEnValoresAlAzar) {
  // A fixed seed makes every run draw the same values, so a failing index can be reproduced.
  std::mt19937 azar(20261213);
  const std::string bytes =
      std::string("aZ\"\\/\x01\x1F\x7F\x80\x9F\xA0\xBF\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF\n\f", 24);
  auto texto = [&] {
    std::string t;
    for (int n = azar() % 12; n > 0; --n) t += bytes[azar() % bytes.size()];
    return t;
  };
  std::function<json(int)> valor = [&](int hondo) -> json {
    // Past depth 3 only strings, integers, doubles and null are drawn, so at most four containers
    // are nested.
    switch (hondo > 3 ? azar() % 4 : azar() % 6) {
      case 0:
        return texto();
      case 1:
        // mt19937 gives 32-bit values, so this spans integers from -2^31 to 2^31-1.
        return static_cast<std::int64_t>(azar()) - (1ll << 31);
      case 2:
        return static_cast<double>(azar()) / 7.0;
      case 3:
        return nullptr;
      case 4: {
        json a = json::array();
        for (int n = azar() % 4; n > 0; --n) a.push_back(valor(hondo + 1));
        return a;
      }
      default: {
        json o = json::object();
        for (int n = azar() % 4; n > 0; --n) o[texto()] = valor(hondo + 1);
        return o;
      }
    }
  };
  for (int i = 0; i < 3000; ++i) {
    const json v = valor(0);
    ASSERT_EQ(volcar(v), de_la_biblioteca(v)) << i;
    // The same value's text, with invalid bytes dropped so that it parses, is read as a record to
    // exercise the ordered writer; parse is asked not to throw.
    const registro r = registro::parse(v.dump(-1, ' ', false, json::error_handler_t::ignore), nullptr, false);
    ASSERT_EQ(volcar(r), de_la_biblioteca(r)) << i;
  }
}

}  // namespace
