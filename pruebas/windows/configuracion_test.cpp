// "configuracion.json" on Windows, where a file that another program holds
// open cannot be replaced: the save tries three times, then fails leaving
// the old file whole and no temporary copy of the token behind.
#include <windows.h>

#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"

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

// A folder that cannot be created is named with the system's own words.
TEST(ConfiguracionWindows, UnaCarpetaQueNoSePuedeCrearDiceCualYPorQue) {
  apoyo::CarpetaTemporal tmp;
  apoyo::escribir_archivo(tmp.ruta() / "Roaming", "un archivo donde iria la carpeta");
  apoyo::VariableDeEntorno perfil("MORVASTA_PERFIL_DE_PRUEBA", tmp.ruta().string());
  const fs::path carpeta = tmp.ruta() / "Roaming" / "work.brenik.morvasta";
  auto ruta = ruta_configuracion();
  ASSERT_FALSE(ruta);
  const std::string inicio = "no se pudo crear " + utf8_de_ruta(carpeta) + ": ";
  EXPECT_TRUE(ruta.error().starts_with(inicio)) << ruta.error();
  EXPECT_GT(ruta.error().size(), inicio.size()) << "the system's own words follow";
  EXPECT_EQ(ruta_configuracion_o_error().error(), errores::CONFIGURACION.texto());
}

}  // namespace
