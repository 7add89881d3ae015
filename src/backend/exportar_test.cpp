/*
 * Drives cuerpo_exportar_a_descargas against a local test server inside a temporary home, so the
 * configuration, the Downloads folder and the journal all live in throwaway folders. The fixture
 * saves a configuration with or without a session, or logs in and then clears the server's request
 * log. Each test checks some mix of the saved file, the requests sent, the journal entries and the
 * session-expired events. Cases cover repeated and simultaneous names, accented names, the size
 * cap, a 401 and other refusals, a stopped server, a missing or non-folder Downloads, and
 * arguments rejected before any request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "diario.hpp"
#include "exportar_a_descargas.hpp"
#include "pedido_backend.hpp"
#include "plataforma.hpp"
#include "servidor_de_prueba.hpp"

namespace exportar_test {

namespace fs = std::filesystem;

namespace {

// The query holds the report's filters; the journal checks expect only the path part.
const std::string PAGOS = "/api/reportes/exportar?tipo=pagos&desde=2026-05-01&hasta=2026-05-31";
const std::string NOMBRE_PAGOS = "morvasta-pagos-2026-05-01-a-2026-05-31.csv";

class Exportar : public testing::Test {
 protected:
  // Runs once for the whole suite, before any test sends a request.
  static void SetUpTestSuite() { preparar_cliente_http(); }
  // Journaling is switched on for every test, because most checks read journal entries.
  void SetUp() override { DIARIO_ACTIVO = true; }

  fs::path ruta() const { return *ruta_configuracion(); }
  fs::path descargas() const { return *plataforma::carpeta_descargas(); }
  // An empty url means the running test server; a token gives a session with fixed user fields,
  // while nullopt leaves none.
  void guardar(std::optional<std::string> token, const std::string& url = "") {
    Configuracion c{url.empty() ? servidor_.url() : url, std::nullopt};
    if (token) c.sesion = SesionGuardada{*token, "u1", "n1", ""};
    ASSERT_TRUE(guardar_configuracion(ruta(), c));
  }
  // Clears the request log after logging in, so tests count only the export's own requests.
  std::string entrar(const std::string& correo = "duena@demo.example") {
    std::string token = servidor_.entrar(correo);
    guardar(token);
    servidor_.vaciar_pedidos();
    return token;
  }
  Resultado<registro> exportar(const std::string& r = PAGOS, const std::string& nombre = NOMBRE_PAGOS) {
    return cuerpo_exportar_a_descargas(entorno_, {r, nombre});
  }
  std::vector<json> diario(const std::string& evento) const {
    return apoyo::entradas_de_diario(ruta_pendiente(), evento);
  }
  // Counts only session-expired events whose data is null.
  std::size_t eventos_vencida() const {
    return std::ranges::count_if(entorno_.datos_de("sesion-vencida"), [](const registro& d) { return d.is_null(); });
  }
  // True when Downloads is absent or empty.
  bool sin_archivos() const { return !fs::exists(descargas()) || fs::is_empty(descargas()); }

  apoyo::HogarTemporal hogar_;
  apoyo::ServidorDePrueba servidor_;
  apoyo::EntornoDePrueba entorno_;
};

TEST_F(Exportar, GuardaElReporteEnDescargas) {
  std::string token = entrar();
  auto r = exportar();
  ASSERT_TRUE(r) << r.error();
  const fs::path archivo = descargas() / NOMBRE_PAGOS;
  EXPECT_EQ(*r, archivo.string());
  // Fetches the same report again with the same token to compare bodies; this fetch is the log's
  // second request.
  EXPECT_EQ(apoyo::leer_archivo(archivo), servidor_.pedir("GET", PAGOS, "", token).cuerpo);

  auto log = servidor_.pedidos();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["metodo"], "GET");
  EXPECT_EQ(log[0]["objetivo"], PAGOS);
  // Equal authorization headers on both requests show that the export sent the saved token.
  EXPECT_EQ(log[0]["cabeceras"]["authorization"], log[1]["cabeceras"]["authorization"]);
  EXPECT_EQ(log[0]["cabeceras"]["user-agent"], "Morvasta-Escritorio/2.2.0");

  auto ok = diario("exportar.ok");
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0]["nivel"], "info");
  EXPECT_EQ(ok[0]["datos"]["ruta"], "/api/reportes/exportar");  // the dates stay out
  // The logged byte count equals the file size, so the whole body was written.
  EXPECT_EQ(ok[0]["datos"]["bytes"], fs::file_size(archivo));
  EXPECT_TRUE(ok[0]["datos"]["ms"].is_number_unsigned());
}

// Each repeat finds the earlier files and takes the next number in parentheses before the
// extension: the second save gets (2), the third (3).
TEST_F(Exportar, TresVecesElMismoNombre) {
  entrar();
  std::vector<std::string> nombres;
  for (int i = 0; i < 3; ++i) {
    auto r = exportar("/api/reportes/exportar?tipo=creditos", "morvasta-creditos.csv");
    ASSERT_TRUE(r) << r.error();
    nombres.push_back(fs::path(r->get<std::string>()).filename().string());
  }
  EXPECT_EQ(nombres, (std::vector<std::string>{"morvasta-creditos.csv", "morvasta-creditos (2).csv",
                                               "morvasta-creditos (3).csv"}));
}

// On Windows a name built from narrow text would be read in the ANSI code
// page: "Créditos" saved as "CrÃ©ditos".
TEST_F(Exportar, UnNombreConAcentosSeGuardaConEseNombre) {
  entrar();
  auto r = exportar("/api/reportes/exportar?tipo=creditos", "Créditos de José.csv");
  ASSERT_TRUE(r) << r.error();
  // The standard library's own UTF-8 view of the names, as the reference.
  auto utf8 = [](const fs::path& ruta) {
    std::u8string u = ruta.u8string();
    return std::string(u.begin(), u.end());
  };
  std::vector<std::string> nombres;
  for (const auto& f : fs::directory_iterator(descargas())) nombres.push_back(utf8(f.path().filename()));
  EXPECT_EQ(nombres, std::vector<std::string>{"Créditos de José.csv"});
  // The returned path must match the standard library's UTF-8 form, not just the listing.
  EXPECT_EQ(*r, utf8(descargas() / u8"Créditos de José.csv"));
}

TEST_F(Exportar, DosALaVezHacenDosArchivos) {
  entrar();
  // Both answers wait, so both files are made at about the same moment.
  servidor_.falla({{"ruta", "/api/reportes/exportar"}, {"veces", 2}, {"demoraMs", 300}});
  // a is written on the other thread and read only after join.
  Resultado<registro> a, b;
  std::thread otro([&] { a = exportar(); });
  b = exportar();
  otro.join();
  ASSERT_TRUE(a && b) << (a ? b.error() : a.error());
  EXPECT_NE(*a, *b);
  std::set<std::string> nombres;
  for (const auto& f : fs::directory_iterator(descargas())) nombres.insert(f.path().filename().string());
  // Both names exist, so neither save overwrote the other, despite the two answers arriving
  // together.
  EXPECT_EQ(nombres, (std::set<std::string>{NOMBRE_PAGOS, "morvasta-pagos-2026-05-01-a-2026-05-31 (2).csv"}));
}

TEST_F(Exportar, MasDelTopeFallaSinDejarArchivo) {
  entrar();
  // One byte over TOPE_EXPORTACION makes the request fail locally rather than at the server.
  servidor_.falla({{"ruta", "/api/reportes/exportar"}, {"bytes", TOPE_EXPORTACION + 1}});
  auto r = exportar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::EXPORTACION_GRANDE.texto());
  EXPECT_TRUE(sin_archivos());
  auto api = diario("api");
  ASSERT_EQ(api.size(), 1u);
  // The journal keeps the request's path and the local error, even though no status was received.
  EXPECT_EQ(api[0]["datos"]["error"], "la respuesta del servidor es demasiado grande");
  EXPECT_EQ(api[0]["datos"]["ruta"], "/api/reportes/exportar");
}

TEST_F(Exportar, Un401OlvidaLaSesionYAvisa) {
  std::string token = entrar();
  // Revoking the token on the server makes the export's request answer 401.
  servidor_.pedir("POST", "/__prueba/revocar", volcar(json{{"token", token}}));
  auto r = exportar();
  ASSERT_FALSE(r);
  // A status error reaches the caller as JSON text carrying the status and the server's body.
  auto error = leer_json(r.error());
  ASSERT_TRUE(error) << r.error();
  EXPECT_EQ((*error)["estado"], 401);
  EXPECT_EQ(leer_json((*error)["cuerpo"].get<std::string>()).value_or(json())["error"], "sesion");
  EXPECT_FALSE(cargar_configuracion(ruta()).sesion);
  EXPECT_EQ(eventos_vencida(), 1u);
  EXPECT_EQ(diario("sesion.vencida").size(), 1u);
  EXPECT_TRUE(sin_archivos());
}

TEST_F(Exportar, SinSesionAvisaSinPedirNada) {
  guardar(std::nullopt);
  // The configuration file is read before and after, showing the export did not rewrite it.
  const std::string antes = apoyo::leer_archivo(ruta());
  auto r = exportar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::SIN_SESION.texto());
  EXPECT_EQ(eventos_vencida(), 1u);
  EXPECT_EQ(diario("sesion.vencida").size(), 1u);
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(apoyo::leer_archivo(ruta()), antes);
}

TEST_F(Exportar, NadaSeEnviaConUnNombreOUnaRutaQueNoSirven) {
  entrar();
  // A name of only spaces, punctuation and dots cleans to empty, so it is refused.
  auto nombre = exportar(PAGOS, " :?. ");
  ASSERT_FALSE(nombre);
  EXPECT_EQ(nombre.error(), errores::NOMBRE_INVALIDO.texto());
  // A parent step, a network-path form and a space each fail the URL check.
  for (std::string ruta : {"/api/../reportes", "//otro.example/api/x", "/api/x y"}) {
    auto r = exportar(ruta);
    ASSERT_FALSE(r) << ruta;
    EXPECT_EQ(r.error(), errores::DESCARGA_INVALIDA.texto()) << ruta;
  }
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_TRUE(diario("api.ruta_rechazada").empty());
  EXPECT_TRUE(diario("api").empty());
  EXPECT_EQ(eventos_vencida(), 0u);
}

TEST_F(Exportar, UnRechazoDelServidorSeDevuelveConSuEstado) {
  // This user is refused with 403; a refusal other than 401 keeps the session and raises no event.
  entrar("cobrador@demo.example");
  auto r = exportar();
  ASSERT_FALSE(r);
  auto error = leer_json(r.error());
  ASSERT_TRUE(error) << r.error();
  EXPECT_EQ((*error)["estado"], 403);
  EXPECT_TRUE(cargar_configuracion(ruta()).sesion);
  EXPECT_EQ(eventos_vencida(), 0u);
  EXPECT_TRUE(sin_archivos());
}

TEST_F(Exportar, SinServidorEsSinConexion) {
  std::string direccion;
  {
    // The server is started and stopped inside the block, leaving an address that nothing answers.
    apoyo::ServidorDePrueba apagado;
    direccion = apagado.url();
  }
  guardar("tok", direccion);
  auto r = exportar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "sin-conexion");
  EXPECT_TRUE(sin_archivos());
}

TEST_F(Exportar, SinCarpetaDeDescargas) {
  entrar();
  // With both variables unset there is no Downloads folder, and the export stops before any
  // request.
  apoyo::VariableDeEntorno sin_descargas("XDG_DOWNLOAD_DIR", std::nullopt);
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  auto r = exportar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::SIN_DESCARGAS.texto());
  EXPECT_TRUE(servidor_.pedidos().empty());
}

TEST_F(Exportar, DescargasQueNoEsCarpetaNoGuarda) {
  entrar();
  // A plain file stands where Downloads should be, so the request succeeds but saving fails.
  apoyo::escribir_archivo(descargas(), "un archivo, no una carpeta");
  auto r = exportar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), errores::ARCHIVO_NO_GUARDADO.texto());
  auto no_guardado = diario("exportar.no_se_guardo");
  ASSERT_EQ(no_guardado.size(), 1u);
  EXPECT_EQ(no_guardado[0]["nivel"], "warn");
  EXPECT_FALSE(no_guardado[0]["datos"]["error"].get<std::string>().empty());
  EXPECT_TRUE(diario("exportar.ok").empty());
}

}  // namespace

}  // namespace exportar_test
