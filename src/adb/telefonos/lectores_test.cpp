// The readers of the tool's and the phone's output, and the serial rules,
// each with Windows line ends too.
#include <gtest/gtest.h>

#include "adb.hpp"

namespace lectores_test {

namespace {

// Puts a '\r' before every '\n', so "a\nb\n" becomes "a\r\nb\r\n"; each reader is run on both
// forms and must give the same result.
std::string con_crlf(std::string_view texto) {
  std::string r;
  for (char ch : texto) {
    if (ch == '\n') r += '\r';
    r += ch;
  }
  return r;
}

// ---- Device lines -----------------------------------------------------------

struct Linea {
  // Becomes the test's name through the lambda that ends the instantiation, so it holds only
  // letters, digits and underscores.
  std::string nombre;
  std::string linea;
  // nullopt means the line must give no device entry at all.
  std::optional<EntradaDispositivo> entrada;
};

class LineaDeDispositivos : public ::testing::TestWithParam<Linea> {};

TEST_P(LineaDeDispositivos, SeLee) {
  EXPECT_EQ(leer_linea_de_dispositivos(GetParam().linea), GetParam().entrada);
  // The same line with a trailing '\r', as a CRLF listing split on '\n' leaves it, must read
  // exactly as the bare line.
  EXPECT_EQ(leer_linea_de_dispositivos(GetParam().linea + "\r"), GetParam().entrada);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, LineaDeDispositivos,
    ::testing::Values(
        Linea{"Titulo", "List of devices attached", std::nullopt},
        Linea{"Aviso", "* daemon started successfully", std::nullopt}, Linea{"Vacia", "   ", std::nullopt},
        Linea{"SoloSerial", "R58N123ABC", std::nullopt},
        Linea{"ConPropiedades", "R58N123ABC\tdevice product:a52qnsxx model:SM_A525M device:a52q transport_id:3",
              EntradaDispositivo{
                  "R58N123ABC",
                  "device",
                  {{"product", "a52qnsxx"}, {"model", "SM_A525M"}, {"device", "a52q"}, {"transport_id", "3"}}}},
        Linea{"SinPermisos",
              "R58N123ABC no permissions (missing udev rules? user is in the plugdev group); see "
              "[http://developer.android.com/tools/device.html]",
              EntradaDispositivo{
                  "R58N123ABC", "no permissions", {{"[http", "//developer.android.com/tools/device.html]"}}}},
        Linea{"NoSinPermisosNoEsSinPermisos", "R58N123ABC no usb:1-1",
              EntradaDispositivo{"R58N123ABC", "no", {{"usb", "1-1"}}}},
        Linea{"PuntoYComaAlFinal", "R58N123ABC unauthorized;;", EntradaDispositivo{"R58N123ABC", "unauthorized", {}}},
        Linea{"EspaciosUnicodeYClavesVacias", "\u00A0R58N123ABC\u3000offline  :x y: model:A model:B sin-dos-puntos",
              EntradaDispositivo{"R58N123ABC", "offline", {{"", "x"}, {"y", ""}, {"model", "B"}}}}),
    [](const auto& info) { return info.param.nombre; });

// Both forms must give exactly the two device lines: the daemon notices, the header and the
// closing blank line give nothing, and a device line with no properties gets an empty map.
TEST(Dispositivos, UnListadoConFinesDeLineaDeWindows) {
  std::string listado =
      "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
      "List of devices attached\nR58N123ABC\tdevice\nemulator-5554\toffline\n\n";
  for (const std::string& texto : {listado, con_crlf(listado)}) {
    auto entradas = leer_dispositivos(texto);
    ASSERT_EQ(entradas.size(), 2u);
    EXPECT_EQ(entradas[0], (EntradaDispositivo{"R58N123ABC", "device", {}}));
    EXPECT_EQ(entradas[1], (EntradaDispositivo{"emulator-5554", "offline", {}}));
  }
}

// ---- Serials ----------------------------------------------------------------

struct Serial {
  std::string serial;
  // What serial_valido must return for this serial.
  bool valido;
  // What es_telefono_por_cable must return; invalid serials are still expected to count as cabled,
  // so the two checks are independent.
  bool por_cable;
};

class Seriales : public ::testing::TestWithParam<Serial> {};

TEST_P(Seriales, ValidoYPorCable) {
  // The serial is streamed into the failure message because this suite has no name generator and
  // its tests are named only by index.
  EXPECT_EQ(serial_valido(GetParam().serial), GetParam().valido) << GetParam().serial;
  EXPECT_EQ(es_telefono_por_cable(GetParam().serial), GetParam().por_cable) << GetParam().serial;
}

// Validity: 1 to 64 characters (empty and 65 fail, 64 passes), printable ASCII only ('!' and '~'
// pass; space, 'ñ' and DEL fail), no '?', and no '-' as the first character, though "a-x" passes.
// Not by cable: a serial starting with "emulator-" (the bare "emulator" is cabled), or one ending
// in a colon followed only by digits ("…:5555"). "abc:", "abc:55x" and "a:1:x" stay cabled.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Seriales,
    ::testing::Values(Serial{"", false, true}, Serial{std::string(65, 'a'), false, true},
                      Serial{std::string(64, 'a'), true, true}, Serial{"Ab09" + std::string(60, 'Z'), true, true},
                      Serial{"-x", false, true}, Serial{"a-x", true, true}, Serial{"R58?", false, true},
                      Serial{"R58 N", false, true}, Serial{"R58ñ", false, true}, Serial{"R58\x7f", false, true},
                      Serial{"!~", true, true}, Serial{"emulator-5554", true, false}, Serial{"emulator", true, true},
                      Serial{"emulator-", true, false}, Serial{"192.168.0.10:5555", true, false},
                      Serial{"adb-R58N-x._adb-tls-connect._tcp:5555", true, false}, Serial{"abc:", true, true},
                      Serial{"abc:55x", true, true}, Serial{"a:1:x", true, true}));

// ---- The agent's package -----------------------------------------------------

struct Paquetes {
  std::string salida;
  // Whether lista_al_agente must report the agent's package as listed.
  bool instalado;
};

class ListaDePaquetes : public ::testing::TestWithParam<Paquetes> {};

TEST_P(ListaDePaquetes, SoloElNombreExacto) {
  EXPECT_EQ(lista_al_agente(GetParam().salida), GetParam().instalado);
  EXPECT_EQ(lista_al_agente(con_crlf(GetParam().salida)), GetParam().instalado);
}

// A line counts only when, once trimmed, it is exactly "package:" plus the agent's package name. A
// longer or shorter name, or text before "package:", does not count. A match on any line is
// enough, and a missing final newline is allowed.
INSTANTIATE_TEST_SUITE_P(Tabla, ListaDePaquetes,
                         ::testing::Values(Paquetes{"", false}, Paquetes{"package:work.brenik.morvasta.x\n", false},
                                           Paquetes{"package:work.brenik.morvast\n", false},
                                           Paquetes{"package:work.brenik.morvasta.x\npackage:work.brenik.morvasta\n",
                                                    true},
                                           Paquetes{"  package:work.brenik.morvasta  ", true},
                                           Paquetes{"paquete package:work.brenik.morvasta\n", false}));

// ---- Device owner -------------------------------------------------------------

const std::string ENCABEZADO = "Current Device Policy Manager state:\n  Immutable state:\n    mHasFeature=true\n";

struct Volcado {
  std::string nombre;
  std::string volcado;
  // Passed as the reader's second argument: whether the package list showed the agent, which
  // decides Suelto against Limpio when no owner is found.
  bool instalado;
  // Compared through texto_de, so a failure prints the class and, for Ajeno, the other package.
  EstadoAgente estado;
};

class DuenoDelTelefono : public ::testing::TestWithParam<Volcado> {};

TEST_P(DuenoDelTelefono, SeLeeDeLaSeccion) {
  EXPECT_EQ(texto_de(leer_estado_del_agente(GetParam().volcado, GetParam().instalado)), texto_de(GetParam().estado));
  EXPECT_EQ(texto_de(leer_estado_del_agente(con_crlf(GetParam().volcado), GetParam().instalado)),
            texto_de(GetParam().estado));
}

// Only the exact "Device Owner:" header opens the section. "Device Owner Type:" and "Profile
// Owner" do not, and another owner header ends it. An admin= line is looked for up to the eighth
// line after the header: the eighth counts, the ninth does not. An admin with a blank package is
// skipped and the search goes on. With no owner found, the state is Suelto if the agent is
// installed and Limpio if not. Without the "Current Device Policy Manager state:" heading, even
// when empty, the state is Desconocido.
INSTANTIATE_TEST_SUITE_P(
    Tabla, DuenoDelTelefono,
    ::testing::Values(
        Volcado{"Ajeno",
                ENCABEZADO + "  Device Owner: \n    admin=ComponentInfo{com.example.mdm/com.example.mdm.Receiver}\n",
                false,
                {EstadoAgente::Ajeno, "com.example.mdm"}},
        Volcado{"Nuestro",
                ENCABEZADO + "  Device Owner: \n    admin=ComponentInfo{work.brenik.morvasta/"
                             "com.brenik.lock.DeviceAdminReceiver}\n    package=work.brenik.morvasta\n",
                true,
                {EstadoAgente::Nuestro, ""}},
        Volcado{"PerfilNoSeLee",
                ENCABEZADO + "  Profile Owner (User 10): \n    admin=ComponentInfo{com.example.mdm/com.example.R}\n",
                false,
                {EstadoAgente::Limpio, ""}},
        Volcado{"TipoDeDuenoNoEsCabeza",
                ENCABEZADO + "  Device Owner Type: 0\n    admin=ComponentInfo{com.example.mdm/com.example.R}\n",
                true,
                {EstadoAgente::Suelto, ""}},
        Volcado{"SeccionQueTerminaEnOtroDueno",
                ENCABEZADO + "  Device Owner:\n    name=\n  Profile Owner (User 10):\n"
                             "    admin=ComponentInfo{com.example.mdm/com.example.R}\n",
                false,
                {EstadoAgente::Limpio, ""}},
        Volcado{"MasDeOchoLineasDespues",
                ENCABEZADO + "  Device Owner:\n    a=1\n    a=2\n    a=3\n    a=4\n    a=5\n    a=6\n    a=7\n"
                             "    a=8\n    admin=ComponentInfo{com.example.mdm/com.example.R}\n",
                false,
                {EstadoAgente::Limpio, ""}},
        Volcado{"OctavaLinea",
                ENCABEZADO + "  Device Owner:\n    a=1\n    a=2\n    a=3\n    a=4\n    a=5\n    a=6\n    a=7\n"
                             "    admin=ComponentInfo{com.example.mdm/com.example.R}\n",
                false,
                {EstadoAgente::Ajeno, "com.example.mdm"}},
        Volcado{"AdminVacioSigueBuscando",
                ENCABEZADO + "  Device Owner:\n    admin=ComponentInfo{ /x}\n"
                             "    admin=ComponentInfo{com.example.mdm/com.example.R}\n",
                false,
                {EstadoAgente::Ajeno, "com.example.mdm"}},
        Volcado{"SinDuenoNiAgente",
                ENCABEZADO + "  Enabled Device Admins (User 0, provisioningState: 0):\n",
                false,
                {EstadoAgente::Limpio, ""}},
        Volcado{"SinDuenoConAgente", ENCABEZADO, true, {EstadoAgente::Suelto, ""}},
        // A stream cut before its first line says nothing about the owner.
        Volcado{"CortadoSinEncabezado", "", true, {EstadoAgente::Desconocido, ""}},
        Volcado{"SoloLaSeccionSinEncabezado",
                "  Device Owner: \n    admin=ComponentInfo{work.brenik.morvasta/x}\n",
                false,
                {EstadoAgente::Desconocido, ""}}),
    [](const auto& info) { return info.param.nombre; });

// A default-constructed state renders as Desconocido; only Ajeno adds its package, quoted, in
// parentheses.
TEST(EstadoAgente, TextoParaLaBitacora) {
  EXPECT_EQ(texto_de({EstadoAgente::Ajeno, "com.example.mdm"}), "Ajeno(\"com.example.mdm\")");
  EXPECT_EQ(texto_de({EstadoAgente::Nuestro, ""}), "Nuestro");
  EXPECT_EQ(texto_de({}), "Desconocido");
}

// ---- Installed version and battery ---------------------------------------------

struct Numero {
  std::string volcado;
  // nullopt means the reader must find no readable number; the struct serves both the versionCode
  // and the battery tables.
  std::optional<std::uint64_t> numero;
};

class VersionCode : public ::testing::TestWithParam<Numero> {};

TEST_P(VersionCode, PrimeraPalabraLegible) {
  EXPECT_EQ(leer_version_code(GetParam().volcado), GetParam().numero);
  EXPECT_EQ(leer_version_code(con_crlf(GetParam().volcado)), GetParam().numero);
}

// The first "versionCode=" that starts a word and is followed by digits that fit in 64 bits wins.
// Reading stops at the first non-digit ("42:3" gives 42), and a leading '+' is accepted.
// 18446744073709551615 fits; one more overflows, and the next occurrence (3) is used. An empty
// value, "-1" and "xversionCode=5" are not read.
INSTANTIATE_TEST_SUITE_P(Tabla, VersionCode,
                         ::testing::Values(Numero{"Packages:\n    versionCode=1204 minSdk=26 targetSdk=34\n", 1204},
                                           Numero{"    versionCode=abc minSdk=26\n    versionCode=7 minSdk=26\n", 7},
                                           Numero{"versionCode=42:3 x", 42}, Numero{"versionCode=+42", 42},
                                           Numero{"versionCode=18446744073709551615", 18446744073709551615ull},
                                           Numero{"versionCode=18446744073709551616 versionCode=3", 3},
                                           Numero{"versionCode= versionCode=-1 xversionCode=5", std::nullopt},
                                           Numero{"Unable to find package: work.brenik.morvasta\n", std::nullopt}));

class Bateria : public ::testing::TestWithParam<Numero> {};

TEST_P(Bateria, PrimeraLineaDeNivel) {
  std::optional<std::uint64_t> leido;
  // The reader's value is copied into an optional of the table's type, so both sides of EXPECT_EQ
  // match.
  if (auto n = leer_nivel_de_bateria(GetParam().volcado)) leido = *n;
  EXPECT_EQ(leido, GetParam().numero);
  // Cleared so that a CRLF read giving nothing cannot pass on the first read's value.
  leido.reset();
  if (auto n = leer_nivel_de_bateria(con_crlf(GetParam().volcado))) leido = *n;
  EXPECT_EQ(leido, GetParam().numero);
}

// Only the first line whose key, after leading spaces, is exactly "level" counts, and a '+' sign
// is allowed. 0 to 255 are accepted and 300 is not. Unlike versionCode, an unreadable first level
// ("x" or empty) is not skipped for a later one. "batterylevel" is a different key, and no level
// line gives nothing.
INSTANTIATE_TEST_SUITE_P(Tabla, Bateria,
                         ::testing::Values(Numero{"Current Battery Service state:\n  level: 85\n  scale: 100\n", 85},
                                           Numero{"  level: 300\n", std::nullopt}, Numero{"  level: 255\n", 255},
                                           Numero{"level:+7", 7}, Numero{"level:0", 0},
                                           Numero{"  level: x\n  level: 50\n", std::nullopt},
                                           Numero{"level:\n level: 40", std::nullopt},
                                           Numero{"  batterylevel: 40\n  level: 41\n", 41},
                                           Numero{"  scale: 100\n", std::nullopt}));

}  // namespace

}  // namespace lectores_test
