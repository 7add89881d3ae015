// Descriptions of failed runs, the lost-cable test and the "Success" rule.
#include <gtest/gtest.h>

#include "adb.hpp"

namespace errores_adb_test {

namespace {

// Wraps a SalidaAdb of stdout, stderr and exit code in the ErrorAdbCodigo alternative of ErrorAdb.
// The code is kept exactly as given, so -1 and 255 reach the description unchanged.
ErrorAdb codigo(std::string out, std::string err, std::int32_t c) { return ErrorAdbCodigo{{out, err, c}}; }

// One table row: a failed run and the exact line describir_error_adb must return for it.
struct Descripcion {
  ErrorAdb error;
  std::string texto;
};

class Describir : public ::testing::TestWithParam<Descripcion> {};

TEST_P(Describir, UnaLinea) { EXPECT_EQ(describir_error_adb(GetParam().error), GetParam().texto); }

INSTANTIATE_TEST_SUITE_P(Tabla, Describir,
                         ::testing::Values(Descripcion{ErrorAdbEjecucion{"adb: No such file or directory"},
                                                       "no se pudo ejecutar adb: adb: No such file or directory"},
                                           Descripcion{ErrorAdbTiempo{12}, "adb no respondio en 12 segundos"},
                                           Descripcion{ErrorAdbTiempo{300}, "adb no respondio en 300 segundos"},
                                           Descripcion{codigo("", "", 1), "adb termino con codigo 1 y sin decir nada"},
                                           Descripcion{codigo("", "", -1),
                                                       "adb termino con codigo -1 y sin decir nada"},
                                           Descripcion{codigo(" \r\n", "\t\u00A0\u3000", 255),
                                                       "adb termino con codigo 255 y sin decir nada"},
                                           Descripcion{codigo("", "error: device 'R58N123ABC' not found\n", 1),
                                                       "error: device 'R58N123ABC' not found"},
                                           Descripcion{codigo("Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\r\n", "", 1),
                                                       "Failure [INSTALL_FAILED_VERSION_DOWNGRADE]"},
                                           Descripcion{codigo("  uno\n", "dos\n", 1), "uno\n dos"}));

// One row: a description text and whether es_conexion_perdida must call it a lost connection.
struct Perdida {
  std::string texto;
  bool perdida;
};

class ConexionPerdida : public ::testing::TestWithParam<Perdida> {};

// Streaming the text makes a failure name the row that broke.
TEST_P(ConexionPerdida, PorSusMarcas) {
  EXPECT_EQ(es_conexion_perdida(GetParam().texto), GetParam().perdida) << GetParam().texto;
}

// Matching ignores ASCII case and finds a marker anywhere in the text. "Session closed" and "the
// stream was closed" count through "closed", and "device unauthorized" counts through "error:
// device". The time-out description counts through "adb no respondio". A failed start, a silent
// non-zero exit, an install refusal and the empty string match no marker.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConexionPerdida,
    ::testing::Values(Perdida{"error: device 'R58N123ABC' not found", true}, Perdida{"error: device offline", true},
                      Perdida{"ERROR: DEVICE OFFLINE", true}, Perdida{"adb: no devices/emulators found", true},
                      Perdida{"error: device still connecting", true}, Perdida{"error: closed", true},
                      Perdida{"Error: Closed", true}, Perdida{"read failed: Connection reset by peer", true},
                      Perdida{"error: protocol fault (couldn't read status): Success", true},
                      Perdida{"write failed: Broken pipe", true},
                      Perdida{"error: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set", true},
                      Perdida{"adb no respondio en 12 segundos", true}, Perdida{"Session closed", true},
                      Perdida{"the stream was closed", true}, Perdida{"CLOSED", true},
                      Perdida{"no se pudo ejecutar adb: adb: No such file or directory", false},
                      Perdida{"adb termino con codigo 1 y sin decir nada", false},
                      Perdida{"Failure [INSTALL_FAILED_VERSION_DOWNGRADE]", false},
                      Perdida{"java.lang.IllegalStateException: Not allowed to set the device owner because there are "
                              "already some accounts on the device",
                              false},
                      Perdida{"", false}));

// One row: a test name, a run result and whether dice_success must accept it.
struct Exito {
  std::string nombre;
  ResultadoAdb resultado;
  bool success;
};

class ReglaSuccess : public ::testing::TestWithParam<Exito> {};

TEST_P(ReglaSuccess, SoloConCodigoCeroYLaPalabra) { EXPECT_EQ(dice_success(GetParam().resultado), GetParam().success); }

// "Success" may come from either stream, but only with that capitalization. "Succ" and "ess" join
// as "Succ ess", so a word split across the streams is not found. A non-zero exit is an unexpected
// value and fails even when it says "Success". The lambda names each test after `nombre`, so every
// name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReglaSuccess,
    ::testing::Values(
        Exito{"Instalado", SalidaAdb{"Performing Streamed Install\nSuccess\n", "", 0}, true},
        Exito{"EnErrores", SalidaAdb{"", "Success\n", 0}, true},
        Exito{"DuenoPuesto", SalidaAdb{"Success: Device owner set to package work.brenik.morvasta\n", "", 0}, true},
        Exito{"Minusculas", SalidaAdb{"success\n", "", 0}, false},
        Exito{"Rechazado", SalidaAdb{"Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n", "", 0}, false},
        Exito{"PartidoEntreFlujos", SalidaAdb{"Succ", "ess", 0}, false},
        Exito{"CodigoNoCeroAunqueLoDiga", std::unexpected(ErrorAdb{ErrorAdbCodigo{{"Success\n", "", 1}}}), false},
        Exito{"TiempoAgotado", std::unexpected(ErrorAdb{ErrorAdbTiempo{300}}), false}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace errores_adb_test
