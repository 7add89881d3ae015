/*
 * Tests the export helpers: limpiar_nombre_de_archivo turns a suggested name into one fit for a
 * download folder, and crear_archivo_unico writes content under that name in a folder, numbering
 * the name when it is taken. A parameterized table drives the name cases. The other tests build
 * real folders in a CarpetaTemporal, read back what was written and count entries to show nothing
 * extra was left. The long-name test ties the two together: a cleaned name must still fit the
 * folder's 255-byte limit once the highest number is added.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apoyo.hpp"
#include "exportar_a_descargas.hpp"

namespace nombre_de_archivo_test {

namespace fs = std::filesystem;

namespace {

using apoyo::repetir;

// One row of the name table; nombre becomes the generated test name, so it must be unique and
// usable as a test identifier.
struct CasoNombre {
  const char* nombre;
  std::string sugerido;
  std::string esperado;  // "" when nothing is left
};

class LimpiezaDeNombre : public testing::TestWithParam<CasoNombre> {};

// Only the returned string is checked, so each row states the whole expected result, including the
// empty string when nothing usable remains.
TEST_P(LimpiezaDeNombre, QuedaUnNombreSeguro) {
  EXPECT_EQ(limpiar_nombre_de_archivo(GetParam().sugerido), GetParam().esperado);
}

// Folders are dropped up to the last slash or backslash, and forbidden characters and ASCII and C1
// controls are dropped outright. Blanks, including the no-break space, and trailing dots go.
// Device names get the prefix archivo-; they match without regard to case, before the first dot,
// and even with a superscript digit or a trailing blank. COM10, COMX and console stay as they are.
// An extension of up to ten characters is kept whole, while an eleven-letter one counts as root:
// 115 letters plus .abcdefghijk is cut to 120 characters, ending .abcd.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimpiezaDeNombre,
    testing::Values(
        CasoNombre{"carpetas", "a/b\\c.csv", "c.csv"}, CasoNombre{"solo_carpeta", "informes/", ""},
        CasoNombre{"caracteres_prohibidos", "informe: mayo? <1>|\"*.csv", "informe mayo 1.csv"},
        CasoNombre{"controles",
                   std::string("a\x01"
                               "b\x7f"
                               "c\u0085\u009f.csv"),
                   "abc.csv"},
        CasoNombre{"solo_prohibidos_puntos_y_blancos", " :?. . .", ""}, CasoNombre{"blancos", " \u00a0 ", ""},
        CasoNombre{"puntos_y_blancos_finales", "  reporte.csv. .  ", "reporte.csv"},
        CasoNombre{"dispositivo", "con.csv", "archivo-con.csv"},
        CasoNombre{"dispositivo_lpt", "Lpt9.csv", "archivo-Lpt9.csv"},
        CasoNombre{"dispositivo_sin_extension", "COM1", "archivo-COM1"},
        CasoNombre{"com_de_cinco", "COM10.csv", "COM10.csv"}, CasoNombre{"com_sin_digito", "COMX.csv", "COMX.csv"},
        CasoNombre{"dispositivo_de_dos_puntos", "CON.tar.gz", "archivo-CON.tar.gz"},
        CasoNombre{"dispositivo_con_blanco", "nul .txt", "archivo-nul .txt"},
        CasoNombre{"consola", "conout$.log", "archivo-conout$.log"},
        CasoNombre{"superindice", "COM\u00b9.txt", "archivo-COM\u00b9.txt"},
        CasoNombre{"parecido", "console.csv", "console.csv"}, CasoNombre{"punto_inicial", ".bashrc", ".bashrc"},
        CasoNombre{"extension_de_diez", "x.abcdefghij", "x.abcdefghij"},
        CasoNombre{"raiz_de_120", repetir("\u00e9", 130) + ".csv", repetir("\u00e9", 120) + ".csv"},
        CasoNombre{"extension_larga_cuenta_en_la_raiz", repetir("a", 115) + ".abcdefghijk",
                   repetir("a", 115) + ".abcd"},
        // 120 three-byte characters would pass the folder's 255 bytes once
        // numbered: cut to what fits, " (200)" included.
        CasoNombre{"bytes_del_sistema", repetir("\u20ac", 130) + ".csv", repetir("\u20ac", 81) + ".csv"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The euro sign is three bytes in UTF-8, so 81 of them plus .csv make 247 bytes, and 253 with "
// (200)", within 255. An 82nd would reach 256. Writing the same name twice shows the number goes
// before .csv on the cut name.
TEST(LimpiezaDeNombre, UnNombreLargoNumeradoCabeEnLaCarpeta) {
  apoyo::CarpetaTemporal carpeta;
  const std::string nombre = limpiar_nombre_de_archivo(repetir("\u20ac", 130) + ".csv");
  EXPECT_LE(nombre.size() + std::string(" (200)").size(), 255u);
  auto primero = crear_archivo_unico(carpeta.ruta(), nombre, "a");
  auto segundo = crear_archivo_unico(carpeta.ruta(), nombre, "b");
  // Whichever call failed supplies the message printed on failure.
  ASSERT_TRUE(primero && segundo) << (primero ? segundo.error() : primero.error());
  EXPECT_EQ(segundo->filename().string(), repetir("\u20ac", 81) + " (2).csv");
}

// ---- Unique files -----------------------------------------------------------------

TEST(ArchivoUnico, NumeraSinPisarNada) {
  apoyo::CarpetaTemporal tmp;
  const fs::path carpeta = tmp.ruta() / "Descargas" / "nueva";  // made with its parents
  std::vector<std::string> nombres;
  // Three writes under one name. Each must land in a new file holding its own content, numbered
  // from (2), while the first file keeps its content.
  for (std::string contenido : {"uno", "dos", "tres"}) {
    auto ruta = crear_archivo_unico(carpeta, "morvasta-creditos.csv", contenido);
    ASSERT_TRUE(ruta) << ruta.error();
    EXPECT_EQ(apoyo::leer_archivo(*ruta), contenido);
    nombres.push_back(ruta->filename().string());
  }
  EXPECT_EQ(nombres, (std::vector<std::string>{"morvasta-creditos.csv", "morvasta-creditos (2).csv",
                                               "morvasta-creditos (3).csv"}));
  EXPECT_EQ(apoyo::leer_archivo(carpeta / "morvasta-creditos.csv"), "uno");
}

// The number goes before the last dot unless that dot starts the name. So .bashrc counts as all
// root and becomes .bashrc (2), and a name without a dot just gets the suffix.
TEST(ArchivoUnico, ElNumeroVaAntesDelUltimoPunto) {
  apoyo::CarpetaTemporal tmp;
  for (const auto& [nombre, segundo] :
       std::vector<std::pair<std::string, std::string>>{{".bashrc", ".bashrc (2)"},
                                                        {"a.extensionlarga", "a (2).extensionlarga"},
                                                        {"sin-extension", "sin-extension (2)"}}) {
    // The first call takes the plain name, so the second must number.
    ASSERT_TRUE(crear_archivo_unico(tmp.ruta(), nombre, "x"));
    auto ruta = crear_archivo_unico(tmp.ruta(), nombre, "y");
    ASSERT_TRUE(ruta) << ruta.error();
    EXPECT_EQ(ruta->filename(), segundo);
  }
}

// The plain name and numbers 2 through 200 are all taken, 200 files in all. The call must fail
// with its own text and create nothing, so the folder still holds exactly 200 entries.
TEST(ArchivoUnico, TrasDoscientosNombresFalla) {
  apoyo::CarpetaTemporal tmp;
  apoyo::escribir_archivo(tmp.ruta() / "r.csv", "");
  for (int n = 2; n <= 200; ++n) apoyo::escribir_archivo(tmp.ruta() / ("r (" + std::to_string(n) + ").csv"), "");
  auto ruta = crear_archivo_unico(tmp.ruta(), "r.csv", "x");
  ASSERT_FALSE(ruta);
  EXPECT_EQ(ruta.error(), "hay demasiados archivos con ese nombre");
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.ruta()), fs::directory_iterator()), 200);
}

// A name taken by a dangling link is taken: nothing is written through it.
TEST(ArchivoUnico, UnEnlaceColgadoNoSeSigue) {
  apoyo::CarpetaTemporal tmp;
  // The link points at a path that does not exist, so following it would create destino.
  fs::create_symlink(tmp.ruta() / "destino", tmp.ruta() / "r.csv");
  auto ruta = crear_archivo_unico(tmp.ruta(), "r.csv", "x");
  ASSERT_TRUE(ruta) << ruta.error();
  EXPECT_EQ(ruta->filename(), "r (2).csv");
  EXPECT_FALSE(fs::exists(tmp.ruta() / "destino"));
}

// The folder's failure is the system's text alone, as mkdir gives it for
// that path: the export names no folder in its journal.
TEST(ArchivoUnico, SinCarpetaFallaConElTextoDelSistema) {
  apoyo::CarpetaTemporal tmp;
  apoyo::escribir_archivo(tmp.ruta() / "archivo", "x");
  // A path under a regular file cannot be created, so making the folder fails.
  const fs::path carpeta = tmp.ruta() / "archivo" / "Descargas";
  auto ruta = crear_archivo_unico(carpeta, "r.csv", "x");
  ASSERT_FALSE(ruta);
  // The test repeats the mkdir itself so errno holds the system's code for this same path.
  // strerror reads it right after the check.
  ASSERT_NE(::mkdir(carpeta.c_str(), 0755), 0);
  EXPECT_EQ(ruta.error(), std::strerror(errno));
}

// A file that fills past the size limit of its process (EFBIG) is removed.
TEST(ArchivoUnico, UnaEscrituraFallidaNoDejaArchivo) {
  apoyo::CarpetaTemporal tmp;
  // The file size limit is set in a forked child so the test process itself never runs under it.
  pid_t hijo = fork();
  ASSERT_NE(hijo, -1);
  if (hijo == 0) {
    // With SIGXFSZ ignored, an over-limit write fails with EFBIG instead of killing the child.
    signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes as both soft and hard limit, far below the 100000 bytes written.
    rlimit limite{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limite);
    auto ruta = crear_archivo_unico(tmp.ruta(), "grande.csv", std::string(100'000, 'x'));
    // _exit leaves without running the test framework's exit handlers in the child. Status 0 means
    // the call failed and gave a message.
    _exit(!ruta && !ruta.error().empty() ? 0 : 1);
  }
  int estado = 0;
  ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  // The failed write must leave no partial file behind.
  EXPECT_TRUE(fs::is_empty(tmp.ruta()));
}

}  // namespace

}  // namespace nombre_de_archivo_test
