/*
 * Exercises the program information: how id_de_instalacion reads, keeps, replaces or creates
 * instalacion.txt in a temporary folder, and that first runs at once agree on one id. It also
 * checks how describir_so builds its text from the system and web-view parts, and the shape of the
 * random ids. Each table case goes through the real file work, so what a case expects on disk is
 * what the code leaves there.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

#include "apoyo.hpp"
#include "diario.hpp"

namespace fs = std::filesystem;

namespace {

// A newly made id is "mor_" plus hex_aleatorio(6): 6 bytes give 12 hex digits.
const std::regex ID_NUEVO("mor_[0-9a-f]{12}");

// One row: with id set, that id is answered and the file keeps contenido as it was; with id
// nullopt, a new id must be made and saved in its place.
struct CasoInstalacion {
  const char* nombre;
  std::optional<std::string> contenido;  // nullopt: no file
  std::optional<std::string> id;         // nullopt: a new id
};

class Instalacion : public testing::TestWithParam<CasoInstalacion> {};

TEST_P(Instalacion, SeLeeOSeCrea) {
  const CasoInstalacion& c = GetParam();
  apoyo::CarpetaTemporal carpeta;
  fs::path archivo = carpeta.ruta() / "instalacion.txt";
  if (c.contenido) apoyo::escribir_archivo(archivo, *c.contenido);

  std::string id = id_de_instalacion(carpeta.ruta());

  if (c.id) {
    EXPECT_EQ(id, *c.id);
    EXPECT_EQ(apoyo::leer_archivo(archivo), *c.contenido) << "a valid file is left as it is";
  } else {
    EXPECT_TRUE(std::regex_match(id, ID_NUEVO)) << id;
    // crear_id writes the id with no newline, so the file holds exactly the id.
    EXPECT_EQ(apoyo::leer_archivo(archivo), id);
  }
  EXPECT_EQ(id_de_instalacion(carpeta.ruta()), id) << "the next run reads the same id";
  // Counting the folder's entries catches a ".tmp" file left by crear_id, which links its
  // temporary file to the real name and then removes it.
  std::size_t archivos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(carpeta.ruta())) ++archivos;
  EXPECT_EQ(archivos, 1u) << "no temporary file stays behind";
}

// Ids are trimmed but otherwise taken in any form and length. "en_blanco" ends in U+3000, a
// Unicode space, and is expected to count as blank. "no_es_utf8" fails the UTF-8 check, so its
// file is removed and replaced.
INSTANTIATE_TEST_SUITE_P(Tabla, Instalacion,
                         testing::Values(CasoInstalacion{"con_blancos", " mor_0a1b2c3d4e5f \r\n", "mor_0a1b2c3d4e5f"},
                                         CasoInstalacion{"cualquier_forma", "tienda-centro", "tienda-centro"},
                                         CasoInstalacion{"justo_64_bytes", std::string(64, 'k'), std::string(64, 'k')},
                                         CasoInstalacion{"mas_de_64_bytes", std::string(65, 'k'), std::string(65, 'k')},
                                         CasoInstalacion{"largo", "id " + std::string(4096, 'k') + "\n",
                                                         "id " + std::string(4096, 'k')},
                                         CasoInstalacion{"vacio", "", std::nullopt},
                                         CasoInstalacion{"en_blanco", " \t\n\u3000", std::nullopt},
                                         CasoInstalacion{"no_es_utf8", "mor_\xff\xfe", std::nullopt},
                                         CasoInstalacion{"no_existe", std::nullopt, std::nullopt}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A failed folder result returns before any file work.
TEST(Instalacion, SinCarpetaNoSeIdentificaNiEscribe) {
  EXPECT_EQ(id_de_instalacion(fallo("No se conoce la carpeta personal del usuario.")), "sin-identificar");
}

// With HOME and XDG_CONFIG_HOME unset, the test expects the configuration folder not to resolve,
// giving the same answer as a failure.
TEST(Instalacion, SinCarpetaDeConfiguracionNoSeIdentifica) {
  apoyo::HogarTemporal hogar;
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  apoyo::VariableDeEntorno sin_config("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(id_de_instalacion(plataforma::ruta_de_carpeta_configuracion()), "sin-identificar");
}

// A folder that cannot be made, or one that is a file: the id is a new one
// each time, kept nowhere.
TEST(Instalacion, SiNoSePuedeGuardarSeUsaUnIdNuevo) {
  apoyo::CarpetaTemporal tmp;
  fs::path archivo = tmp.ruta() / "archivo";
  apoyo::escribir_archivo(archivo, "x");
  // The first path is a plain file and the second runs through it, so no folder can be made and
  // nothing is saved. Each call then makes a fresh id, which is why the second call must differ.
  for (const fs::path& carpeta : {archivo, archivo / "config" / "work.brenik.morvasta"}) {
    std::string id = id_de_instalacion(carpeta);
    EXPECT_TRUE(std::regex_match(id, ID_NUEVO)) << id;
    EXPECT_NE(id_de_instalacion(carpeta), id);
  }
  // The file in the way is never touched.
  EXPECT_EQ(apoyo::leer_archivo(archivo), "x");
}

// A folder that is missing is made, and the new id kept in it.
TEST(Instalacion, LaCarpetaQueFaltaSeCrea) {
  apoyo::CarpetaTemporal tmp;
  fs::path carpeta = tmp.ruta() / "config" / "work.brenik.morvasta";
  std::string id = id_de_instalacion(carpeta);
  EXPECT_EQ(apoyo::leer_archivo(carpeta / "instalacion.txt"), id);
  EXPECT_EQ(id_de_instalacion(carpeta), id);
}

// First runs at once: the file is created once and everybody takes its id.
TEST(Instalacion, PrimerasEjecucionesALaVezCompartenElId) {
  // Repeating the rounds makes a lost race more likely to show; ASSERT stops at the first
  // disagreement.
  for (int vuelta = 0; vuelta < 20; ++vuelta) {
    apoyo::CarpetaTemporal carpeta;
    constexpr int HILOS = 8;
    std::vector<std::string> ids(HILOS);
    std::vector<std::thread> hilos;
    // Each thread writes only its own slot, so the vector needs no lock.
    for (int h = 0; h < HILOS; ++h) hilos.emplace_back([&, h] { ids[h] = id_de_instalacion(carpeta.ruta()); });
    for (auto& h : hilos) h.join();
    std::string guardado = apoyo::leer_archivo(carpeta.ruta() / "instalacion.txt");
    for (const auto& id : ids) ASSERT_EQ(id, guardado);
  }
}

struct CasoSo {
  std::optional<std::string> sistema;
  std::optional<std::string> version;
  std::string so;
};

class DescripcionSo : public testing::TestWithParam<CasoSo> {};

TEST_P(DescripcionSo, TextoDelSistema) {
  EXPECT_EQ(describir_so(GetParam().sistema, GetParam().version), GetParam().so);
}

// The fallback rows expect "linux" from plataforma::NOMBRE_DEL_SISTEMA. An empty or blank version
// becomes "webview?", and a blank system uses the fallback.
INSTANTIATE_TEST_SUITE_P(
    Tabla, DescripcionSo,
    testing::Values(
        CasoSo{"Linux 6.1.0-18-amd64", "2.44.2", "Linux 6.1.0-18-amd64 · WebKitGTK 2.44.2"},
        CasoSo{" Linux 6.1\n", std::nullopt, "Linux 6.1 · WebKitGTK webview?"},
        CasoSo{std::nullopt, "2.44.2", "linux " + std::string(plataforma::ARQUITECTURA) + " · WebView 2.44.2"},
        CasoSo{"  \n", std::nullopt, "linux " + std::string(plataforma::ARQUITECTURA) + " · WebView webview?"},
        CasoSo{"Linux 6.1", "", "Linux 6.1 · WebKitGTK webview?"}));

TEST(InfoPrograma, IdsAlAzar) {
  EXPECT_EQ(hex_aleatorio(0), "");
  EXPECT_TRUE(std::regex_match(hex_aleatorio(6), std::regex("[0-9a-f]{12}")));
  // Two equal 8-byte draws would be a 1 in 2^64 chance.
  EXPECT_NE(hex_aleatorio(8), hex_aleatorio(8));
  EXPECT_TRUE(std::regex_match(ID_DE_EJECUCION(), std::regex("s_[0-9a-f]{16}")));
  EXPECT_EQ(&ID_DE_EJECUCION(), &ID_DE_EJECUCION());
}

TEST(InfoPrograma, VersionSoloConSusCuatroCamposEnOrden) {
  InfoPrograma info{"mor_0a1b2c3d4e5f", "s_0011223344556677", "2.2.0", "sin-git", "Linux 6.1 · WebKitGTK 2.44.2", "pc"};
  EXPECT_EQ(
      volcar(version_programa(info)),
      R"({"version":"2.2.0","build":"sin-git","instalacion":"mor_0a1b2c3d4e5f","so":"Linux 6.1 · WebKitGTK 2.44.2"})");
}

TEST(InfoPrograma, UnaVezPorProceso) {
  // INFO_PROGRAMA is computed once per process, so the temporary home must be in place before the
  // first call for the saved id to land in it.
  apoyo::HogarTemporal hogar;
  const InfoPrograma& info = INFO_PROGRAMA();
  EXPECT_EQ(&INFO_PROGRAMA(), &info);
  EXPECT_EQ(info.instalacion, apoyo::leer_archivo(hogar.ruta() / "config/work.brenik.morvasta/instalacion.txt"));
  EXPECT_EQ(info.sesion, ID_DE_EJECUCION());
  EXPECT_EQ(info.version, "2.2.0");
  EXPECT_EQ(info.build, "sin-git");
  EXPECT_EQ(info.origen, "pc");
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_version_del_programa(entorno, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, version_programa(info));
}

}  // namespace
