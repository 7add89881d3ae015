/*
 * Parameterized tests call cuerpo_sesion_actual against a test server whose answer to GET
 * /api/auth/yo is changed per case. Each case signs in on that server and saves the real token in
 * the configuration. It then either revokes the token, when falla is a string, or installs a
 * failure on that route, when falla is an object. Each case checks the returned state, the one
 * "sesion.actual" journal entry or its absence, whether the saved session survives, and that no
 * event was emitted. Two further tests run with nothing saved, or with a server whose address is
 * already closed.
 */
#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"
#include "servidor_de_prueba.hpp"
#include "sesion.hpp"

namespace fs = std::filesystem;

namespace {

// The shape the result must take; fallo is the only state where the call returns an error instead
// of a body.
enum class Estado { activa, sin_sesion, sin_conexion, fallo };

// One row per answer of the server to the session check.
struct CasoActual {
  const char* nombre;
  // A string means the token is revoked on the server and the route answers for itself; an object
  // has its "ruta" set to the session-check path by the test.
  json falla;  // on GET /api/auth/yo; null: the real route answers
  Estado esperado;
  json diario = nullptr;  // `resultado` of "sesion.actual", null: no entry
  // Whether the configuration file still holds a session after the call; only the revoked case
  // sets this to false.
  bool conserva_sesion = true;
};

class SesionActual : public testing::TestWithParam<CasoActual> {
 protected:
  // Runs once for the whole suite, before any case.
  static void SetUpTestSuite() { preparar_cliente_http(); }
  void SetUp() override { DIARIO_ACTIVO = true; }

  fs::path ruta() const { return *ruta_configuracion(); }
  // Only entries tagged "sesion.actual" are returned, so entries written under other events in the
  // same spool are not counted.
  std::vector<json> diario() const { return apoyo::entradas_de_diario(ruta_pendiente(), "sesion.actual"); }

  // Declared first, so it is constructed before and destroyed after the server and the
  // environment.
  apoyo::HogarTemporal hogar_;
  apoyo::ServidorDePrueba servidor_;
  apoyo::EntornoDePrueba entorno_;
};

TEST_P(SesionActual, CadaRespuestaEsUnEstado) {
  const auto& caso = GetParam();
  // A real sign-in, so that when the route is left alone it answers 200 for the saved token.
  const std::string token = servidor_.entrar();
  ASSERT_TRUE(guardar_configuracion(ruta(), {servidor_.url(), SesionGuardada{token, "u1", "n1", ""}}));
  // Revocation goes through the server's own test route, which leaves /api/auth/yo unaltered to
  // answer for an invalidated token.
  if (caso.falla.is_string()) servidor_.pedir("POST", "/__prueba/revocar", volcar(json{{"token", token}}));
  else if (!caso.falla.is_null()) {
    json falla = caso.falla;
    // The failure is scoped to the session-check path only.
    falla["ruta"] = "/api/auth/yo";
    servidor_.falla(falla);
  }

  auto r = cuerpo_sesion_actual(entorno_, {});
  switch (caso.esperado) {
    case Estado::activa:
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ((*r)["estado"], "activa");
      // "estado" must be the first key of the returned object.
      EXPECT_EQ(r->begin().key(), "estado");
      EXPECT_EQ((*r)["sesion"]["usuario"]["correo"], "duena@demo.example");
      EXPECT_FALSE((*r)["sesion"].contains("token"));
      // The real token must be absent from the whole serialized body, not just from a "token" key.
      EXPECT_EQ(volcar(*r).find(token), std::string::npos);
      break;
    case Estado::sin_sesion:
      ASSERT_TRUE(r) << r.error();
      // Whole-body comparison, so no extra keys may be added.
      EXPECT_EQ(volcar(*r), R"({"estado":"sin-sesion"})");
      break;
    case Estado::sin_conexion:
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(volcar(*r), R"({"estado":"sin-conexion","sesionGuardada":true})");
      break;
    case Estado::fallo:
      ASSERT_FALSE(r);
      // A 403 is not read as a lost connection: its status and body come back as the error text
      // built by armar_error_de_estado.
      EXPECT_EQ(r.error(), armar_error_de_estado(403, R"({"error":"permiso"})"));
      break;
  }
  auto entradas = diario();
  // A null diario requires that no entry is written; otherwise exactly one is written, at level
  // warn, whose datos hold only resultado ("error" for the 403, "sin-conexion" for the rest).
  if (caso.diario.is_null()) {
    EXPECT_TRUE(entradas.empty());
  } else {
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas[0]["nivel"], "warn");
    EXPECT_EQ(entradas[0]["datos"], json({{"resultado", caso.diario}}));
  }
  EXPECT_EQ(cargar_configuracion(ruta()).sesion.has_value(), caso.conserva_sesion);
  EXPECT_TRUE(entorno_.eventos().empty());  // the page asked: no event
}

// Its correo matches the address checked in the activa branch, so replaced bodies still pass that
// check.
const json USUARIO = {{"id", "u1"}, {"correo", "duena@demo.example"}};

// Bodies missing a business object, or holding one that is not an object, give sin-conexion rather
// than activa. respuesta_enorme sends TOPE_SESION + 1 bytes, one past the limit. The lambda turns
// each row's nombre into the test name.
INSTANTIATE_TEST_SUITE_P(
    Casos, SesionActual,
    testing::Values(
        CasoActual{"activa", nullptr, Estado::activa},
        CasoActual{"activa_sin_el_token_que_vino",
                   {{"cuerpo", {{"token", "secreto"}, {"usuario", USUARIO}, {"negocio", {{"id", "n1"}}}}}},
                   Estado::activa},
        CasoActual{"revocada", "revocar", Estado::sin_sesion, nullptr, false},
        CasoActual{"prohibida", {{"estado", 403}, {"cuerpo", {{"error", "permiso"}}}}, Estado::fallo, "error"},
        CasoActual{"demasiados_pedidos", {{"estado", 429}}, Estado::sin_conexion, "sin-conexion"},
        CasoActual{"servidor_caido", {{"estado", 503}}, Estado::sin_conexion, "sin-conexion"},
        CasoActual{"sin_negocio", {{"cuerpo", {{"usuario", USUARIO}}}}, Estado::sin_conexion, "sin-conexion"},
        CasoActual{"negocio_que_no_es_objeto",
                   {{"cuerpo", {{"usuario", USUARIO}, {"negocio", "n1"}}}},
                   Estado::sin_conexion,
                   "sin-conexion"},
        CasoActual{"no_es_json", {{"cuerpo", "<html>"}}, Estado::sin_conexion, "sin-conexion"},
        CasoActual{"respuesta_enorme", {{"bytes", TOPE_SESION + 1}}, Estado::sin_conexion, "sin-conexion"},
        CasoActual{"corte", {{"cortar", true}}, Estado::sin_conexion, "sin-conexion"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// No configuration is saved and no server is built, so the only acceptable answer is sin-sesion
// without any request.
TEST(SesionActualSinServidor, SinSesionNoPregunta) {
  apoyo::HogarTemporal hogar;
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_sesion_actual(entorno, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(volcar(*r), R"({"estado":"sin-sesion"})");
}

TEST(SesionActualSinServidor, ServidorApagadoEsSinConexion) {
  preparar_cliente_http();
  apoyo::HogarTemporal hogar;
  apoyo::EntornoDePrueba entorno;
  std::string direccion;
  {
    // The server lives only inside this block, so its address is closed by the time the call
    // connects to it.
    apoyo::ServidorDePrueba apagado;
    direccion = apagado.url();
  }
  ASSERT_TRUE(guardar_configuracion(*ruta_configuracion(), {direccion, SesionGuardada{"tok", "u1", "n1", ""}}));
  auto r = cuerpo_sesion_actual(entorno, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(volcar(*r), R"({"estado":"sin-conexion","sesionGuardada":true})");
  // An unreachable server keeps the saved session.
  EXPECT_TRUE(cargar_configuracion(*ruta_configuracion()).sesion);
}

}  // namespace
