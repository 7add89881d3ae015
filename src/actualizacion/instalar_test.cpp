// The install against the stand-in back end over TLS: the installer is a
// file the stand-in serves, signed by minisign for this run, and the
// launcher a script that records what it was handed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "actualizacion.hpp"
#include "comun.hpp"
#include "prueba_actualizacion.hpp"
#include "servidor_de_prueba.hpp"

namespace instalar_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The tests compare these whole JSON texts with r.error(), so each message's exact wording is part
// of what is checked.
const std::string ALTA =
    R"({"error":"alta_en_curso","mensaje":"Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta."})";
const std::string SIN_ACTUALIZACION =
    R"({"error":"sin_actualizacion","mensaje":"No encontramos la versión nueva. Cerrá Morvasta y volvé a abrirla."})";
const std::string INSTALANDO = R"({"error":"instalando","mensaje":"La versión nueva ya se está instalando."})";
const std::string FALLO =
    R"({"error":"actualizacion_fallo","mensaje":"No se pudo instalar la versión nueva. Revisá el internet y volvé a intentar."})";
// The leading slash joins this to the server's address; servir drops it to place the file under
// the web folder.
const std::string RUTA = "/Morvasta_2.3.0_x64.msi";

// An installer's bytes: every value, and more than two progress steps.
std::string instalador(std::size_t largo = 600'000) {
  std::string bytes(largo, '\0');
  // Byte i is the low eight bits of (i*7919)>>3: byte 0 is 0 and byte 1 is 989 mod 256 = 221, so
  // the bytes never start with "MZ" and the install takes the msiexec path with a .msi name.
  for (std::size_t i = 0; i < largo; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

// ConClaves supplies claves_, which signs for this run. Each test gets its own temporary home, web
// folder, launcher folder and TLS server.
class Instalacion : public prueba::ConClaves {
 protected:
  void SetUp() override {
    // The flags are process-wide, so each test starts from a known state whatever an earlier test
    // left.
    DIARIO_ACTIVO = true;
    ALTA_EN_CURSO = false;
    INSTALANDO_ACTUALIZACION = false;
    // The file must be on disk before the update that points at it is recorded.
    servir(bytes_);
    pendiente_.guardar(Actualizacion{"2.3.0", servidor_.url() + RUTA, claves_->firmar(bytes_), json::object()});
    // Records its arguments one per line, then the file it was handed.
    apoyo::escribir_archivo(lanzador_, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + grabado().string() +
                                           ".tmp'\ncp \"$3\" '" + recibido().string() + "'\nmv '" + grabado().string() +
                                           ".tmp' '" + grabado().string() + "'\n");
    // The script gets the program first, so for the msiexec order "$3" is the installer's path. It
    // writes to .tmp and renames last, so grabado() only appears once complete. Only the owner may
    // run it.
    fs::permissions(lanzador_, fs::perms::owner_all);
    ajustes_.clave_publica = claves_->clave_publica();
    ajustes_.lanzador = lanzador_.string();
    // The folder does not exist at first; failures before the save must leave it so, as
    // expect_fallo checks.
    ajustes_.carpeta_de_instaladores = [this]() -> Resultado<fs::path> { return instaladores_; };
    // Counts instead of ending the process, so a test can see that success calls it exactly once.
    ajustes_.terminar = [this] { ++terminado_; };
  }
  // Some tests set the enrolment flag themselves; it is global and would block the next test.
  void TearDown() override { ALTA_EN_CURSO = false; }

  // substr(1) drops the leading slash: joining an absolute path would replace the web folder
  // instead of going under it.
  void servir(const std::string& bytes) { apoyo::escribir_archivo(web_.ruta() / RUTA.substr(1), bytes); }
  fs::path grabado() const { return lanzado_.ruta() / "argumentos"; }
  fs::path recibido() const { return lanzado_.ruta() / "instalador"; }
  Resultado<registro> instalar() { return instalar_actualizacion(entorno_, &pendiente_, ajustes_); }
  // Counts only requests for the installer; each match adds 1 through the bool.
  std::size_t descargas() {
    std::size_t n = 0;
    for (const auto& p : servidor_.pedidos()) n += p["objetivo"] == RUTA;
    return n;
  }
  std::vector<registro> progreso() const { return entorno_.datos_de("actualizacion-progreso"); }
  // A failed install: the page's error, the journal's reason, nothing
  // started, nothing written, the flag clear and the update still there.
  void expect_fallo(const Resultado<registro>& r, const std::string& motivo) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), FALLO);
    auto entrada = prueba::diario("actualizacion.fallo");
    ASSERT_FALSE(entrada.empty());
    EXPECT_EQ(entrada.back()["nivel"], "error");
    EXPECT_NE(entrada.back()["datos"]["error"].get<std::string>().find(motivo), std::string::npos) << entrada.back();
    EXPECT_FALSE(fs::exists(grabado()));
    // Every failure checked with this helper comes before the installer is saved, so the
    // installers' folder was never made.
    EXPECT_FALSE(fs::exists(instaladores_));
    EXPECT_EQ(terminado_, 0);
    EXPECT_FALSE(INSTALANDO_ACTUALIZACION);
    // The install never clears the pending update, so a retry needs no new check.
    EXPECT_TRUE(pendiente_.copiar());
  }

  const std::string bytes_ = instalador();
  apoyo::HogarTemporal hogar_;
  apoyo::CarpetaTemporal web_, lanzado_, carpeta_;
  // Declared after carpeta_, which must be built first, as certificados_ must be before servidor_.
  const fs::path lanzador_ = carpeta_.ruta() / "lanzador";
  const fs::path instaladores_ = carpeta_.ruta() / "actualizaciones";
  apoyo::CertificadosDePrueba certificados_;
  // The server serves the files under web_, which servir fills.
  apoyo::ServidorDePrueba servidor_{certificados_, {"--web", web_.ruta().string()}};
  apoyo::VariableDeEntorno ca_{"MORVASTA_CA_DE_PRUEBA", certificados_.ca().string()};
  apoyo::EntornoDePrueba entorno_;
  AjustesDelActualizador ajustes_;
  Pendiente pendiente_;
  // How many times ajustes_.terminar ran.
  int terminado_ = 0;
};

TEST_F(Instalacion, FirmaBuenaEntregaLosBytesServidosYTermina) {
  // Both signature forms that firmar can make must be accepted.
  for (bool legado : {false, true}) {
    // Removes the last round's record, so the wait below sees only this round's launcher.
    fs::remove(grabado());
    terminado_ = 0;
    pendiente_.guardar(Actualizacion{"2.3.0", servidor_.url() + RUTA, claves_->firmar(bytes_, legado), json::object()});
    auto r = instalar();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(terminado_, 1);
    EXPECT_FALSE(INSTALANDO_ACTUALIZACION);

    // The launcher runs on its own, so the test waits for its record.
    std::string argumentos = apoyo::esperar_archivo(grabado());
    auto carpetas = std::vector<fs::path>(fs::directory_iterator(instaladores_), fs::directory_iterator());
    // The second round's save removed the first round's folder before making its own.
    ASSERT_EQ(carpetas.size(), 1u) << "a new folder for each install, the last one gone";
    fs::path archivo = carpetas[0] / "morvasta-instalador.msi";
    EXPECT_EQ(argumentos, "msiexec\n/i\n" + archivo.string() + "\n/passive\n/promptrestart\nAUTOLAUNCHAPP=True\n");
    EXPECT_EQ(apoyo::leer_archivo(recibido()), bytes_) << "exactly the served bytes";
    EXPECT_EQ(fs::status(carpetas[0]).permissions(), fs::perms::owner_all) << "nobody else may enter";
  }
  auto instalar_entrada = prueba::diario("actualizacion.instalar");
  // One entry per round; the first is checked for the versions it names.
  ASSERT_EQ(instalar_entrada.size(), 2u);
  EXPECT_EQ(instalar_entrada[0]["datos"], (json{{"actual", "2.2.0"}, {"nueva", "2.3.0"}}));
  EXPECT_TRUE(prueba::diario("actualizacion.fallo").empty());

  // The first request is the download; its headers carry the expected type and the program's
  // version.
  auto pedido = servidor_.pedidos().at(0);
  EXPECT_EQ(pedido["cabeceras"]["accept"], "application/octet-stream");
  EXPECT_EQ(pedido["cabeceras"]["x-morvasta-version"], "2.2.0");
}

// Whatever is wrong with the file or its signature, nothing is started.
TEST_F(Instalacion, NadaFalsoLlegaAlLanzador) {
  std::string otro = bytes_;
  // Flips one bit in the middle of the served file while the signature stays over bytes_.
  otro[300'000] ^= 0x20;
  std::string texto = prueba::ClavesDePrueba::texto_de(pendiente_.copiar()->firma);
  // Swaps the 14-character version text in the trusted comment, keeping the rest of the signature
  // as it was.
  texto.replace(texto.find("morvasta 2.3.0"), 14, "morvasta 2.9.0");
  prueba::ClavesDePrueba otras;
  struct Caso {
    const char* nombre;
    std::string servido, firma, motivo;
  } casos[] = {
      {"a tampered installer", otro, claves_->firmar(bytes_), "signature verification failed"},
      {"an edited trusted comment", bytes_, claves_->a_base64(texto), "the trusted comment's signature is not valid"},
      {"another key", bytes_, otras.firmar(bytes_), "the signature was made with another key"},
      {"no signature", bytes_, "", "the signature is not a minisign signature"},
  };
  for (const auto& c : casos) {
    // Each case serves its own file; only the tampered case differs from bytes_.
    servir(c.servido);
    pendiente_.guardar(Actualizacion{"2.3.0", servidor_.url() + RUTA, c.firma, json::object()});
    SCOPED_TRACE(c.nombre);
    expect_fallo(instalar(), c.motivo);
  }
}

TEST_F(Instalacion, DuranteUnAltaNoSeTocaNada) {
  // Checked before anything else: no request, no journal entry, and the install flag is never set.
  ALTA_EN_CURSO = true;
  auto r = instalar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ALTA);
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(prueba::entradas_del_diario(), 0u);
  EXPECT_FALSE(INSTALANDO_ACTUALIZACION);
}

// An enrolment that starts during the download would die with this
// process: the installer waits, the update stays pending, and the journal
// keeps the failure as it keeps any other after the download began.
TEST_F(Instalacion, UnAltaQueEmpiezaDuranteLaDescargaLaDetiene) {
  // The server holds the download until soltar. The thread waits for the request, sets the flag
  // and then releases it, so the enrolment starts mid-download.
  servidor_.falla({{"ruta", RUTA}, {"retener", true}});
  std::thread alta([this] {
    servidor_.esperar_pedidos();
    ALTA_EN_CURSO = true;
    servidor_.soltar();
  });
  auto r = instalar();
  alta.join();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ALTA);
  auto entrada = prueba::diario("actualizacion.fallo");
  ASSERT_EQ(entrada.size(), 1u);
  EXPECT_EQ(entrada[0]["nivel"], "error");
  // The journal keeps the message alone, not the JSON text the caller gets.
  EXPECT_EQ(entrada[0]["datos"],
            (json{{"error", "Hay un teléfono dándose de alta. Cuando termine, actualizá Morvasta."}}));
  EXPECT_FALSE(fs::exists(grabado()));
  EXPECT_EQ(terminado_, 0);
  EXPECT_FALSE(INSTALANDO_ACTUALIZACION);
  EXPECT_TRUE(pendiente_.copiar());
}

TEST_F(Instalacion, SinActualizacionPendiente) {
  Pendiente vacio;
  // An empty Pendiente and a null pointer both give the same answer, before any flag or request.
  for (Pendiente* p : {&vacio, static_cast<Pendiente*>(nullptr)}) {
    auto r = instalar_actualizacion(entorno_, p, ajustes_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), SIN_ACTUALIZACION);
  }
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(prueba::entradas_del_diario(), 0u);
}

TEST_F(Instalacion, DosALaVezDescarganUnaVez) {
  servidor_.falla({{"ruta", RUTA}, {"retener", true}});
  // Resultado needs some value before the thread assigns it.
  Resultado<registro> primera = fallo("");
  // The first install stops at the held download with the install flag already set.
  std::thread hilo([&] { primera = instalar(); });
  servidor_.esperar_pedidos();
  // Sees the flag through exchange and returns at once, downloading nothing.
  auto segunda = instalar();
  servidor_.soltar();
  hilo.join();
  ASSERT_FALSE(segunda);
  EXPECT_EQ(segunda.error(), INSTALANDO);
  ASSERT_TRUE(primera) << primera.error();
  // Only the first install downloaded; it finished after soltar.
  EXPECT_EQ(descargas(), 1u);
  EXPECT_EQ(terminado_, 1);
  EXPECT_EQ(prueba::diario("actualizacion.instalar").size(), 1u);
}

// libcurl hands over at most 16 KiB at a time, so the events fall where
// the rule says whatever the pieces: 256 KiB, 512 KiB, then the end only
// when the length was announced.
TEST_F(Instalacion, ProgresoConYSinLargoAnunciado) {
  ASSERT_TRUE(instalar());
  auto con_largo = progreso();
  ASSERT_EQ(con_largo.size(), 3u);
  EXPECT_EQ(volcar(con_largo.back()), R"({"bajado":600000,"total":600000})");
  for (std::size_t i = 0; i < 2; ++i) {
    // With 600000 bytes the marks are 262144 and 524288. A piece of up to 16384 bytes may cross a
    // mark, so each event lands at the mark or less than one piece past it; the third event is the
    // announced end.
    EXPECT_GE(con_largo[i]["bajado"].get<std::uint64_t>(), (i + 1) * ReglaDeProgreso::PASO);
    EXPECT_LT(con_largo[i]["bajado"].get<std::uint64_t>(), (i + 1) * ReglaDeProgreso::PASO + 16'384);
    EXPECT_EQ(con_largo[i]["total"], 600'000);
  }

  // A fresh environment, so the count starts from zero.
  apoyo::EntornoDePrueba otro;
  // The server omits the length: the events carry a null total, and none comes at the end.
  servidor_.falla({{"ruta", RUTA}, {"sinLargo", true}});
  ASSERT_TRUE(instalar_actualizacion(otro, &pendiente_, ajustes_));
  std::vector<registro> sin_largo;
  for (const auto& e : otro.eventos()) sin_largo.push_back(e.datos);
  ASSERT_EQ(sin_largo.size(), 2u);
  for (const auto& e : sin_largo) EXPECT_TRUE(e["total"].is_null()) << volcar(e);
  EXPECT_LT(sin_largo.back()["bajado"].get<std::uint64_t>(), 600'000u) << "no event at the end";
}

// A line too slow for too long ends the download; the next try starts over.
TEST_F(Instalacion, DescargaLentaFallaYSePuedeReintentar) {
  const auto descarga = ajustes_.descarga;
  // 1000-byte pieces every 2.5 s are far below 100000 bytes per second held for 1 s, so the
  // download is cut.
  ajustes_.descarga.velocidad_minima = 100'000;
  ajustes_.descarga.lapso_lento = 1s;
  servidor_.falla({{"ruta", RUTA}, {"trozoBytes", 1000}, {"demoraCuerpoMs", 2500}});
  expect_fallo(instalar(), "too slow");
  // The usual pace again: a busy machine must not make the retry look slow.
  ajustes_.descarga = descarga;
  ASSERT_TRUE(instalar());
  // The cut download and the retry each made one request.
  EXPECT_EQ(descargas(), 2u);
  apoyo::esperar_archivo(grabado());  // the launcher runs on its own; it records last
  EXPECT_EQ(apoyo::leer_archivo(recibido()), bytes_);
}

TEST_F(Instalacion, EstadoNoExitosoODireccionNoSegura) {
  servidor_.falla({{"ruta", RUTA}, {"estado", 404}});
  // The status reaches the journal word for word.
  expect_fallo(instalar(), "Download request failed with status: 404");
  // An http address on the test server's own port and a text that is no address at all are both
  // refused before any request.
  for (std::string url : {"http://127.0.0.1:" + std::to_string(servidor_.puerto()) + RUTA, std::string("no es url")}) {
    // Clears the record so the empty check holds for this address alone.
    servidor_.vaciar_pedidos();
    pendiente_.guardar(Actualizacion{"2.3.0", url, claves_->firmar(bytes_), json::object()});
    expect_fallo(instalar(), "the download address is not an https address");
    EXPECT_TRUE(servidor_.pedidos().empty());
  }
}

TEST_F(Instalacion, SinLanzadorFallaConClaridad) {
  ajustes_.lanzador = "";
  // The installer is already saved when starting fails, so expect_fallo's check that the folder is
  // absent does not fit here.
  auto r = instalar();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), FALLO);
  // The journal's reason must name the missing launcher.
  EXPECT_NE(prueba::diario("actualizacion.fallo").at(0)["datos"]["error"].get<std::string>().find("lanzador"),
            std::string::npos);
  EXPECT_EQ(terminado_, 0);
  EXPECT_FALSE(INSTALANDO_ACTUALIZACION);
}

}  // namespace

}  // namespace instalar_test
