#include "base.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
std::unique_ptr<Base> abrir(const std::string& ruta) {
  auto base = Base::abrir(ruta);
  if (!base) throw std::runtime_error("no se abrió " + ruta);
  return std::move(*base);
}

// A folder of the test's own, gone with it whatever the outcome.
struct CarpetaTemporal {
  std::filesystem::path ruta = std::filesystem::temp_directory_path() / ("base_test_" + std::to_string(getpid()));
  CarpetaTemporal() { std::filesystem::create_directories(ruta); }
  ~CarpetaTemporal() { std::filesystem::remove_all(ruta); }
};

std::int64_t contar(Base& base) {
  auto s = base.consulta("SELECT count(*) FROM t");
  s.paso();
  return s.entero(0);
}
}  // namespace

// A statement is used again once its reader is done with it; the same SQL
// run inside a loop over itself gets a statement of its own.
TEST(Base, LaMismaConsultaDentroDeSuPropioRecorrido) {
  auto base = abrir(":memory:");
  base->guion("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2), (3);");
  const char* sql = "SELECT n FROM t WHERE n >= ?1 ORDER BY n";
  std::vector<std::pair<std::int64_t, std::int64_t>> vistos;
  auto afuera = base->consulta(sql, std::int64_t{1});
  while (afuera.paso()) {
    auto n = afuera.entero(0);
    auto adentro = base->consulta(sql, n);
    std::int64_t filas = 0;
    while (adentro.paso()) ++filas;
    vistos.emplace_back(n, filas);
  }
  EXPECT_EQ(vistos, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {2, 2}, {3, 1}}));
}

// A value bound by the last use never reaches the next one.
TEST(Base, NingunValorPasaDeUnUsoAlSiguiente) {
  auto base = abrir(":memory:");
  {
    auto s = base->consulta("SELECT ?1, ?2", std::int64_t{7}, std::string_view("siete"));
    ASSERT_TRUE(s.paso());
    EXPECT_EQ(s.texto(1), "siete");
  }
  auto s = base->consulta("SELECT ?1, ?2", std::int64_t{8});
  ASSERT_TRUE(s.paso());
  EXPECT_EQ(s.entero(0), 8);
  EXPECT_TRUE(s.es_nulo(1));
}

// A reading left half done keeps no snapshot: the next read sees what
// another connection wrote since.
TEST(Base, UnaLecturaDejadaAMediasNoRetieneLaBase) {
  CarpetaTemporal carpeta;
  auto una = abrir((carpeta.ruta / "b.sqlite").string());
  auto otra = abrir((carpeta.ruta / "b.sqlite").string());
  una->guion("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1), (2);");
  {
    auto s = una->consulta("SELECT n FROM t");
    ASSERT_TRUE(s.paso());
  }
  otra->cambiar("INSERT INTO t VALUES (?1)", std::int64_t{3});
  EXPECT_EQ(contar(*una), 3);
  auto s = una->consulta("SELECT n FROM t");
  std::int64_t filas = 0;
  while (s.paso()) ++filas;
  EXPECT_EQ(filas, 3);
}
