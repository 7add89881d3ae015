// "configuracion.json" on Windows, where a file that another program holds
// open cannot be replaced: the save tries three times, then fails leaving
// the old file whole and no temporary copy of the token behind. Also the
// folders that the configuration and the export cannot create.
#include <windows.h>

#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "exportar_a_descargas.hpp"
#include "pedido_backend.hpp"
#include "respuesta_del_sistema.hpp"
#include "texto_del_sistema.hpp"

namespace fs = std::filesystem;

namespace {

const Configuracion NUEVA{"http://127.0.0.1:2", SesionGuardada{"tok-nuevo", "u1", "n1", "a@b.example"}};

TEST(ConfiguracionWindows, AbiertoPorOtroProgramaNoSeReemplazaYLuegoSi) {
  apoyo::CarpetaTemporal tmp;
  fs::path ruta = tmp.ruta() / "configuracion.json";
  const std::string vieja = R"({"urlBackend":"http://127.0.0.1:1"})";
  apoyo::escribir_archivo(ruta, vieja);
  // Another program reading it, as an editor or an antivirus would.
  HANDLE otro =
      CreateFileW(ruta.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(otro, INVALID_HANDLE_VALUE);

  apoyo::RelojFalso reloj;
  auto r = guardar_configuracion(ruta, NUEVA, reloj);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("no se pudo guardar ")) << r.error();
  EXPECT_EQ(reloj.suenos(), (std::vector<std::int64_t>{60, 60, 60}));
  EXPECT_FALSE(fs::exists(tmp.ruta() / "configuracion.json.tmp"));
  CloseHandle(otro);
  EXPECT_EQ(apoyo::leer_archivo(ruta), vieja);

  ASSERT_TRUE(guardar_configuracion(ruta, NUEVA, reloj));
  Configuracion cargada = cargar_configuracion(ruta);
  EXPECT_EQ(cargada.urlBackend, NUEVA.urlBackend);
  EXPECT_EQ(cargada.sesion, NUEVA.sesion);
  EXPECT_FALSE(fs::exists(tmp.ruta() / "configuracion.json.tmp"));
}

// The per-user folder of the program, and the path inside it.
TEST(ConfiguracionWindows, LaRutaEstaEnLaCarpetaDelUsuario) {
  apoyo::HogarTemporal hogar;
  auto ruta = ruta_configuracion();
  ASSERT_TRUE(ruta) << ruta.error();
  EXPECT_EQ(*ruta, hogar.ruta() / "Roaming" / "work.brenik.morvasta" / "configuracion.json");
  Configuracion vacia = cargar_configuracion(*ruta);
  EXPECT_EQ(vacia.urlBackend, DIRECCION_PREDETERMINADA);
  EXPECT_FALSE(vacia.sesion);
}

// A drive letter this machine does not have.
std::string unidad_ausente() {
  const DWORD presentes = GetLogicalDrives();
  for (char letra = 'Y'; letra > 'C'; --letra)
    if (!(presentes & (1u << (letra - 'A')))) return std::string(1, letra) + ":";
  ADD_FAILURE() << "every drive letter is taken";
  return "";
}

// A folder that cannot be created gets the system's own text for the
// system's own code: the words the C library has for an errno are English
// and often wrong here ("File name too long" for a missing drive, "Not a
// directory" for a file in the way).
struct Intento {
  fs::path rechazada;  // the folder the system refuses, asked again by the test
  std::string antes;   // what the program's text puts before the system's
  Resultado<void> r;
};

struct CarpetaImposible {
  const char* caso;
  Intento (*intentar)(const fs::path& tmp);  // sets the case up in `tmp` and tries
};

class CarpetaQueNoSePuedeCrear : public testing::TestWithParam<CarpetaImposible> {};

TEST_P(CarpetaQueNoSePuedeCrear, DaElTextoDelSistemaParaSuCodigo) {
  apoyo::CarpetaTemporal tmp;
  auto [rechazada, antes, r] = GetParam().intentar(tmp.ruta());
  ASSERT_FALSE(r) << GetParam().caso;
  const DWORD codigo = sistema::codigo_al_crear(rechazada);
  ASSERT_NE(codigo, 0u) << GetParam().caso << ": the system made " << utf8_de_ruta(rechazada);
  const std::string texto = sistema::mensaje(codigo);
  ASSERT_FALSE(texto.empty()) << codigo;
  EXPECT_EQ(r.error(), antes + texto) << GetParam().caso;
}

// `resto` inside the folder "Usuarios" of a drive this machine lacks:
// making any of it stops at that first folder.
fs::path en_unidad_ausente(const fs::path& resto) { return fs::path(unidad_ausente() + "\\Usuarios") / resto; }

// The configuration's folder, where the profile names it; its text names
// the folder.
Intento ubicar_en(const fs::path& perfil, const fs::path& rechazada) {
  apoyo::VariableDeEntorno variable("MORVASTA_PERFIL_DE_PRUEBA", perfil.string());
  auto ruta = ruta_configuracion();
  EXPECT_EQ(ruta_configuracion_o_error().error(), errores::CONFIGURACION.texto());
  const fs::path carpeta = perfil / "Roaming" / "work.brenik.morvasta";
  return {rechazada, "no se pudo crear " + utf8_de_ruta(carpeta) + ": ",
          ruta ? Resultado<void>() : Resultado<void>(fallo(ruta.error()))};
}

// The export's first step, making Downloads; its text for the journal is
// the system's alone.
Intento exportar_en(const fs::path& descargas, const fs::path& rechazada) {
  auto ruta = crear_archivo_unico(descargas, "morvasta-pagos.csv", "fecha,monto\n");
  return {rechazada, "", ruta ? Resultado<void>() : Resultado<void>(fallo(ruta.error()))};
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CarpetaQueNoSePuedeCrear,
    testing::Values(CarpetaImposible{"a profile on a missing drive",
                                     [](const fs::path&) {
                                       const fs::path perfil = en_unidad_ausente("Ana");
                                       return ubicar_en(perfil, perfil.parent_path());
                                     }},
                    CarpetaImposible{"a file where the profile's folder should be",
                                     [](const fs::path& tmp) {
                                       apoyo::escribir_archivo(tmp / "Roaming", "un archivo donde iria la carpeta");
                                       return ubicar_en(tmp, tmp / "Roaming" / "work.brenik.morvasta");
                                     }},
                    CarpetaImposible{"a file with the folder's own name",
                                     [](const fs::path& tmp) {
                                       fs::create_directory(tmp / "Roaming");
                                       apoyo::escribir_archivo(tmp / "Roaming" / "work.brenik.morvasta", "x");
                                       return ubicar_en(tmp, tmp / "Roaming" / "work.brenik.morvasta");
                                     }},
                    CarpetaImposible{
                        "saved beneath a file",
                        [](const fs::path& tmp) {
                          apoyo::escribir_archivo(tmp / "archivo", "x");
                          apoyo::RelojFalso reloj;
                          auto r = guardar_configuracion(tmp / "archivo" / "sub" / "configuracion.json", NUEVA, reloj);
                          return Intento{tmp / "archivo" / "sub",
                                         "no se pudo crear " + utf8_de_ruta(tmp / "archivo" / "sub") + ": ", r};
                        }},
                    CarpetaImposible{"an export to Downloads on a missing drive",
                                     [](const fs::path&) {
                                       const fs::path descargas = en_unidad_ausente(fs::path("Ana") / "Downloads");
                                       return exportar_en(descargas, descargas.parent_path().parent_path());
                                     }},
                    CarpetaImposible{"an export to Downloads that is a file",
                                     [](const fs::path& tmp) {
                                       apoyo::escribir_archivo(tmp / "Downloads", "un archivo donde iria la carpeta");
                                       return exportar_en(tmp / "Downloads", tmp / "Downloads");
                                     }},
                    CarpetaImposible{"an export to Downloads beneath a file", [](const fs::path& tmp) {
                                       apoyo::escribir_archivo(tmp / "archivo", "x");
                                       return exportar_en(tmp / "archivo" / "Downloads", tmp / "archivo" / "Downloads");
                                     }}));

}  // namespace
