/*
 * Tests enviar_pedido and the text helpers beside it. Against a raw peer, they check the exact
 * bytes sent for each method, token and body combination. Against a test server, they check
 * requests refused before anything leaves, the response size cap, redirects returned unfollowed,
 * transport failures, any status taken as an answer, and TLS checks of authority and host name.
 * Fixtures that send requests derive from ConCliente, whose suite setup prepares the HTTP client
 * once before any request. The last tables cover armar_error_de_estado, ruta_para_diario and
 * quitar_token.
 */
#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "pedido_backend.hpp"
#include "servidor_de_prueba.hpp"
#include "url.hpp"

namespace pedido_test {

using namespace std::chrono_literals;

namespace {

// Every fixture that sends requests derives from this, so the client is prepared before the
// suite's first request.
class ConCliente : public testing::Test {
 protected:
  static void SetUpTestSuite() { preparar_cliente_http(); }
};

// The parse result is dereferenced unchecked, so only valid URLs may be passed.
Url url_de(const std::string& texto) { return *analizar_url(texto); }

// ---- The request on the wire --------------------------------------------------

struct CasoCrudo {
  const char* nombre;
  std::string metodo;
  // A missing token means no Authorization header. A missing body and an empty body differ on the
  // wire, as the rows below show.
  std::optional<std::string> token, cuerpo;
  std::string esperado;  // after the request line and Host
};

class PedidoEnElCable : public ConCliente, public testing::WithParamInterface<CasoCrudo> {};

// Comparing the whole received text checks header order, that the query string is sent unchanged,
// and that the body arrives byte for byte.
TEST_P(PedidoEnElCable, CabecerasEnOrdenYCuerpoIntacto) {
  const auto& caso = GetParam();
  apoyo::PeerCrudo peer;
  auto r = enviar_pedido({caso.metodo, url_de(peer.url("/api/x/y?desde=2024-01-01")), caso.token, caso.cuerpo});
  ASSERT_TRUE(r) << r.error().texto;
  EXPECT_EQ(r->estado, 200);
  EXPECT_EQ(r->cuerpo, "ok");
  // The expected User-Agent and version header assume the program version is 2.2.0.
  std::string inicio = caso.metodo +
                       " /api/x/y?desde=2024-01-01 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer.puerto()) +
                       "\r\nUser-Agent: Morvasta-Escritorio/2.2.0\r\n";
  EXPECT_EQ(peer.recibido(), inicio + caso.esperado) << caso.nombre;
}

// Spacing, key order, a non-ASCII letter and a trailing newline show the body is sent as given,
// not re-encoded. Content-Length is its byte count, where ñ is two bytes.
const std::string CUERPO = "{\"b\":1, \"a\":\"ñ\"}\n";

// POST and PUT always carry Content-Length, 0 when there is no body. A body, even empty or not
// JSON, adds Content-Type. GET and DELETE without a body carry neither. "no es json" is 10 bytes.
INSTANTIATE_TEST_SUITE_P(
    Casos, PedidoEnElCable,
    testing::Values(
        CasoCrudo{"GET sin nada", "GET", std::nullopt, std::nullopt,
                  "X-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\n\r\n"},
        CasoCrudo{"POST completo", "POST", "tok.123-_~+/=", CUERPO,
                  "X-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\nAuthorization: Bearer tok.123-_~+/=\r\n"
                  "Content-Type: application/json\r\nContent-Length: " +
                      std::to_string(CUERPO.size()) + "\r\n\r\n" + CUERPO},
        CasoCrudo{"PUT cuerpo vacio", "PUT", "t", "",
                  "X-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\nAuthorization: Bearer t\r\n"
                  "Content-Type: application/json\r\nContent-Length: 0\r\n\r\n"},
        CasoCrudo{"POST sin cuerpo", "POST", "t", std::nullopt,
                  "X-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\nAuthorization: Bearer t\r\nContent-Length: 0\r\n\r\n"},
        CasoCrudo{"DELETE", "DELETE", "t", std::nullopt,
                  "X-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\nAuthorization: Bearer t\r\n\r\n"},
        CasoCrudo{"PATCH no JSON", "PATCH", std::nullopt, "no es json",
                  "X-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\nContent-Type: application/json\r\n"
                  "Content-Length: 10\r\n\r\nno es json"}));

// ---- Refused on this computer ---------------------------------------------------

struct CasoLocal {
  // The method exactly as passed, since the check here is case- and space-sensitive.
  std::string metodo;
  std::optional<std::string> token;
  std::string texto;
};

class RechazoLocal : public ConCliente, public testing::WithParamInterface<CasoLocal> {};

// The server must log no request at all, and the failure must be marked local.
TEST_P(RechazoLocal, NoSaleNada) {
  const auto& caso = GetParam();
  apoyo::ServidorDePrueba servidor;
  auto r = enviar_pedido({caso.metodo, url_de(servidor.url() + "/api/auth/yo"), caso.token});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().local);
  EXPECT_EQ(r.error().texto, caso.texto);
  EXPECT_EQ(servidor.pedidos(), json::array());
}

// "get" is refused because only exact upper-case methods pass, and the message repeats the method
// as given, leading space included. A token holding CR LF, or an empty one, is refused before any
// header is built.
INSTANTIATE_TEST_SUITE_P(Casos, RechazoLocal,
                         testing::Values(CasoLocal{"get", std::nullopt, "metodo HTTP no soportado: get"},
                                         CasoLocal{"HEAD", std::nullopt, "metodo HTTP no soportado: HEAD"},
                                         CasoLocal{"OPTIONS", std::nullopt, "metodo HTTP no soportado: OPTIONS"},
                                         CasoLocal{" GET", std::nullopt, "metodo HTTP no soportado:  GET"},
                                         CasoLocal{"GET", "a\r\nX-Otra: 1", "el token de la sesion no es valido"},
                                         CasoLocal{"GET", "", "el token de la sesion no es valido"}));

// ---- Answers and transport failures against the stand-in ---------------------------

class ContraElServidor : public ConCliente {
 protected:
  // Always a GET to the same route without token or body, and only the time limit and size cap
  // vary.
  ResultadoPedido pedir(std::chrono::milliseconds limite = 15s, std::size_t tope = TOPE_API) {
    return enviar_pedido(
        {"GET", url_de(servidor_.url() + "/api/escritorio/version"), std::nullopt, std::nullopt, limite, tope});
  }
  // A new server per test, so each test's failure setup and log start fresh.
  apoyo::ServidorDePrueba servidor_;
};

// 1000 bytes against a cap of 1000 pass, and 1001 fail as a local error, not a network one.
TEST_F(ContraElServidor, TopeExactoSeAceptaUnoMasNo) {
  // Sent in pieces, so the cap is checked as the body streams in.
  servidor_.falla({{"bytes", 1000}, {"trozoBytes", 64}});
  auto justo = pedir(15s, 1000);
  ASSERT_TRUE(justo) << justo.error().texto;
  EXPECT_EQ(justo->cuerpo.size(), 1000u);

  servidor_.falla({{"bytes", 1001}, {"trozoBytes", 64}});
  auto demasiado = pedir(15s, 1000);
  ASSERT_FALSE(demasiado);
  EXPECT_TRUE(demasiado.error().local);
  EXPECT_EQ(demasiado.error().texto, "la respuesta del servidor es demasiado grande");
}

// A 302 comes back as an answer with an empty body. The server logs one request only, so the new
// location was never fetched.
TEST_F(ContraElServidor, UnaRedireccionSeDevuelveSinSeguirla) {
  servidor_.falla({{"redirigir", servidor_.url() + "/api/auth/yo"}});
  auto r = pedir();
  ASSERT_TRUE(r) << r.error().texto;
  EXPECT_EQ(r->estado, 302);
  EXPECT_EQ(r->cuerpo, "");
  auto log = servidor_.pedidos();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["objetivo"], "/api/escritorio/version");
}

// Each failure runs with a 500 ms limit. The last one sends ten 10-byte pieces 100 ms apart, about
// 1 s in all: no single wait passes 500 ms, so the limit must bound the whole body. Every case is
// a non-local failure with a text.
TEST_F(ContraElServidor, SinRespuestaEsFalloDeRed) {
  const json fallas[] = {{{"cortar", true}},                                              // closed before any answer
                         {{"bytes", 100}, {"cortarTrasBytes", 10}},                       // cut inside the body
                         {{"demoraMs", 1500}},                                            // headers after the limit
                         {{"bytes", 100}, {"trozoBytes", 10}, {"demoraCuerpoMs", 100}}};  // body after the limit
  for (const auto& f : fallas) {
    servidor_.falla(f);
    auto r = pedir(500ms);
    ASSERT_FALSE(r) << f;
    EXPECT_FALSE(r.error().local) << f;
    EXPECT_FALSE(r.error().texto.empty()) << f;
  }
}

// The server is destroyed at the end of the block, so its address is known but nothing listens
// there.
TEST_F(ContraElServidor, ConexionRechazada) {
  std::string direccion;
  {
    apoyo::ServidorDePrueba apagado;
    direccion = apagado.url();
  }
  auto r = enviar_pedido({"GET", url_de(direccion + "/api/auth/yo")});
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().local);
}

// A 503 is a successful call carrying that status and the body as sent.
TEST_F(ContraElServidor, TodoEstadoEsRespuesta) {
  servidor_.falla({{"estado", 503}, {"cuerpo", {{"error", "x"}}}});
  auto r = pedir();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->estado, 503);
  EXPECT_EQ(r->cuerpo, R"({"error":"x"})");
}

// ---- TLS -----------------------------------------------------------------------

TEST_F(ConCliente, TlsVerificaAutoridadYNombre) {
  apoyo::CertificadosDePrueba certificados;
  apoyo::ServidorDePrueba servidor(certificados);
  const std::string ruta = "/api/escritorio/version";
  {
    auto r = enviar_pedido({"GET", url_de(servidor.url() + ruta)});
    ASSERT_FALSE(r) << "an authority nobody trusts";
    EXPECT_FALSE(r.error().local);
  }
  apoyo::VariableDeEntorno ca("MORVASTA_CA_DE_PRUEBA", certificados.ca().string());
  auto r = enviar_pedido({"GET", url_de(servidor.url() + ruta)});
  ASSERT_TRUE(r) << r.error().texto;
  EXPECT_EQ(r->estado, 200);
  auto por_nombre = enviar_pedido({"GET", url_de("https://localhost:" + std::to_string(servidor.puerto()) + ruta)});
  EXPECT_TRUE(por_nombre) << "the certificate names localhost too";

  apoyo::CertificadosDePrueba otro_nombre("DNS:otro.example");
  apoyo::ServidorDePrueba ajeno(otro_nombre);
  apoyo::VariableDeEntorno ca_ajena("MORVASTA_CA_DE_PRUEBA", otro_nombre.ca().string());
  auto r2 = enviar_pedido({"GET", url_de(ajeno.url() + ruta)});
  ASSERT_FALSE(r2) << "a certificate for another host";
  EXPECT_FALSE(r2.error().local);
}

// ---- Texts -----------------------------------------------------------------------

TEST(ErrorDeEstado, CuerpoPrimeroYTextoEscapado) {
  // Keys come out cuerpo first, and quotes and newlines are escaped. The lone byte 0xE9 is not
  // valid UTF-8 and becomes U+FFFD, bytes EF BF BD.
  EXPECT_EQ(armar_error_de_estado(404, "no \"hay\"\n"), R"({"cuerpo":"no \"hay\"\n","estado":404})");
  EXPECT_EQ(armar_error_de_estado(500, "caf\xE9"), "{\"cuerpo\":\"caf\xEF\xBF\xBD\",\"estado\":500}");
}

struct CasoRuta {
  std::string ruta, esperada;
};

class RutaParaDiario : public testing::TestWithParam<CasoRuta> {};

TEST_P(RutaParaDiario, Forma) { EXPECT_EQ(ruta_para_diario(GetParam().ruta), GetParam().esperada); }

// The rows cover twelve characters mixing letters and digits (:id), twelve digits and twelve
// letters (kept), and ten mixed characters (kept). A 24-character hex id becomes :id after the
// query is cut, even one holding a slash, and empty input stays empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, RutaParaDiario,
    testing::Values(CasoRuta{"/api/creditos/abc123def456/pagos#x", "/api/creditos/:id/pagos"},
                    CasoRuta{"/api/creditos/123456789012/pagos", "/api/creditos/123456789012/pagos"},
                    CasoRuta{"/api/creditos/abcdefghijkl", "/api/creditos/abcdefghijkl"},
                    CasoRuta{"/api/creditos/abc12def45/x", "/api/creditos/abc12def45/x"},
                    CasoRuta{"/api/devices/6650a1b2c3d4e5f601000001?a=1/2", "/api/devices/:id"},
                    CasoRuta{"/api/reportes/exportar?tipo=pagos&desde=2024-01-01", "/api/reportes/exportar"},
                    CasoRuta{"/api//x/", "/api//x/"}, CasoRuta{"", ""}));

struct CasoToken {
  std::string cuerpo;
  std::optional<std::string> esperado;
};

class QuitarToken : public testing::TestWithParam<CasoToken> {};

TEST_P(QuitarToken, NuncaLlegaALaPagina) { EXPECT_EQ(quitar_token(GetParam().cuerpo), GetParam().esperado); }

// Only a top-level token key is removed, also when written with escapes or repeated. A nested one
// stays. A rewritten object comes out with keys sorted. With nothing to remove, the text is
// returned untouched, spacing included. Arrays, plain text, broken or trailing JSON and bare
// strings pass as they came. An object nested too deeply to rewrite gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Casos, QuitarToken,
    testing::Values(
        CasoToken{R"({"z":1,"token":"t","a":{"token":"adentro"}})", R"({"a":{"token":"adentro"},"z":1})"},
        CasoToken{R"({"\u0074oken":"t","b":2})", R"({"b":2})"},
        CasoToken{R"({"b":2,"t\u006fke\u006E":"t"})", R"({"b":2})"}, CasoToken{R"({"token":"a","token":"b"})", "{}"},
        CasoToken{R"( {"b":1, "a":2} )", R"( {"b":1, "a":2} )"},  // nothing to take: untouched
        CasoToken{R"([{"token":"t"}])", R"([{"token":"t"}])"}, CasoToken{"texto plano token", "texto plano token"},
        CasoToken{"", ""},
        // Not a JSON object: handed on as it came.
        CasoToken{R"({"token":"t", roto)", R"({"token":"t", roto)"},
        CasoToken{R"({"token":"t"} y mas)", R"({"token":"t"} y mas)"}, CasoToken{R"("token")", R"("token")"},
        // An object too deep to be written again keeps its token: not handed on.
        CasoToken{R"({"a":)" + std::string(200, '[') + std::string(200, ']') + R"(,"token":"t"})", std::nullopt}));

}  // namespace

}  // namespace pedido_test
