// What a bridge failure means to the operator.
#include <gtest/gtest.h>

#include "adb.hpp"

namespace estado_adb_test {

namespace {

// Same shorthand for a non-zero exit carrying the given stdout, stderr and code.
ErrorAdb codigo(std::string out, std::string err, std::int32_t c) { return ErrorAdbCodigo{{out, err, c}}; }

// One row: a failed run, the cause diagnosticar_adb must pick, and the trimmed detail it must
// carry.
struct Diagnostico {
  std::string nombre;
  ErrorAdb error;
  std::string causa;
  std::string detalle;
};

class Diagnosticar : public ::testing::TestWithParam<Diagnostico> {};

// Every diagnosis of a failure must be not ok, have no version, and carry some title for the
// operator.
TEST_P(Diagnosticar, CausaYDetalle) {
  EstadoAdb e = diagnosticar_adb(GetParam().error);
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(e.causa, GetParam().causa);
  EXPECT_EQ(e.detalle, GetParam().detalle);
  EXPECT_EQ(e.version, "");
  EXPECT_FALSE(e.titulo.empty());
}

// A port conflict is looked for in the description before the kind of error is considered. The two
// bind and protocol-fault exits therefore become "puerto-tomado", while "error: closed" stays
// "no-responde". The leading spaces and trailing newline of the bind message are trimmed out of
// the detail.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Diagnosticar,
    ::testing::Values(
        Diagnostico{"SinPrograma", ErrorAdbEjecucion{"adb: No such file or directory"}, "sin-programa",
                    "no se pudo ejecutar adb: adb: No such file or directory"},
        Diagnostico{"Colgado", ErrorAdbTiempo{12}, "colgado", "adb no respondio en 12 segundos"},
        Diagnostico{"NoResponde", codigo("", "error: closed\n", 1), "no-responde", "error: closed"},
        Diagnostico{"NoRespondeMudo", codigo("", "", 1), "no-responde", "adb termino con codigo 1 y sin decir nada"},
        Diagnostico{"PuertoTomadoAlArrancar",
                    codigo("", "  error: could not install *smartsocket* listener: cannot bind to 127.0.0.1:5037\n", 1),
                    "puerto-tomado", "error: could not install *smartsocket* listener: cannot bind to 127.0.0.1:5037"},
        Diagnostico{"FallaDeProtocolo", codigo("", "error: protocol fault (couldn't read status): Success", 1),
                    "puerto-tomado", "error: protocol fault (couldn't read status): Success"}),
    [](const auto& info) { return info.param.nombre; });

// Each phrase is set inside other text, with a newline, "adb: " before it and a pid after it, to
// show it is found anywhere and in any case. The detail is the whole text with only its outer "\n
// " and "\n" trimmed.
class FrasesDePuertoTomado : public ::testing::TestWithParam<std::string> {};

TEST_P(FrasesDePuertoTomado, SeEncuentranSinImportarMayusculas) {
  std::string texto = "\n adb: " + GetParam() + " (pid 16154)\n";
  auto e = detectar_puerto_tomado(texto);
  ASSERT_TRUE(e) << texto;
  EXPECT_EQ(e->causa, "puerto-tomado");
  EXPECT_EQ(e->detalle, "adb: " + GetParam() + " (pid 16154)");
  EXPECT_EQ(e->titulo, "Otro programa está usando el cable");
}

INSTANTIATE_TEST_SUITE_P(Tabla, FrasesDePuertoTomado,
                         ::testing::Values("adb server version (40) doesn't match this client (41); killing...",
                                           "Cannot bind 'tcp:5037'", "ADDRESS ALREADY IN USE",
                                           "* failed to start daemon", "could not read ok from ADB Server",
                                           "error: cannot connect to daemon", "Protocol Fault"));

TEST(DetectarPuertoTomado, NadaSinLasFrases) {
  EXPECT_FALSE(detectar_puerto_tomado(""));
  EXPECT_FALSE(detectar_puerto_tomado("Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\n"));
  EXPECT_FALSE(detectar_puerto_tomado("cannot connect to 10.0.0.1"));
}

// The record keeps the key order ok, causa, titulo, texto, queHacer, detalle, version. The message
// is texto, a blank line, then queHacer.
TEST(EstadoAdb, ElRegistroSigueSuOrdenYElMensajeJuntaTextoYQueHacer) {
  EstadoAdb e = diagnosticar_adb(ErrorAdbEjecucion{"adb: No such file or directory"});
  EXPECT_EQ(volcar(registro_de(e)),
            "{\"ok\":false,\"causa\":\"sin-programa\",\"titulo\":\"Falta el programa que habla con los teléfonos\","
            "\"texto\":\"Morvasta trae adentro la herramienta que se comunica con los teléfonos por cable, y en "
            "esta computadora no está.\",\"queHacer\":\"Volvé a instalar Morvasta. Si el antivirus mostró un aviso "
            "cuando la instalaste, hay que permitirla y reinstalar.\",\"detalle\":\"no se pudo ejecutar adb: adb: "
            "No such file or directory\",\"version\":\"\"}");
  EXPECT_EQ(mensaje_de(e),
            "Morvasta trae adentro la herramienta que se comunica con los teléfonos por cable, y en esta "
            "computadora no está.\n\nVolvé a instalar Morvasta. Si el antivirus mostró un aviso cuando la "
            "instalaste, hay que permitirla y reinstalar.");
  // The braces follow EstadoAdb's field order: ok, causa, titulo, texto, que_hacer, detalle,
  // version. An ok state with empty texts gives an empty message.
  EXPECT_EQ(mensaje_de(EstadoAdb{true, "listo", "", "", "", "", "1.0.41"}), "");
}

}  // namespace

}  // namespace estado_adb_test
