/*
 * Tests cuerpo_peticion_api, the proxy that forwards the page's requests with the saved session's
 * token. Each Proxy test saves a configuration pointing at a test server and calls the proxy. It
 * then inspects the server's request log, journal entries read by event name, and events emitted
 * through a test environment. The tests cover token forwarding and its removal from answers, a
 * table of disguised and reserved routes, time limits, method and body handling, failures mapped
 * to page errors, and 401 handling, including a session replaced while a request was in flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"
#include "peticion_api.hpp"
#include "servidor_de_prueba.hpp"

namespace peticion_api_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Expected page error for reserved routes, sent without any journal entry.
const std::string RESERVADA =
    R"({"error":"ruta_reservada","mensaje":"Para entrar o crear tu negocio usá la pantalla de entrar."})";
// Expected page error for routes rejected as invalid or unparseable.
const std::string INVALIDA =
    R"({"error":"peticion_invalida","mensaje":"No se pudo hacer. Cerrá Morvasta y volvé a abrirla; si sigue igual, avisale a Brenik."})";
// Expected page error when the request is refused locally or the answer passes the size cap.
const std::string FALLO_LOCAL =
    R"({"error":"peticion_invalida","mensaje":"No se pudo hacer. Volvé a intentar; si sigue igual, avisale a Brenik."})";

class Proxy : public testing::Test {
 protected:
  // A stand-in of the test's own, or one a whole table shares.
  explicit Proxy(apoyo::ServidorDePrueba* compartido = nullptr)
      : propio_(compartido ? nullptr : std::make_unique<apoyo::ServidorDePrueba>()),
        servidor_(compartido ? *compartido : *propio_) {}
  // The HTTP client is prepared once, before the suite's first request.
  static void SetUpTestSuite() { preparar_cliente_http(); }
  // The journal is switched on for every test, so diario can read its entries.
  void SetUp() override { DIARIO_ACTIVO = true; }

  // Dereferenced unchecked, so the configuration path must be available under hogar_.
  fs::path ruta() const { return *ruta_configuracion(); }
  // An empty url means this test's server. ASSERT inside a void helper only leaves the helper, not
  // the test.
  void guardar(std::optional<std::string> token, const std::string& url = "") {
    Configuracion c{url.empty() ? servidor_.url() : url, std::nullopt};
    if (token) c.sesion = SesionGuardada{*token, "u1", "n1", "ana@example.com"};
    ASSERT_TRUE(guardar_configuracion(ruta(), c));
  }
  std::optional<std::string> token_guardado() const {
    auto s = cargar_configuracion(ruta()).sesion;
    return s ? std::optional(s->token) : std::nullopt;
  }
  // Arguments are passed in the order route, method, body.
  Resultado<registro> llamar(const std::string& r, std::optional<std::string> metodo = std::nullopt,
                             std::optional<std::string> cuerpo = std::nullopt) {
    return cuerpo_peticion_api(entorno_, {r, std::move(metodo), std::move(cuerpo)});
  }
  // The journal entries written so far, with this event name.
  std::vector<json> diario(const std::string& evento) const {
    return apoyo::entradas_de_diario(ruta_pendiente(), evento);
  }
  // Counts only sesion-vencida events with null data, as avisar_sesion_vencida emits them.
  std::size_t eventos_vencida() const {
    return std::ranges::count_if(entorno_.datos_de("sesion-vencida"), [](const registro& d) { return d.is_null(); });
  }

  // Declared first, so it exists before the server and environment are built and is destroyed
  // after them.
  apoyo::HogarTemporal hogar_;
  // Must stay declared before servidor_, since the reference is bound to *propio_ during
  // construction.
  std::unique_ptr<apoyo::ServidorDePrueba> propio_;
  apoyo::ServidorDePrueba& servidor_;
  // Collects emitted events, read back with datos_de.
  apoyo::EntornoDePrueba entorno_;
};

// Signing in gives a real token, and the log is then cleared. The answer must not contain the
// token anywhere. A direct request with the same token must show the same Authorization header,
// and a GET without a body carries no content-type.
TEST_F(Proxy, ReenviaConElTokenGuardadoYLasCabecerasDelPrograma) {
  std::string token = servidor_.entrar();
  guardar(token);
  servidor_.vaciar_pedidos();
  auto r = llamar("/api/auth/yo");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["estado"], 200);
  auto yo = leer_json((*r)["cuerpo"].get<std::string>());
  ASSERT_TRUE(yo);
  EXPECT_EQ((*yo)["usuario"]["correo"], "duena@demo.example");
  EXPECT_EQ(volcar(*r).find(token), std::string::npos);

  servidor_.pedir("GET", "/api/auth/yo", "", token);  // the same token, sent by the test itself
  auto log = servidor_.pedidos();
  ASSERT_EQ(log.size(), 2u);
  const json& c = log[0]["cabeceras"];
  EXPECT_EQ(c["authorization"], log[1]["cabeceras"]["authorization"]);
  EXPECT_EQ(c["x-morvasta"], "1");
  EXPECT_EQ(c["x-morvasta-version"], "2.2.0");
  EXPECT_EQ(c["user-agent"], "Morvasta-Escritorio/2.2.0");
  EXPECT_FALSE(c.contains("content-type"));
}

// The token is removed from a body that carries it. A broken body reaches the page unchanged
// together with its 400 status.
TEST_F(Proxy, QuitaElTokenDeCualquierRespuesta) {
  guardar(std::nullopt);
  servidor_.falla({{"ruta", "/api/auth/yo"}, {"cuerpo", {{"token", "secreto"}, {"usuario", {{"id", "u1"}}}}}});
  auto r = llamar("/api/auth/yo");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["cuerpo"], R"({"usuario":{"id":"u1"}})");

  // A body that is not a JSON object is the answer as it came.
  servidor_.falla({{"ruta", "/api/auth/yo"}, {"estado", 400}, {"cuerpo", R"({"token":"secreto", roto)"}});
  auto roto = llamar("/api/auth/yo");
  ASSERT_TRUE(roto) << roto.error();
  EXPECT_EQ((*roto)["estado"], 400);
  EXPECT_EQ((*roto)["cuerpo"], R"({"token":"secreto", roto)");
}

// ---- Routes --------------------------------------------------------------------

enum class Destino { reservada, invalida, enviada };

struct CasoRuta {
  const char* nombre;
  std::string ruta;
  Destino destino;
};

// One stand-in for the whole table (CTest runs it as one entry): each row
// signs in anew and reads only the requests it made.
class RutasDelProxy : public Proxy, public testing::WithParamInterface<CasoRuta> {
 protected:
  // Passing the shared server keeps the base constructor from building one of its own.
  RutasDelProxy() : Proxy(compartido_.get()) {}
  // The base setup runs first, so the client is ready before the shared server starts.
  static void SetUpTestSuite() {
    Proxy::SetUpTestSuite();
    compartido_ = std::make_unique<apoyo::ServidorDePrueba>();
  }
  // The shared server is released once the suite ends.
  static void TearDownTestSuite() { compartido_.reset(); }
  static inline std::unique_ptr<apoyo::ServidorDePrueba> compartido_;
};

// Each row signs in again and clears the log, so it sees only its own POST.
TEST_P(RutasDelProxy, NingunDisfrazLlegaAlServidor) {
  const auto& caso = GetParam();
  guardar(servidor_.entrar());
  servidor_.vaciar_pedidos();
  auto r = llamar(caso.ruta, "POST", "{}");
  auto log = servidor_.pedidos();
  // Reserved routes leave no request and no journal entry. Invalid ones leave no request and
  // exactly one warn entry with its reason and normalized path. Accepted routes reach the server
  // once.
  switch (caso.destino) {
    case Destino::reservada:
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), RESERVADA);
      EXPECT_TRUE(log.empty());
      EXPECT_TRUE(diario("api.ruta_rechazada").empty());
      break;
    case Destino::invalida: {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), INVALIDA);
      EXPECT_TRUE(log.empty());
      auto rechazos = diario("api.ruta_rechazada");
      ASSERT_EQ(rechazos.size(), 1u);
      EXPECT_EQ(rechazos[0]["nivel"], "warn");
      EXPECT_EQ(rechazos[0]["datos"], (json{{"motivo", "ruta invalida"}, {"ruta", ruta_para_diario(caso.ruta)}}));
      break;
    }
    case Destino::enviada:
      ASSERT_TRUE(r) << r.error();
      ASSERT_EQ(log.size(), 1u);
      break;
  }
}

// Case changes, trailing slashes, a query, a ;parameter, encoded letters or dots, and encoded
// slashes that spell a reserved path all stay reserved. Double slashes, other encoded slashes or
// backslashes, an upper-case API, and routes escaping /api are invalid. Near names are sent.
INSTANTIATE_TEST_SUITE_P(
    Casos, RutasDelProxy,
    testing::Values(CasoRuta{"entrar", "/api/auth/entrar", Destino::reservada},
                    CasoRuta{"registro", "/api/registro", Destino::reservada},
                    CasoRuta{"cambiar", "/api/auth/cambiar-negocio", Destino::reservada},
                    CasoRuta{"mayusculas", "/api/Auth/ENTRAR", Destino::reservada},
                    CasoRuta{"barras finales", "/api/auth/entrar///", Destino::reservada},
                    CasoRuta{"consulta", "/api/registro?x=1", Destino::reservada},
                    CasoRuta{"puntos", "/api/x/../auth/entrar", Destino::reservada},
                    CasoRuta{"puntos codificados", "/api/x/%2e%2e/auth/entrar", Destino::reservada},
                    CasoRuta{"punto mixto", "/api/auth/x/.%2E/./cambiar-negocio", Destino::reservada},
                    CasoRuta{"letra codificada", "/api/auth/%65ntrar", Destino::reservada},
                    CasoRuta{"parametro", "/api/auth/entrar;jsessionid=1", Destino::reservada},
                    CasoRuta{"doble barra", "/api//auth/entrar", Destino::invalida},
                    CasoRuta{"barra codificada", "/api/auth%2Fentrar", Destino::reservada},
                    CasoRuta{"barra codificada minuscula", "/api/auth%2fcambiar-negocio", Destino::reservada},
                    CasoRuta{"otra barra codificada", "/api/creditos%2F1", Destino::invalida},
                    CasoRuta{"otra doble barra", "/api//creditos", Destino::invalida},
                    CasoRuta{"contrabarra codificada", "/api/creditos%5c1", Destino::invalida},
                    CasoRuta{"mayusculas fuera de api", "/API/auth/entrar", Destino::invalida},
                    CasoRuta{"fuera de api", "/api/../auth/entrar", Destino::invalida},
                    CasoRuta{"raiz", "/", Destino::invalida},
                    CasoRuta{"contrabarra", "/api\\auth\\entrar", Destino::invalida},
                    CasoRuta{"casi", "/api/auth/entrarx", Destino::enviada},
                    CasoRuta{"otra de auth", "/api/auth/clave", Destino::enviada},
                    CasoRuta{"barra final normal", "/api/negocio/", Destino::enviada}),
    [](const auto& info) {
      // Spaces in row names are turned into underscores to form valid test names.
      std::string n = info.param.nombre;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// A trailing slash, a query and resolved dot segments still give 120 s. A case change or an extra
// letter gives the ordinary 15 s.
TEST(LimiteDelProxy, SoloLasRutasLargasExactas) {
  const std::pair<std::string, std::chrono::seconds> casos[] = {
      {"/api/importar/creditos", 120s},     {"/api/importar/creditos/", 120s},
      {"/api/importar/creditos?x=1", 120s}, {"/api/negocio/cobranza", 120s},
      {"/api/x/../negocio/cobranza", 120s}, {"/api/Importar/creditos", 15s},
      {"/api/negocio/cobranzas", 15s},      {"/api/creditos", 15s}};
  for (const auto& [ruta, limite] : casos) {
    auto url = url_de_ruta("https://a.example.com", ruta);
    ASSERT_TRUE(url) << ruta;
    EXPECT_EQ(limite_de_peticion_api(*url), limite) << ruta;
  }
}

// ---- Methods and bodies ------------------------------------------------------------

TEST_F(Proxy, MetodoEnMayusculasYCuerpoTalCual) {
  guardar(std::nullopt);
  ASSERT_TRUE(llamar("/api/x", "post", ""));
  ASSERT_TRUE(llamar("/api/x", "pAtCh", "no es json"));
  auto log = servidor_.pedidos();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["metodo"], "POST");
  EXPECT_EQ(log[0]["cabeceras"]["content-type"], "application/json");
  EXPECT_EQ(log[0]["largo"], 0);
  EXPECT_EQ(log[1]["metodo"], "PATCH");
  EXPECT_EQ(log[1]["largo"], 10);
  EXPECT_FALSE(log[0]["cabeceras"].contains("authorization"));

  auto r = llamar("/api/x", " GET");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), FALLO_LOCAL);
  EXPECT_EQ(servidor_.pedidos().size(), 2u);
  auto api = diario("api");
  ASSERT_FALSE(api.empty());
  EXPECT_EQ(api.back()["datos"]["error"], "metodo HTTP no soportado:  GET");
  EXPECT_EQ(api.back()["datos"]["metodo"], " GET");
  EXPECT_TRUE(api.back()["datos"]["estado"].is_null());
}

// A 500 is a successful answer, written estado first. The journal entry is warn, with the query
// cut and the id shown as :id. An invalid UTF-8 body reaches the page with replacement characters.
TEST_F(Proxy, CadaEstadoEsUnaRespuesta) {
  guardar(std::nullopt);
  servidor_.falla({{"estado", 500}, {"cuerpo", "fallo"}});
  auto r = llamar("/api/creditos/6650a1b2c3d4e5f601000001?x=1");
  ASSERT_TRUE(r);
  EXPECT_EQ(volcar(*r), R"({"estado":500,"cuerpo":"fallo"})");
  auto api = diario("api");
  ASSERT_EQ(api.size(), 1u);
  EXPECT_EQ(api[0]["nivel"], "warn");
  EXPECT_EQ(api[0]["datos"]["ruta"], "/api/creditos/:id");
  EXPECT_EQ(api[0]["datos"]["estado"], 500);

  servidor_.falla({{"utf8Invalido", true}});
  auto invalido = llamar("/api/x");
  ASSERT_TRUE(invalido);
  EXPECT_EQ((*invalido)["cuerpo"], "{\"error\":\"prueba\",\"mensaje\":\"caf\uFFFD \uFFFD\uFFFD\"}");
}

TEST_F(Proxy, RespuestaDelTopeYUnByteMas) {
  guardar(std::nullopt);
  // A route with the long limit: 20 MiB through Wine on a loaded machine
  // can take longer than an ordinary request's 15 s, which is not what this
  // test is about.
  const std::string larga = "/api/negocio/cobranza";
  // Exactly TOPE_API bytes pass, and one byte more is refused locally while the journal keeps the
  // size text.
  servidor_.falla({{"bytes", TOPE_API}});
  auto justo = llamar(larga);
  ASSERT_TRUE(justo) << justo.error();
  EXPECT_EQ((*justo)["cuerpo"].get_ref<const std::string&>().size(), TOPE_API);

  servidor_.falla({{"bytes", TOPE_API + 1}});
  auto grande = llamar(larga);
  ASSERT_FALSE(grande);
  EXPECT_EQ(grande.error(), FALLO_LOCAL);
  EXPECT_EQ(diario("api").back()["datos"]["error"], "la respuesta del servidor es demasiado grande");
}

// A closed port maps to sin-conexion with a null status in the journal, and the saved token is
// kept.
TEST_F(Proxy, ServidorApagadoEsSinConexion) {
  std::string direccion;
  {
    apoyo::ServidorDePrueba apagado;
    direccion = apagado.url();
  }
  guardar("tok", direccion);
  auto r = llamar("/api/x");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "sin-conexion");
  auto api = diario("api");
  ASSERT_EQ(api.size(), 1u);
  EXPECT_TRUE(api[0]["datos"]["estado"].is_null());
  EXPECT_FALSE(api[0]["datos"]["error"].get<std::string>().empty());
  EXPECT_EQ(token_guardado(), "tok");
}

// Without HOME and XDG_CONFIG_HOME there is no configuration path. The call fails with the
// configuration error, and no journal file is created.
TEST(ProxySinCarpeta, ErrorDeConfiguracionSinDiario) {
  apoyo::HogarTemporal hogar;
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  apoyo::VariableDeEntorno sin_config("XDG_CONFIG_HOME", std::nullopt);
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_peticion_api(entorno, {"/api/x", std::nullopt, std::nullopt});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            armar_error("configuracion",
                        "No se pudo preparar la conexión con el servidor. Cerrá Morvasta y volvé a abrirla."));
  EXPECT_FALSE(ruta_pendiente() && fs::exists(*ruta_pendiente()));
}

// ---- 401 -------------------------------------------------------------------------

TEST_F(Proxy, SesionVencidaSeOlvidaYSeAvisa) {
  std::string token = servidor_.entrar();
  guardar(token);
  servidor_.pedir("POST", "/__prueba/revocar", volcar(json{{"token", token}}));
  auto r = llamar("/api/auth/yo");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["estado"], 401);
  EXPECT_EQ(token_guardado(), std::nullopt);
  EXPECT_EQ(eventos_vencida(), 1u);
  ASSERT_EQ(diario("sesion.vencida").size(), 1u);
  EXPECT_EQ(diario("sesion.vencida")[0]["nivel"], "warn");

  // Nothing left to forget; the page is told again.
  ASSERT_TRUE(llamar("/api/auth/yo"));
  EXPECT_EQ(eventos_vencida(), 2u);
}

// A 401 that is a credentials refusal keeps the token, emits nothing and writes no journal entry.
TEST_F(Proxy, ClaveEquivocadaNoEsSesionVencida) {
  guardar("tok");
  servidor_.falla({{"estado", 401}, {"cuerpo", {{"error", "credenciales"}, {"mensaje", "La clave no coincide."}}}});
  auto r = llamar("/api/auth/clave", "POST", R"({"actual":"x","nueva":"y"})");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["estado"], 401);
  EXPECT_EQ(token_guardado(), "tok");
  EXPECT_EQ(eventos_vencida(), 0u);
  EXPECT_TRUE(diario("sesion.vencida").empty());
}

// With no session saved, the event and journal entry still happen. The configuration file keeps
// both its content and its write time.
TEST_F(Proxy, SinSesionGuardadaAvisaSinTocarElArchivo) {
  guardar(std::nullopt);
  std::string antes = apoyo::leer_archivo(ruta());
  auto inodo = fs::last_write_time(ruta());
  servidor_.falla({{"estado", 401}, {"cuerpo", {{"error", "sesion"}}}});
  ASSERT_TRUE(llamar("/api/x"));
  EXPECT_EQ(eventos_vencida(), 1u);
  EXPECT_EQ(diario("sesion.vencida").size(), 1u);
  EXPECT_EQ(apoyo::leer_archivo(ruta()), antes);
  EXPECT_EQ(fs::last_write_time(ruta()), inodo);
}

// A 401 for the token a request carried must not end a session saved while
// it was on its way.
TEST_F(Proxy, UnaSesionMasNuevaSeConserva) {
  guardar("viejo");
  servidor_.falla({{"estado", 401}, {"retener", true}});
  std::optional<Resultado<registro>> r;
  // The server holds this request until soltar, so the session can be replaced while it is in
  // flight.
  std::thread pedido([&] { r = llamar("/api/x"); });
  servidor_.esperar_pedidos();
  ASSERT_TRUE(reemplazar_sesion(ruta(), SesionGuardada{"nuevo", "u1", "n1", ""}));
  servidor_.soltar();
  pedido.join();
  ASSERT_TRUE(r && *r);
  EXPECT_EQ((**r)["estado"], 401);
  // The new session survives the old token's 401, yet the page is still told once.
  EXPECT_EQ(token_guardado(), "nuevo");
  EXPECT_EQ(eventos_vencida(), 1u);
}

}  // namespace

}  // namespace peticion_api_test
