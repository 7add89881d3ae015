// "configuracion.json" on Windows, where a file that another program holds
// open cannot be replaced: the save tries three times, then fails leaving
// the old file whole and no temporary copy of the token behind.
#include <windows.h>

#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"
#include "texto_del_sistema.hpp"
#include "texto_windows.hpp"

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

// A folder that cannot be created is named, with the system's own text for
// its error code: the words the C library has for an errno are English and
// often wrong here ("File name too long" for a missing drive).
struct CarpetaImposible {
  const char* caso;
  // Sets the case up in `tmp` and tries; the folder it names and the
  // error it got.
  std::pair<fs::path, Resultado<void>> (*intentar)(const fs::path& tmp);
  DWORD codigo;
};

class CarpetaQueNoSePuedeCrear : public testing::TestWithParam<CarpetaImposible> {};

TEST_P(CarpetaQueNoSePuedeCrear, DiceCualYElTextoDelSistema) {
  apoyo::CarpetaTemporal tmp;
  auto [carpeta, r] = GetParam().intentar(tmp.ruta());
  ASSERT_FALSE(r) << GetParam().caso;
  const std::string texto = mensaje_de_windows(GetParam().codigo);
  ASSERT_FALSE(texto.empty());
  EXPECT_EQ(r.error(), "no se pudo crear " + utf8_de_ruta(carpeta) + ": " + texto) << GetParam().caso;
}

// The configuration's folder, where the profile names it.
std::pair<fs::path, Resultado<void>> ubicar_en(const fs::path& perfil) {
  apoyo::VariableDeEntorno variable("MORVASTA_PERFIL_DE_PRUEBA", perfil.string());
  auto ruta = ruta_configuracion();
  EXPECT_EQ(ruta_configuracion_o_error().error(), errores::CONFIGURACION.texto());
  return {perfil / "Roaming" / "work.brenik.morvasta", ruta ? Resultado<void>() : Resultado<void>(fallo(ruta.error()))};
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CarpetaQueNoSePuedeCrear,
    testing::Values(
        // Wine's answer for the first folder of a drive it does not have.
        CarpetaImposible{"a profile on a missing drive",
                         [](const fs::path&) { return ubicar_en(fs::path(unidad_ausente() + "\\Usuarios\\Ana")); },
                         ERROR_FILE_NOT_FOUND},
        CarpetaImposible{"a file where the profile's folder should be",
                         [](const fs::path& tmp) {
                           apoyo::escribir_archivo(tmp / "Roaming", "un archivo donde iria la carpeta");
                           return ubicar_en(tmp);
                         },
                         ERROR_PATH_NOT_FOUND},
        CarpetaImposible{"a file with the folder's own name",
                         [](const fs::path& tmp) {
                           fs::create_directory(tmp / "Roaming");
                           apoyo::escribir_archivo(tmp / "Roaming" / "work.brenik.morvasta", "x");
                           return ubicar_en(tmp);
                         },
                         ERROR_ALREADY_EXISTS},
        CarpetaImposible{"saved beneath a file",
                         [](const fs::path& tmp) {
                           apoyo::escribir_archivo(tmp / "archivo", "x");
                           apoyo::RelojFalso reloj;
                           return std::pair{
                               tmp / "archivo" / "sub",
                               guardar_configuracion(tmp / "archivo" / "sub" / "configuracion.json", NUEVA, reloj)};
                         },
                         ERROR_PATH_NOT_FOUND}));

}  // namespace
