#include "json.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Json, AnidamientoProfundoSeRechazaSinRomper) {
  std::string hondo(100000, '[');
  hondo += std::string(100000, ']');
  EXPECT_FALSE(leer_json(hondo));
  std::string justo(PROFUNDIDAD_MAXIMA_JSON, '[');
  justo += std::string(PROFUNDIDAD_MAXIMA_JSON, ']');
  EXPECT_TRUE(leer_json(justo));
  std::string uno_mas(PROFUNDIDAD_MAXIMA_JSON + 1, '[');
  uno_mas += std::string(PROFUNDIDAD_MAXIMA_JSON + 1, ']');
  EXPECT_FALSE(leer_json(uno_mas));
}

TEST(Json, TextosIlegiblesSeRechazan) {
  for (const char* t : {"", "{", "{\"lat\":1e400}", "nul", "{\"a\":1,}", "\"\xff\""})
    EXPECT_FALSE(leer_json(t)) << t;
}

TEST(Json, VolcarNuncaFallaYOrdenaClaves) {
  json v = {{"z", 1}, {"a", std::string("x\xff")}};
  EXPECT_EQ(volcar(v), "{\"a\":\"x\xEF\xBF\xBD\",\"z\":1}");
  registro r;
  r["z"] = 1;
  r["a"] = 2;
  EXPECT_EQ(volcar(r), R"({"z":1,"a":2})");
}

}  // namespace
