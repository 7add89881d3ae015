/*
 * Tests for sign-in, registration, business switch and sign-out, each against a per-test server
 * whose request log records method, target, headers, length and a SHA-256 of the body. SetUp saves
 * a configuration pointing at that server with no session. Each test calls a cuerpo_* command,
 * then checks the saved session, the logged requests and the journal entries read back from the
 * pending spool. Sign-outs of replaced tokens leave in the background, so salidas_en_segundo_plano
 * waits for the expected one before reading the log. The last test unsets the configuration folder
 * and expects every command to fail without sending or journaling anything.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <thread>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"
#include "servidor_de_prueba.hpp"
#include "sesion.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string NEGOCIO_1 = "6650a1b2c3d4e5f601000001";
const std::string NEGOCIO_2 = "6650a1b2c3d4e5f601000002";

// Hex form of the SHA-256 of the text: the 32-byte digest becomes 64 hex characters, and the
// buffer holds one more for the terminator that sodium_bin2hex writes.
std::string sha256_hex(std::string_view texto) {
  unsigned char resumen[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(resumen, reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, resumen, sizeof resumen);
  return hex;
}

// As the stand-in's request log shows a bearer credential.
std::string bearer(std::string_view token) { return "Bearer sha256:" + sha256_hex(token); }

class Sesion : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    preparar_cliente_http();
    // sodium_init returns 0, or 1 if it was already initialized, and must succeed before
    // sha256_hex is used.
    ASSERT_GE(sodium_init(), 0);
  }
  // Every test talks to its own stand-in, never to the default address.
  void SetUp() override {
    DIARIO_ACTIVO = true;
    // A session-less file always exists, so tests expecting "no session" start from a real file;
    // CerrarSinSesionNoEnviaNiEscribeNada compares its contents and timestamp.
    guardar(std::nullopt);
  }

  fs::path ruta() const { return *ruta_configuracion(); }
  // An empty url selects this test's server; a non-empty one lets a test point at a closed
  // address. A saved session always gets usuarioId "u1", negocioId "n1" and an empty correo.
  void guardar(std::optional<std::string> token, const std::string& url = "") {
    Configuracion c{url.empty() ? servidor_.url() : url, std::nullopt};
    if (token) c.sesion = SesionGuardada{*token, "u1", "n1", ""};
    ASSERT_TRUE(guardar_configuracion(ruta(), c));
  }
  std::optional<SesionGuardada> guardada() const { return cargar_configuracion(ruta()).sesion; }
  std::string token_guardado() const {
    auto s = guardada();
    // Gives an empty string when no session is saved, so comparisons against a token fail instead
    // of dereferencing an empty optional.
    return s ? s->token : "";
  }

  // The defaults are an account the server accepts; a nullopt negocio lets the command leave
  // negocioId out of the request.
  Resultado<registro> entrar(const std::string& correo = "duena@demo.example",
                             std::optional<std::string> negocio = std::nullopt,
                             const std::string& clave = "demo-1234") {
    return cuerpo_iniciar_sesion(entorno_, {correo, clave, std::move(negocio)});
  }
  Resultado<registro> cambiar(const std::string& negocio) { return cuerpo_cambiar_negocio(entorno_, {negocio}); }

  std::vector<json> diario(const std::string& evento) const {
    return apoyo::entradas_de_diario(ruta_pendiente(), evento);
  }

  // The sign-outs the stand-in received.
  std::vector<json> salidas() {
    // Filters the server's whole log by target, so other requests in the same test are ignored.
    std::vector<json> salida;
    for (const auto& p : servidor_.pedidos())
      if (p["objetivo"] == "/api/auth/salir") salida.push_back(p);
    return salida;
  }
  // Background sign-outs: waits for one with `token`, then lets a request
  // of the test's own pass behind any other still on its way.
  std::vector<json> salidas_en_segundo_plano(std::string_view token) {
    auto llego = [&] {
      for (const auto& s : salidas())
        if (s["cabeceras"]["authorization"] == bearer(token)) return true;
      return false;
    };
    // Polls until a sign-out carrying bearer(token) is logged; the log holds only the hashed form,
    // never the raw token.
    apoyo::esperar_hasta(llego);
    servidor_.pedir("GET", "/api/escritorio/version");
    return salidas();
  }

  apoyo::HogarTemporal hogar_;
  // The host name has surrounding blanks and a ".local" suffix; the expected sign-in body shows it
  // sent as etiqueta "Caja 1", trimmed and without the suffix.
  apoyo::VariableDeEntorno computername_{"COMPUTERNAME", "  Caja 1.local "};
  apoyo::ServidorDePrueba servidor_;
  apoyo::EntornoDePrueba entorno_;
};

// ---- Sign-in ---------------------------------------------------------------------

TEST_F(Sesion, EntrarGuardaLaSesionYNoDevuelveElToken) {
  // The e-mail has surrounding blanks and the business is all blanks, which the hashed request
  // body below checks.
  auto r = entrar(" duena@demo.example ", "   ");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->contains("token"));
  EXPECT_EQ((*r)["usuario"]["correo"], "duena@demo.example");
  EXPECT_EQ((*r)["negocio"]["id"], NEGOCIO_1);

  auto s = guardada();
  ASSERT_TRUE(s);
  EXPECT_TRUE(es_token_valido(s->token));
  EXPECT_EQ(s->usuarioId, (*r)["usuario"]["id"]);
  EXPECT_EQ(s->negocioId, NEGOCIO_1);
  EXPECT_EQ(s->correo, "duena@demo.example");
  // The saved token must work on the server: /api/auth/yo answers 200 with it.
  EXPECT_EQ(servidor_.pedir("GET", "/api/auth/yo", "", s->token).estado, 200);

  auto log = servidor_.pedidos();
  ASSERT_GE(log.size(), 1u);
  EXPECT_EQ(log[0]["objetivo"], "/api/auth/entrar");
  // Sign-in is sent without a bearer.
  EXPECT_FALSE(log[0]["cabeceras"].contains("authorization"));
  EXPECT_EQ(log[0]["cabeceras"]["content-type"], "application/json");
  // Sorted, compact, the e-mail trimmed, the blank business left out.
  EXPECT_EQ(
      log[0]["cuerpoSha256"],
      sha256_hex(R"({"clave":"demo-1234","correo":"duena@demo.example","etiqueta":"Caja 1","tipo":"escritorio"})"));

  auto entradas = diario("sesion.entrar");
  ASSERT_EQ(entradas.size(), 1u);
  EXPECT_EQ(entradas[0]["nivel"], "info");
  EXPECT_EQ(entradas[0]["datos"]["resultado"], "ok");
  // ms is the duration, stored as an unsigned number.
  EXPECT_TRUE(entradas[0]["datos"]["ms"].is_number_unsigned());
  // The raw spool is searched so that neither the password nor the token appears in any journal
  // entry, whatever its event.
  const std::string spool = apoyo::leer_archivo(*ruta_pendiente());
  EXPECT_EQ(spool.find("demo-1234"), std::string::npos);
  EXPECT_EQ(spool.find(s->token), std::string::npos);
}

TEST_F(Sesion, ElNegocioElegidoViajaSinBlancos) {
  // The chosen business id is padded with one blank on each side; the expected body has it bare.
  ASSERT_TRUE(entrar("ambos@demo.example", " " + NEGOCIO_2 + " "));
  EXPECT_EQ(servidor_.pedidos()[0]["cuerpoSha256"],
            sha256_hex(R"({"clave":"demo-1234","correo":"ambos@demo.example","etiqueta":"Caja 1","negocioId":")" +
                       NEGOCIO_2 + R"(","tipo":"escritorio"})"));
  EXPECT_EQ(guardada()->negocioId, NEGOCIO_2);
}

// One row per kind of answer to a sign-in. A session is saved before each.
struct CasoEntrada {
  const char* nombre;
  // The failure is bound to POST on the sign-in route by the test.
  json falla;  // replaces the stand-in's answer; null: the real route answers
  std::string correo = "duena@demo.example";
  std::string clave = "demo-1234";
  json resultado = "ok";                     // as the journal records it
  // Token expected in the file afterwards; nullopt requires the file to be byte-identical to its
  // state before the call.
  std::optional<std::string> token_nuevo{};  // nullopt: the file is untouched
  bool elegir_en_respuesta = false;          // the answer passed on holds elegirNegocio true
};

// Saved before every case so that an untouched file can be told apart from a rewritten one.
const std::string ANTERIOR = "anterior-0123";

// Inherits the Sesion fixture, so each case gets its own home, server and environment.
class RespuestasDeEntrada : public Sesion, public testing::WithParamInterface<CasoEntrada> {};

TEST_P(RespuestasDeEntrada, GuardaSoloUnaSesionCompleta) {
  const auto& caso = GetParam();
  guardar(ANTERIOR);
  // Raw bytes captured for the byte-for-byte comparison when no new token is expected.
  const std::string antes = apoyo::leer_archivo(ruta());
  if (!caso.falla.is_null()) {
    json falla = caso.falla;
    falla["metodo"] = "POST";
    falla["ruta"] = "/api/auth/entrar";
    servidor_.falla(falla);
  }
  auto r = entrar(caso.correo, std::nullopt, caso.clave);
  // resultado_de_sesion maps the outcome to the value the journal records; on a mismatch the body
  // or the error is printed.
  EXPECT_EQ(resultado_de_sesion(r), caso.resultado) << (r ? volcar(*r) : r.error());
  auto entradas = diario("sesion.entrar");
  ASSERT_EQ(entradas.size(), 1u);
  EXPECT_EQ(entradas[0]["datos"]["resultado"], caso.resultado);
  // Success is journaled at info even when nothing was saved, as in eleccion_sin_token; any
  // failure is journaled at warn.
  EXPECT_EQ(entradas[0]["nivel"], r ? "info" : "warn");

  if (caso.token_nuevo) {
    EXPECT_EQ(token_guardado(), *caso.token_nuevo);
  } else {
    EXPECT_EQ(apoyo::leer_archivo(ruta()), antes);
  }
  if (r) {
    EXPECT_FALSE(r->contains("token"));
    // An absent elegirNegocio counts as false.
    EXPECT_EQ(r->value("elegirNegocio", false), caso.elegir_en_respuesta);
  }
}

// A complete user and business with no token; cases add or override fields with con.
const json SESION_FALSA = {{"usuario", {{"id", "u9"}, {"correo", "x@y.example"}}}, {"negocio", {{"id", "n9"}}}};
// merge_patch merges recursively into a copy: con(SESION_FALSA, {{"usuario", {{"id", 7}}}}) keeps
// the user's correo and replaces only its id with 7.
json con(json base, const json& extra) {
  base.merge_patch(extra);
  return base;
}

// A choice answer without a token passes on and saves nothing, while one with a token saves it. A
// non-boolean elegirNegocio, non-string ids or a missing or blank token give respuesta_invalida. "
// t2 " is saved trimmed as "t2", while a token holding CR LF is rejected. HTTP failures journal
// the status number; a redirect is recorded as 302. A body of TOPE_SESION + 1 bytes journals
// "configuracion"; a cut connection journals "sin-conexion".
INSTANTIATE_TEST_SUITE_P(
    Casos, RespuestasDeEntrada,
    testing::Values(
        CasoEntrada{.nombre = "eleccion_sin_token",
                    .falla = nullptr,
                    .correo = "ambos@demo.example",
                    .elegir_en_respuesta = true},
        CasoEntrada{.nombre = "eleccion_con_token",
                    .falla = {{"cuerpo", con(SESION_FALSA, {{"elegirNegocio", true}, {"token", "t-nuevo"}})}},
                    .token_nuevo = "t-nuevo",
                    .elegir_en_respuesta = true},
        CasoEntrada{.nombre = "eleccion_que_no_es_booleana",
                    .falla = {{"cuerpo", {{"elegirNegocio", "true"}, {"negocios", json::array()}}}},
                    .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "usuario_numerico",
                    .falla = {{"cuerpo", con(SESION_FALSA, {{"token", "t1"}, {"usuario", {{"id", 7}}}})}},
                    .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "negocio_numerico",
                    .falla = {{"cuerpo", con(SESION_FALSA, {{"token", "t1"}, {"negocio", {{"id", 9}}}})}},
                    .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "sin_token", .falla = {{"cuerpo", SESION_FALSA}}, .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "token_en_blanco",
                    .falla = {{"cuerpo", con(SESION_FALSA, {{"token", "  "}})}},
                    .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "token_con_blancos_alrededor",
                    .falla = {{"cuerpo", con(SESION_FALSA, {{"token", " t2 "}})}},
                    .token_nuevo = "t2"},
        CasoEntrada{.nombre = "token_que_no_viaja_en_una_cabecera",
                    .falla = {{"cuerpo", con(SESION_FALSA, {{"token", "t2\r\nX-Otra: 1"}})}},
                    .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "no_es_json", .falla = {{"cuerpo", "hola"}}, .resultado = "respuesta_invalida"},
        CasoEntrada{.nombre = "clave_equivocada", .falla = nullptr, .clave = "otra-clave", .resultado = 401},
        CasoEntrada{.nombre = "servidor_en_problemas", .falla = {{"estado", 503}}, .resultado = 503},
        CasoEntrada{.nombre = "redireccion", .falla = {{"redirigir", "http://127.0.0.1:9/"}}, .resultado = 302},
        CasoEntrada{.nombre = "respuesta_enorme", .falla = {{"bytes", TOPE_SESION + 1}}, .resultado = "configuracion"},
        CasoEntrada{.nombre = "sin_respuesta", .falla = {{"cortar", true}}, .resultado = "sin-conexion"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Sesion, UnRechazoLlevaElCuerpoYElEstado) {
  // No method is given, so the failure applies to the route whatever the method.
  servidor_.falla({{"ruta", "/api/auth/entrar"}, {"estado", 503}, {"cuerpo", {{"error", "x"}}}});
  auto r = entrar();
  ASSERT_FALSE(r);
  // The error is a JSON object holding the response body as a string and the status, with keys in
  // alphabetical order.
  EXPECT_EQ(r.error(), R"({"cuerpo":"{\"error\":\"x\"}","estado":503})");
}

// A second sign-in replaces the first session, and the replaced token gets exactly one sign-out.
TEST_F(Sesion, EntrarDeNuevoCierraLaSesionAnteriorUnaVez) {
  ASSERT_TRUE(entrar());
  const std::string viejo = token_guardado();
  ASSERT_TRUE(entrar());
  const std::string nuevo = token_guardado();
  ASSERT_NE(viejo, nuevo);

  auto fuera = salidas_en_segundo_plano(viejo);
  ASSERT_EQ(fuera.size(), 1u);
  EXPECT_EQ(fuera[0]["metodo"], "POST");
  EXPECT_EQ(fuera[0]["cabeceras"]["authorization"], bearer(viejo));
  // The sign-out is a POST with an empty body.
  EXPECT_EQ(fuera[0]["largo"], 0);
  // After the sign-out the server refuses the old token and still accepts the new one.
  EXPECT_EQ(servidor_.pedir("GET", "/api/auth/yo", "", viejo).estado, 401);
  EXPECT_EQ(servidor_.pedir("GET", "/api/auth/yo", "", nuevo).estado, 200);
  EXPECT_EQ(diario("sesion.entrar").size(), 2u);
  // The background sign-out writes no "sesion.salir" entry; only the two sign-ins are journaled.
  EXPECT_TRUE(diario("sesion.salir").empty());
}

// ---- Registration --------------------------------------------------------------------

TEST_F(Sesion, RegistrarPoneSuTipoYSuEtiqueta) {
  // tipo and etiqueta are supplied but must be overwritten by the command.
  json datos = json::parse(R"({"negocio":{"nombre":"Mi Tienda","pais":"CR"},
    "dueno":{"nombre":"Rosa","correo":"rosa@ejemplo.com","clave":"clave-segura"},
    "aceptaTerminos":{"version":"2026-09-27"},"tipo":"web","etiqueta":"otra"})");
  auto r = cuerpo_registrar_negocio(entorno_, {datos});
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->contains("token"));
  EXPECT_EQ((*r)["usuario"]["correo"], "rosa@ejemplo.com");
  EXPECT_EQ(guardada()->correo, "rosa@ejemplo.com");
  // The expected request is the input with those two fields replaced, serialized with volcar, the
  // same form the command sends.
  datos["tipo"] = "escritorio";
  datos["etiqueta"] = "Caja 1";
  EXPECT_EQ(servidor_.pedidos()[0]["cuerpoSha256"], sha256_hex(volcar(datos)));
  EXPECT_EQ(diario("sesion.registro").at(0)["datos"]["resultado"], "ok");
}

TEST_F(Sesion, RegistrarSinObjetoNoEnviaNada) {
  // A body that is not an object fails before any request is made, with the invalid-data error,
  // and is still journaled.
  auto r = cuerpo_registrar_negocio(entorno_, {json("texto")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::DATOS_INVALIDOS.texto());
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(diario("sesion.registro").at(0)["datos"]["resultado"], "datos_invalidos");
}

// ---- Business switch ----------------------------------------------------------------

// The replaced session is dropped without a sign-out: the back end retires
// its token with the switch.
TEST_F(Sesion, CambiarDeNegocioDejaElTokenReemplazadoSinCerrarlo) {
  // This account has two businesses; the session starts on the first.
  ASSERT_TRUE(entrar("ambos@demo.example", NEGOCIO_1));
  const std::string viejo = token_guardado();
  // Cleared, so log[0] is the switch request itself.
  servidor_.vaciar_pedidos();
  auto r = cambiar(" " + NEGOCIO_2 + " ");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->contains("token"));
  EXPECT_EQ((*r)["negocio"]["id"], NEGOCIO_2);
  EXPECT_EQ(guardada()->negocioId, NEGOCIO_2);
  EXPECT_NE(token_guardado(), viejo);

  auto log = servidor_.pedidos();
  EXPECT_EQ(log[0]["objetivo"], "/api/auth/cambiar-negocio");
  // The switch is authorized with the session it replaces.
  EXPECT_EQ(log[0]["cabeceras"]["authorization"], bearer(viejo));
  EXPECT_EQ(log[0]["cuerpoSha256"], sha256_hex(R"({"negocioId":")" + NEGOCIO_2 + "\"}"));
  // The old token is gone from the file, not only from the session field.
  EXPECT_EQ(apoyo::leer_archivo(ruta()).find(viejo), std::string::npos);
  EXPECT_EQ(servidor_.pedir("GET", "/api/auth/yo", "", viejo).estado, 401);
  // A sign-out started after the switch's would have been: once it
  // arrives, one for the old token would be there too.
  guardar("marcador");
  // This sign-in replaces "marcador" and sends its sign-out in the background, after the switch.
  ASSERT_TRUE(entrar());
  auto fuera = salidas_en_segundo_plano("marcador");
  // Exactly one sign-out, for "marcador", so none was sent for the switched-away token.
  ASSERT_EQ(fuera.size(), 1u);
  EXPECT_EQ(fuera[0]["cabeceras"]["authorization"], bearer("marcador"));
  EXPECT_EQ(diario("sesion.cambiar_negocio").at(0)["datos"]["resultado"], "ok");
  EXPECT_TRUE(diario("sesion.salir").empty());
}

// A server that keeps the token across a switch must not see it signed out.
TEST_F(Sesion, CambiarConElMismoTokenNoLoCierra) {
  guardar("mismo-token");
  // The switch answer returns the very token that is already saved.
  servidor_.falla({{"ruta", "/api/auth/cambiar-negocio"}, {"cuerpo", con(SESION_FALSA, {{"token", "mismo-token"}})}});
  ASSERT_TRUE(cambiar("n9"));
  EXPECT_EQ(token_guardado(), "mismo-token");
  EXPECT_EQ(guardada()->negocioId, "n9");
  // A sign-out started after that one would have been: once it arrives,
  // a wrong one would be there too.
  guardar("marcador");
  ASSERT_TRUE(entrar());
  auto fuera = salidas_en_segundo_plano("marcador");
  ASSERT_EQ(fuera.size(), 1u);
  EXPECT_EQ(fuera[0]["cabeceras"]["authorization"], bearer("marcador"));
}

TEST_F(Sesion, CambiarSinSesionNoEnviaNada) {
  auto r = cambiar(NEGOCIO_2);
  ASSERT_FALSE(r);
  // With no saved session, the command fails locally with an error shaped like a 401 from the
  // server.
  EXPECT_EQ(r.error(), R"({"cuerpo":"{\"error\":\"sin_sesion\"}","estado":401})");
  EXPECT_TRUE(servidor_.pedidos().empty());
  auto entradas = diario("sesion.cambiar_negocio");
  ASSERT_EQ(entradas.size(), 1u);
  EXPECT_EQ(entradas[0]["datos"]["resultado"], 401);
  EXPECT_EQ(entradas[0]["nivel"], "warn");
}

TEST_F(Sesion, CambiarConSesionVencidaLaOlvidaSinAviso) {
  ASSERT_TRUE(entrar("ambos@demo.example", NEGOCIO_1));
  // Revoked, so the server answers the switch with 401.
  servidor_.pedir("POST", "/__prueba/revocar", volcar(json{{"token", token_guardado()}}));
  auto r = cambiar(NEGOCIO_2);
  ASSERT_FALSE(r);
  EXPECT_EQ(leer_json(r.error()).value_or(json())["estado"], 401);
  // A 401 on the switch drops the saved session and emits no event to the page.
  EXPECT_FALSE(guardada());
  EXPECT_TRUE(entorno_.eventos().empty());
}

TEST_F(Sesion, CambiarNoAceptaUnaEleccion) {
  guardar("tok");
  // A switch answer that asks for a business choice is rejected, and the saved session stays
  // unchanged.
  servidor_.falla({{"ruta", "/api/auth/cambiar-negocio"}, {"cuerpo", {{"elegirNegocio", true}}}});
  auto r = cambiar("n2");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::RESPUESTA_INVALIDA.texto());
  EXPECT_EQ(token_guardado(), "tok");
}

// ---- Sign-out -----------------------------------------------------------------------

TEST_F(Sesion, CerrarQuitaLaSesionYLaCierraEnElServidor) {
  ASSERT_TRUE(entrar());
  const std::string token = token_guardado();
  servidor_.vaciar_pedidos();
  auto r = cuerpo_cerrar_sesion(entorno_, {});
  ASSERT_TRUE(r) << r.error();
  // Success returns a JSON null body.
  EXPECT_TRUE(r->is_null());
  EXPECT_FALSE(guardada());
  // The file no longer holds the text "sesion" anywhere.
  EXPECT_EQ(apoyo::leer_archivo(ruta()).find("sesion"), std::string::npos);
  auto log = servidor_.pedidos();  // awaited: already there
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["objetivo"], "/api/auth/salir");
  EXPECT_EQ(log[0]["cabeceras"]["authorization"], bearer(token));
  // The sign-out has no body, so it carries no content-type.
  EXPECT_FALSE(log[0]["cabeceras"].contains("content-type"));
  EXPECT_EQ(servidor_.pedir("GET", "/api/auth/yo", "", token).estado, 401);
  EXPECT_EQ(diario("sesion.salir").at(0)["datos"]["resultado"], "ok");
}

TEST_F(Sesion, CerrarSinConexionIgualQuitaLaSesion) {
  std::string direccion;
  {
    // Closed by the end of this block, so the sign-out request cannot connect.
    apoyo::ServidorDePrueba apagado;
    direccion = apagado.url();
  }
  guardar("tok", direccion);
  auto r = cuerpo_cerrar_sesion(entorno_, {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(guardada());
  // Failing to reach the server still counts as a successful sign-out.
  EXPECT_EQ(diario("sesion.salir").at(0)["datos"]["resultado"], "ok");
}

TEST_F(Sesion, CerrarSinSesionNoEnviaNiEscribeNada) {
  // The timestamp proves the file was not rewritten, even with identical contents.
  const auto escrito = fs::last_write_time(ruta());
  const std::string antes = apoyo::leer_archivo(ruta());
  auto r = cuerpo_cerrar_sesion(entorno_, {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(apoyo::leer_archivo(ruta()), antes);
  EXPECT_EQ(fs::last_write_time(ruta()), escrito);
  auto entradas = diario("sesion.salir");
  ASSERT_EQ(entradas.size(), 1u);
  EXPECT_EQ(entradas[0]["nivel"], "info");
  EXPECT_EQ(entradas[0]["datos"]["resultado"], "ok");
}

TEST_F(Sesion, CerrarSinPoderGuardarNoCierraEnElServidor) {
  guardar("tok");
  // A non-empty directory at the temporary file's path makes saving the configuration fail.
  fs::create_directories(ruta().parent_path() / "configuracion.json.tmp" / "ocupado");
  auto r = cuerpo_cerrar_sesion(entorno_, {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::SESION_NO_GUARDADA.texto());
  // The token stays saved and no request was sent, so a failed save leaves both sides of the
  // session intact.
  EXPECT_EQ(token_guardado(), "tok");
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(diario("sesion.salir").at(0)["datos"]["resultado"], "no_se_guardo");
}

// ---- No configuration folder ---------------------------------------------------------

TEST_F(Sesion, SinCarpetaDeConfiguracionNadaSeEnviaNiSeAnota) {
  // With both variables unset there is no configuration path.
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  apoyo::VariableDeEntorno sin_config("XDG_CONFIG_HOME", std::nullopt);
  // All five commands run here, in the listed order, while building the vector.
  const std::vector<std::pair<const char*, Resultado<registro>>> casos = {
      {"iniciar_sesion", entrar()},
      {"registrar_negocio", cuerpo_registrar_negocio(entorno_, {json::object()})},
      {"cambiar_negocio", cambiar("n2")},
      {"sesion_actual", cuerpo_sesion_actual(entorno_, {})},
      {"cerrar_sesion", cuerpo_cerrar_sesion(entorno_, {})}};
  for (const auto& [comando, r] : casos) {
    ASSERT_FALSE(r) << comando;
    EXPECT_EQ(r.error(), errores::CONFIGURACION.texto()) << comando;
  }
  EXPECT_TRUE(servidor_.pedidos().empty());
  // No command writes a journal entry under any of the session events.
  for (const char* evento :
       {"sesion.entrar", "sesion.registro", "sesion.cambiar_negocio", "sesion.salir", "sesion.actual"})
    EXPECT_TRUE(diario(evento).empty()) << evento;
}

}  // namespace
