/*
 * Tests VentanaApi with a fake clock in a temporary home: which calls get an "api" entry and at
 * what level, when a window closes, how the mean and maximum come out, that counting goes on with
 * the journal off, and that concurrent calls at a window's edge are each counted once. Entries are
 * read back from the spool file.
 */
#include <gtest/gtest.h>

#include <thread>

#include "apoyo.hpp"
#include "diario.hpp"

using namespace std::chrono_literals;

namespace {

// Reads the whole spool and keeps the entries whose "evento" matches. A missing spool gives an
// empty list, and every line is expected to parse as JSON.
std::vector<json> entradas(std::string_view evento) {
  std::vector<json> salida;
  auto texto = leer_entero(*ruta_pendiente());
  if (!texto) return salida;
  for (auto linea : dividir_en_lineas(*texto)) {
    json e = *leer_json(linea);
    if (e["evento"] == evento) salida.push_back(e);
  }
  return salida;
}

struct CasoLlamada {
  const char* nombre;
  const char* metodo;
  std::optional<std::uint16_t> estado;
  std::uint64_t ms;
  std::optional<std::string_view> error;
  const char* entrada;  // the "api" line, or "" for none
  const char* nivel;
  bool fallida;
};

class Llamada : public testing::TestWithParam<CasoLlamada> {};

// Each case gets its own window, so the call under test opens it and the closing call brings the
// count to two.
TEST_P(Llamada, EntradaNivelYCuenta) {
  const CasoLlamada& c = GetParam();
  apoyo::HogarTemporal hogar;
  apoyo::RelojFalso reloj;
  VentanaApi ventana(reloj);
  ventana.registrar(c.metodo, "/api/creditos/:id", c.estado, c.ms, c.error);

  auto api = entradas("api");
  if (std::string_view(c.entrada).empty()) {
    EXPECT_TRUE(api.empty());
  } else {
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(volcar(api[0]["datos"]), c.entrada);
    EXPECT_EQ(api[0]["nivel"], c.nivel);
  }
  // A plain fast read closes the window 300 s later: the summary shows
  // whether the call counted as failed.
  reloj.avanzar(300s);
  ventana.registrar("GET", "/api/yo", 200, 1, std::nullopt);
  auto resumen = entradas("api.resumen");
  ASSERT_EQ(resumen.size(), 1u);
  EXPECT_EQ(resumen[0]["datos"]["peticiones"], 2);
  EXPECT_EQ(resumen[0]["datos"]["fallos"], c.fallida ? 1 : 0);
  EXPECT_EQ(resumen[0]["nivel"], c.fallida ? "warn" : "info");
}

// 1999 and 2000 sit on each side of the slow threshold. The lowercase "get" does not equal "GET",
// so even a fast successful call is journalled, at info.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Llamada,
    testing::Values(
        CasoLlamada{"get_rapido", "GET", 200, 1999, std::nullopt, "", "", false},
        CasoLlamada{"get_lento", "GET", 200, 2000, std::nullopt,
                    R"({"error":null,"estado":200,"lenta":true,"metodo":"GET","ms":2000,"ruta":"/api/creditos/:id"})",
                    "info", false},
        CasoLlamada{"post", "POST", 201, 15, std::nullopt,
                    R"({"error":null,"estado":201,"lenta":false,"metodo":"POST","ms":15,"ruta":"/api/creditos/:id"})",
                    "info", false},
        CasoLlamada{"get_304", "GET", 304, 5, std::nullopt,
                    R"({"error":null,"estado":304,"lenta":false,"metodo":"GET","ms":5,"ruta":"/api/creditos/:id"})",
                    "warn", true},
        CasoLlamada{
            "sin_respuesta", "GET", std::nullopt, 15000, "sin-conexion",
            R"({"error":"sin-conexion","estado":null,"lenta":true,"metodo":"GET","ms":15000,"ruta":"/api/creditos/:id"})",
            "warn", true},
        CasoLlamada{
            "2xx_con_error", "GET", 200, 3, "cuerpo demasiado grande",
            R"({"error":"cuerpo demasiado grande","estado":200,"lenta":false,"metodo":"GET","ms":3,"ruta":"/api/creditos/:id"})",
            "warn", true},
        CasoLlamada{"get_en_minusculas", "get", 200, 3, std::nullopt,
                    R"({"error":null,"estado":200,"lenta":false,"metodo":"get","ms":3,"ruta":"/api/creditos/:id"})",
                    "info", false}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(VentanaApi, SeResumeConLaPrimeraLlamadaTrasTrescientosSegundos) {
  apoyo::HogarTemporal hogar;
  apoyo::RelojFalso reloj;
  VentanaApi ventana(reloj);
  auto llamar = [&](std::uint64_t ms) { ventana.registrar("GET", "/api/x", 200, ms, std::nullopt); };
  llamar(10);
  reloj.avanzar(100s);
  llamar(20);
  reloj.avanzar(199s);
  llamar(31);
  reloj.avanzar(999ms);
  llamar(1);  // 299.999 s: still the same window
  EXPECT_TRUE(entradas("api.resumen").empty());
  reloj.avanzar(1ms);
  llamar(2);  // 300 s
  auto resumen = entradas("api.resumen");
  ASSERT_EQ(resumen.size(), 1u);
  // The five calls 10, 20, 31, 1 and 2 sum to 64; 64 / 5 is 12 in integer division, and the
  // largest is 31.
  EXPECT_EQ(volcar(resumen[0]["datos"]), R"({"fallos":0,"msMax":31,"msMedia":12,"peticiones":5})");
  EXPECT_EQ(resumen[0]["nivel"], "info");

  reloj.avanzar(1s);
  llamar(7);  // opens the next window at 301 s
  reloj.avanzar(299s);
  llamar(7);
  // At 600 s the window opened at 301 s is only 299 s old, so there is no second summary yet.
  EXPECT_EQ(entradas("api.resumen").size(), 1u);
  reloj.avanzar(1s);
  llamar(7);
  resumen = entradas("api.resumen");
  ASSERT_EQ(resumen.size(), 2u);
  EXPECT_EQ(resumen[1]["datos"]["peticiones"], 3);
}

TEST(VentanaApi, MediaRedondeadaHaciaAbajo) {
  apoyo::HogarTemporal hogar;
  apoyo::RelojFalso reloj;
  VentanaApi ventana(reloj);
  ventana.registrar("GET", "/api/x", 200, 10, std::nullopt);
  ventana.registrar("GET", "/api/x", 200, 20, std::nullopt);
  reloj.avanzar(300s);
  ventana.registrar("GET", "/api/x", 200, 31, std::nullopt);
  auto resumen = entradas("api.resumen");
  ASSERT_EQ(resumen.size(), 1u);
  // 10 + 20 + 31 = 61, and 61 / 3 gives 20.
  EXPECT_EQ(resumen[0]["datos"]["msMedia"], 20);
  EXPECT_EQ(resumen[0]["datos"]["msMax"], 31);
}

TEST(VentanaApi, ConElDiarioApagadoSigueContando) {
  apoyo::HogarTemporal hogar;
  apoyo::RelojFalso reloj;
  VentanaApi ventana(reloj);
  // With the journal off nothing is written, but the failed POST still counts in the window.
  DIARIO_ACTIVO = false;
  ventana.registrar("POST", "/api/x", 500, 10, std::nullopt);
  ventana.registrar("GET", "/api/x", 200, 10, std::nullopt);
  DIARIO_ACTIVO = true;
  EXPECT_TRUE(entradas("api").empty());
  reloj.avanzar(300s);
  ventana.registrar("GET", "/api/x", 200, 10, std::nullopt);
  auto resumen = entradas("api.resumen");
  ASSERT_EQ(resumen.size(), 1u);
  // Three calls of 10 ms each, one of them a 500, so the summary is a warning.
  EXPECT_EQ(volcar(resumen[0]["datos"]), R"({"fallos":1,"msMax":10,"msMedia":10,"peticiones":3})");
  EXPECT_EQ(resumen[0]["nivel"], "warn");
}

// Many workers at the window's edge: one summary per window, and every call
// lands in exactly one window.
TEST(VentanaApi, HilosEnElBordeCuentanCadaLlamadaUnaVez) {
  apoyo::HogarTemporal hogar;
  apoyo::RelojFalso reloj;
  VentanaApi ventana(reloj);
  ventana.registrar("GET", "/api/x", 200, 1, std::nullopt);
  reloj.avanzar(300s);
  // The first of the 1600 calls closes the window begun at 0 s, which holds 2 calls. The fake
  // clock stays at 300 s, so the other 1599 open and fill the next window, and the call 300 s
  // later closes it with 1600.
  constexpr int HILOS = 16, CADA = 100;
  std::vector<std::thread> hilos;
  for (int h = 0; h < HILOS; ++h)
    hilos.emplace_back([&] {
      for (int i = 0; i < CADA; ++i) ventana.registrar("GET", "/api/x", 200, 1, std::nullopt);
    });
  for (auto& h : hilos) h.join();
  // The reset happens under the lock, so only one thread sees the old window end and writes its
  // summary.
  ASSERT_EQ(entradas("api.resumen").size(), 1u);
  reloj.avanzar(300s);
  ventana.registrar("GET", "/api/x", 200, 1, std::nullopt);
  auto resumen = entradas("api.resumen");
  ASSERT_EQ(resumen.size(), 2u);
  EXPECT_EQ(resumen[0]["datos"]["peticiones"], 2);
  EXPECT_EQ(resumen[1]["datos"]["peticiones"], HILOS * CADA - 1 + 1);
}

}  // namespace
