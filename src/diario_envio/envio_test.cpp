/*
 * Tests the journal upload against a test server in a temporary home. It covers which files a pass
 * reads, moves and deletes, the exact request on the wire, how each server answer is handled, the
 * upload loop's retry schedule, how notices end its waits, and the fatal-error hook that journals
 * and sends a panic at once. The fixture points the configuration at the test server before each
 * test and turns the journal back on after it, since some tests turn it off.
 */
#include <gtest/gtest.h>

#include <thread>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "diario.hpp"
#include "diario_envio.hpp"
#include "pedido_backend.hpp"
#include "servidor_de_prueba.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The test server is started with this value as its journal credential, and the tests expect
// passes that send it to be accepted.
const std::string CREDENCIAL = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Journal lines with seq desde..hasta, as the writer makes them.
std::string lineas(int desde, int hasta) {
  std::string texto;
  for (int i = desde; i <= hasta; ++i)
    texto += R"({"datos":null,"evento":"e","nivel":"info","seq":)" + std::to_string(i) + R"(,"t":1})" + "\n";
  return texto;
}

class EnvioDelDiario : public testing::Test {
 protected:
  static void SetUpTestSuite() { preparar_cliente_http(); }
  void SetUp() override {
    // Each test starts with the journal on and a configuration that points uploads at this test's
    // server.
    DIARIO_ACTIVO = true;
    guardar(servidor_.url());
  }
  void TearDown() override { DIARIO_ACTIVO = true; }

  void guardar(const std::string& url, std::optional<std::string> negocio = std::nullopt) {
    Configuracion c{url, std::nullopt};
    // A saved session carrying the id is added only when a negocio is given; without one the
    // configuration has no session.
    if (negocio) c.sesion = SesionGuardada{"tok", "u1", *negocio, ""};
    ASSERT_TRUE(guardar_configuracion(*ruta_configuracion(), c));
  }
  fs::path pendiente() const { return *ruta_pendiente(); }
  fs::path enviando() const { return *ruta_enviando(); }
  // The seq of each entry the server received, in order.
  std::vector<int> recibidos() {
    std::vector<int> seqs;
    for (const auto& e : servidor_.diario()) seqs.push_back(e["linea"]["seq"].get<int>());
    return seqs;
  }
  static std::vector<int> rango(int desde, int hasta) {
    std::vector<int> v;
    for (int i = desde; i <= hasta; ++i) v.push_back(i);
    return v;
  }

  apoyo::HogarTemporal hogar_;
  apoyo::ServidorDePrueba servidor_{{"--credencial-diario", CREDENCIAL}};
};

TEST_F(EnvioDelDiario, SinNadaNoPide) {
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::nada);
  apoyo::escribir_archivo(pendiente(), "");
  // An empty spool is not moved aside, because tomar_lote treats size 0 as nothing to send.
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::nada);
  EXPECT_TRUE(fs::exists(pendiente()));
  EXPECT_FALSE(fs::exists(enviando()));

  // A batch holding only blank, non-JSON and cut-off lines has no entries, so the pass removes it
  // and still sends nothing.
  apoyo::escribir_archivo(enviando(), "\n   \nno es json\n{\"roto\":\n\r\n");
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::nada);
  EXPECT_FALSE(fs::exists(enviando()));
  EXPECT_EQ(servidor_.pedidos(), json::array());
}

TEST_F(EnvioDelDiario, LotesDeDoscientosLosMasNuevosPrimero) {
  // The waiting batch has 450 entries and the spool 2 more; while a batch exists the spool is not
  // touched.
  apoyo::escribir_archivo(enviando(), lineas(1, 450));
  apoyo::escribir_archivo(pendiente(), lineas(451, 452));
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado);
  // The newest 200 go first, 251 to 450, which leaves 1 to 250 as the batch.
  EXPECT_EQ(recibidos(), rango(251, 450));
  EXPECT_EQ(apoyo::leer_archivo(enviando()), lineas(1, 250));
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado);
  // The second pass sends 51 to 250 and the third 1 to 50, after which no batch is left.
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado);
  EXPECT_FALSE(fs::exists(enviando()));
  EXPECT_TRUE(fs::exists(pendiente())) << "the spool waits while a batch is there";
  // Only now is the spool moved aside and its 2 entries sent.
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado);
  EXPECT_FALSE(fs::exists(pendiente()));
  EXPECT_FALSE(fs::exists(enviando()));
  std::vector<int> esperado = rango(251, 450);
  for (auto tramo : {rango(51, 250), rango(1, 50), rango(451, 452)})
    esperado.insert(esperado.end(), tramo.begin(), tramo.end());
  EXPECT_EQ(recibidos(), esperado);
}

TEST_F(EnvioDelDiario, PedidoExactoEnElCable) {
  apoyo::PeerCrudo peer;
  // The saved URL ends in /algo/, yet the request line is expected to be /api/diario.
  guardar(peer.url("/algo/"), "n1");
  apoyo::escribir_archivo(pendiente(), lineas(1, 2));
  // The spaces and newline around the credential are trimmed before it goes into the Authorization
  // header.
  ASSERT_EQ(enviar_diario("  " + CREDENCIAL + "\n"), ResultadoEnvio::aceptado);
  std::string crudo = peer.recibido();
  auto fin = crudo.find("\r\n\r\n");
  ASSERT_NE(fin, std::string::npos);
  std::string cuerpo = crudo.substr(fin + 4);
  // The headers must come in exactly this order, with Host taken from the peer's port and
  // Content-Length from the body received.
  EXPECT_EQ(crudo.substr(0, fin + 4),
            "POST /api/diario HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer.puerto()) +
                "\r\nAuthorization: Bearer " + CREDENCIAL +
                "\r\nContent-Type: application/json\r\nX-Morvasta: 1\r\nX-Morvasta-Version: 2.2.0\r\n"
                "Content-Length: " +
                std::to_string(cuerpo.size()) + "\r\n\r\n");
  // Compact, keys in sorted order, at every level.
  auto lote = leer_json(cuerpo);
  ASSERT_TRUE(lote);
  EXPECT_EQ(volcar(*lote), cuerpo);
  std::vector<std::string> claves;
  const registro en_orden = registro::parse(cuerpo);
  for (const auto& [clave, valor] : en_orden.items()) claves.push_back(clave);
  EXPECT_EQ(claves, (std::vector<std::string>{"build", "instalacion", "lineas", "negocioId", "origen", "sesion", "so",
                                              "tEnvio", "version"}));
  const InfoPrograma& info = INFO_PROGRAMA();
  EXPECT_EQ((*lote)["negocioId"], "n1");
  EXPECT_EQ((*lote)["instalacion"], info.instalacion);
  EXPECT_EQ((*lote)["sesion"], info.sesion);
  EXPECT_EQ((*lote)["so"], info.so);
  EXPECT_EQ((*lote)["origen"], "pc");
  EXPECT_EQ((*lote)["version"], "2.2.0");
  EXPECT_EQ((*lote)["build"], "sin-git");
  // Each file line, without its newline, must arrive as one element of "lineas", in file order.
  EXPECT_EQ((*lote)["lineas"], json::parse("[" + lineas(1, 1).substr(0, lineas(1, 1).size() - 1) + "," +
                                           lineas(2, 2).substr(0, lineas(2, 2).size() - 1) + "]"));
}

TEST_F(EnvioDelDiario, NegocioSoloConSesionYNoEnBlanco) {
  const std::pair<std::optional<std::string>, std::optional<std::string>> casos[] = {
      {std::nullopt, std::nullopt}, {"  ", std::nullopt}, {" n2 ", " n2 "}};
  int seq = 1;
  for (const auto& [negocio, esperado] : casos) {
    guardar(servidor_.url(), negocio);
    apoyo::escribir_archivo(pendiente(), lineas(seq, seq));
    ASSERT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado);
    json ultimo = servidor_.diario().back();
    EXPECT_EQ(ultimo["linea"]["seq"], seq++);
    if (esperado) EXPECT_EQ(ultimo["negocioId"], *esperado);
    else EXPECT_FALSE(ultimo.contains("negocioId")) << ultimo;
  }
}

TEST_F(EnvioDelDiario, LineasIlegiblesSeCaenSolas) {
  // Of the four lines, the one with an invalid UTF-8 byte is kept with U+FFFD in its place and
  // only "roto" is dropped, so three entries arrive.
  apoyo::escribir_archivo(enviando(), lineas(1, 1) + "{\"datos\":\"caf\xE9\",\"seq\":2}\n" + "roto\n" + lineas(3, 3));
  ASSERT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado);
  auto recibido = servidor_.diario();
  ASSERT_EQ(recibido.size(), 3u);
  EXPECT_EQ(recibido[1]["linea"]["datos"], "caf\uFFFD");
}

// ---- Refusals ------------------------------------------------------------------

struct CasoEstado {
  int estado;
  // With se_queda, both files stay unchanged and the journal stays on; with apaga, both files are
  // removed and the journal is turned off.
  enum { se_queda, apaga } efecto;
};

class EstadoDelServidor : public EnvioDelDiario, public testing::WithParamInterface<CasoEstado> {};

// Only 2xx takes a batch away and only 401 or 403 turn the journal off;
// any other answer leaves both files as they were and journals nothing.
TEST_P(EstadoDelServidor, DecideQuePasaConElLote) {
  const auto& caso = GetParam();
  const std::string lote = lineas(1, 3), nuevas = lineas(4, 4);
  apoyo::escribir_archivo(enviando(), lote);
  apoyo::escribir_archivo(pendiente(), nuevas);
  // The server answers /api/diario with the case's status and an error body.
  servidor_.falla({{"ruta", "/api/diario"}, {"estado", caso.estado}, {"cuerpo", {{"error", "x"}}}});
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::fallido);
  switch (caso.efecto) {
    case CasoEstado::se_queda:
      EXPECT_EQ(apoyo::leer_archivo(enviando()), lote);
      EXPECT_EQ(apoyo::leer_archivo(pendiente()), nuevas);
      EXPECT_TRUE(DIARIO_ACTIVO);
      break;
    case CasoEstado::apaga:
      EXPECT_FALSE(fs::exists(enviando()));
      EXPECT_FALSE(fs::exists(pendiente()));
      EXPECT_FALSE(DIARIO_ACTIVO);
      // With the journal off, a new entry does not recreate the spool.
      registrar_en_diario(NivelDiario::error, "despues", nullptr);
      EXPECT_FALSE(fs::exists(pendiente()));
      break;
  }
  EXPECT_EQ(servidor_.pedidos().size(), 1u);
}

// Redirects, timeouts, rate limits and other client errors all keep the batch; only 401 and 403
// turn the journal off.
INSTANTIATE_TEST_SUITE_P(Casos, EstadoDelServidor,
                         testing::Values(CasoEstado{500, CasoEstado::se_queda}, CasoEstado{503, CasoEstado::se_queda},
                                         CasoEstado{302, CasoEstado::se_queda}, CasoEstado{408, CasoEstado::se_queda},
                                         CasoEstado{429, CasoEstado::se_queda}, CasoEstado{400, CasoEstado::se_queda},
                                         CasoEstado{413, CasoEstado::se_queda}, CasoEstado{422, CasoEstado::se_queda},
                                         CasoEstado{401, CasoEstado::apaga}, CasoEstado{403, CasoEstado::apaga}));

TEST_F(EnvioDelDiario, CredencialAjenaApagaElDiario) {
  apoyo::escribir_archivo(pendiente(), lineas(1, 1));
  // Sixty-four 'f' characters differ from the server's credential, so the spool is moved aside,
  // refused, and deleted, and the journal is turned off.
  EXPECT_EQ(enviar_diario(std::string(64, 'f')), ResultadoEnvio::fallido);
  EXPECT_FALSE(DIARIO_ACTIVO);
  EXPECT_FALSE(fs::exists(enviando()));
  EXPECT_TRUE(servidor_.diario().empty());
}

TEST_F(EnvioDelDiario, SinRespuestaOSinCertificadoConfiableNadaCambia) {
  const std::string lote = lineas(1, 2);
  apoyo::escribir_archivo(enviando(), lote);
  // The server cuts the connection, so no status comes back and the batch stays.
  servidor_.falla({{"ruta", "/api/diario"}, {"cortar", true}});
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::fallido);
  EXPECT_EQ(apoyo::leer_archivo(enviando()), lote);

  apoyo::CertificadosDePrueba certificados;
  // The client does not trust this TLS server's test certificates, so the pass fails with no
  // answer, again leaving the batch in place and the journal on.
  apoyo::ServidorDePrueba seguro(certificados);
  guardar(seguro.url());
  EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::fallido);
  EXPECT_EQ(apoyo::leer_archivo(enviando()), lote);
  EXPECT_TRUE(DIARIO_ACTIVO);
}

// Another pass, or another copy of the program, made a new batch file
// while this pass was sending: the new one is left alone.
TEST_F(EnvioDelDiario, NoTocaUnLoteQueNoLeyo) {
  apoyo::escribir_archivo(enviando(), lineas(1, 2));
  // The server holds the request until soltar, so the batch file can be rewritten while the pass
  // waits.
  servidor_.falla({{"ruta", "/api/diario"}, {"retener", true}});
  std::thread pasada([] { EXPECT_EQ(enviar_diario(CREDENCIAL), ResultadoEnvio::aceptado); });
  servidor_.esperar_pedidos();
  apoyo::escribir_archivo(enviando(), lineas(7, 9));
  servidor_.soltar();
  pasada.join();
  // dejar_lote finds bytes other than those the pass read, so it leaves the new batch as it is
  // even though the pass was accepted.
  EXPECT_EQ(apoyo::leer_archivo(enviando()), lineas(7, 9));
}

// ---- The thread's schedule -------------------------------------------------------

TEST(BucleDeEnvio, EsperasConRetroceso) {
  const std::vector<ResultadoEnvio> resultados = {
      ResultadoEnvio::fallido, ResultadoEnvio::fallido, ResultadoEnvio::fallido, ResultadoEnvio::aceptado,
      ResultadoEnvio::fallido, ResultadoEnvio::nada,    ResultadoEnvio::fallido, ResultadoEnvio::fallido,
      ResultadoEnvio::fallido, ResultadoEnvio::fallido, ResultadoEnvio::fallido, ResultadoEnvio::fallido,
      ResultadoEnvio::fallido};
  std::vector<long> esperas;
  std::size_t pasadas = 0;
  bucle_de_envio_del_diario(
      [&](std::chrono::seconds espera) {
        esperas.push_back(espera.count());
        return pasadas < resultados.size();
      },
      [&] { return resultados[pasadas++]; });
  // Waits start at 30 s, double after each failed pass and cap at 900 s (480 doubled is 960); an
  // accepted or empty pass resets the wait to 30 s. The fourteenth wait ends the loop once all 13
  // results have been used.
  EXPECT_EQ(esperas, (std::vector<long>{30, 60, 120, 240, 30, 60, 30, 60, 120, 240, 480, 900, 900, 900}));
}

// Each error entry is one notice, and each notice ends one wait: a burst
// of 50 ends the next 50 waits, not one.
TEST(BucleDeEnvio, CadaErrorTerminaUnaEspera) {
  apoyo::HogarTemporal hogar;
  DIARIO_ACTIVO = true;
  Senal& aviso = crear_aviso_de_envio();
  // Drains notices left by earlier tests, so that only this test's entries are counted.
  while (aviso.esperar(0ms)) {
  }
  for (int i = 0; i < 50; ++i) registrar_en_diario(NivelDiario::error, "ventana.error", nullptr);
  // A warning sends no notice, so the count stays at the 50 errors.
  registrar_en_diario(NivelDiario::warn, "cable.reintento_fallido", nullptr);
  int terminadas = 0;
  while (aviso.esperar(0ms)) ++terminadas;
  EXPECT_EQ(terminadas, 50);
}

// Notices that arrive while a pass runs end the following waits at once,
// one each; the loop here stops at the first wait that no notice ends.
TEST(BucleDeEnvio, LosAvisosDeUnaPasadaTerminanLasEsperasSiguientes) {
  Senal aviso;
  // The one notice lets the first wait end, and the first pass adds three more, which end the next
  // three waits. The fifth wait finds none, so four passes run.
  aviso.avisar();
  int pasadas = 0;
  bucle_de_envio_del_diario([&](std::chrono::seconds) { return aviso.esperar(0ms); },
                            [&] {
                              if (++pasadas == 1)
                                for (int i = 0; i < 3; ++i) aviso.avisar();
                              return ResultadoEnvio::fallido;
                            });
  EXPECT_EQ(pasadas, 4);
}

// ---- The fatal-error hook ----------------------------------------------------------

std::vector<DescripcionDeFallo> ANTERIOR;
// Records each fault the earlier hook receives, so the test can check that the panic hook chains
// to it.
void gancho_anterior(const DescripcionDeFallo& d) { ANTERIOR.push_back(d); }

std::vector<json> panicos(apoyo::ServidorDePrueba& s) {
  std::vector<json> v;
  for (const auto& e : s.diario())
    if (e["linea"]["evento"] == "panico") v.push_back(e["linea"]);
  return v;
}

TEST_F(EnvioDelDiario, PanicoSeEnviaEnElActoYSigueAlGanchoAnterior) {
  instalar_gancho_de_fallo(&gancho_anterior);
  instalar_registro_de_panico(CREDENCIAL);
  // Only the first install takes effect, so passes keep using CREDENCIAL, which the server
  // accepts.
  instalar_registro_de_panico("otra");  // once per process

  // The location recorded is the line where ErrorConUbicacion is built, the one after this.
  const int linea = __LINE__ + 1;
  informar_fallo(std::make_exception_ptr(ErrorConUbicacion("se rompio")));
  auto p = panicos(servidor_);
  ASSERT_EQ(p.size(), 1u);
  const std::string donde = std::string(__FILE__) + ":" + std::to_string(linea);
  EXPECT_EQ(p[0]["datos"], (json{{"donde", donde}, {"que", "se rompio"}}));
  EXPECT_EQ(p[0]["nivel"], "error");
  ASSERT_EQ(ANTERIOR.size(), 1u);
  EXPECT_EQ(ANTERIOR[0].donde, donde);

  informar_fallo(std::make_exception_ptr(42));
  p = panicos(servidor_);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1]["datos"], (json{{"donde", "desconocido"}, {"que", "sin mensaje"}}));
  EXPECT_EQ(ANTERIOR.size(), 2u);

  // On a thread holding the journal's lock: no wait on itself, no pass.
  {
    CerrojoDiario cerrojo(*carpeta_diario());
    // This thread holds the journal lock, so the hook skips the pass and no new panic reaches the
    // server, yet the earlier hook is still called.
    informar_fallo(std::make_exception_ptr(ErrorConUbicacion("adentro")));
  }
  EXPECT_EQ(panicos(servidor_).size(), 2u);
  EXPECT_EQ(ANTERIOR.size(), 3u);

  // An exception nobody catches: reported before the process ends.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The uncaught exception goes through the terminate handler, which sends the panic before the
  // process dies, and the test server keeps it for the checks below.
  EXPECT_DEATH(std::thread([] { throw ErrorConUbicacion("sin atrapar"); }).join(), "sin atrapar");
  p = panicos(servidor_);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2]["datos"]["que"], "sin atrapar");
  EXPECT_TRUE(p[2]["datos"]["donde"].get<std::string>().starts_with(__FILE__));
}

}  // namespace
