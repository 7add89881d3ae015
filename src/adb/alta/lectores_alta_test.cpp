// The readers around an enrolment: the agent's result code and refusal
// reason, the assistant's five answers, the battery whitelist, and the
// records the commands answer.
#include <gtest/gtest.h>

#include <climits>

#include "adb.hpp"

namespace lectores_alta_test {

namespace {

// The intent line the tool prints first, prepended to several rows so that the code must be taken
// from the completion line after it.
const std::string INTENTO =
    "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 "
    "cmp=work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver (has extras) }\n";

// One table row: the test's name, what the tool printed, and the code expected, or nullopt when
// none can be read.
struct Codigo {
  std::string nombre;
  std::string texto;
  std::optional<std::int32_t> codigo;
};

class ResultadoDeDifusion : public ::testing::TestWithParam<Codigo> {};

// Each row compares the whole optional, so an unexpected code and a missing code both fail.
TEST_P(ResultadoDeDifusion, SeLee) { EXPECT_EQ(leer_resultado_broadcast(GetParam().texto), GetParam().codigo); }

// The rows fix the range and the form: "2147483647" reads as INT_MAX and one more, 2147483648,
// gives nullopt instead of wrapping. Only a single leading minus is taken as a sign, so "+3" and
// "--1" give nullopt. Digits stop at the first non-digit, so "12abc" gives 12. With no completion
// line, another line's "result=" still counts, as in "OtraLineaConResult".
INSTANTIATE_TEST_SUITE_P(
    Tabla, ResultadoDeDifusion,
    ::testing::Values(Codigo{"Registrado", INTENTO + "Broadcast completed: result=2\n", 2},
                      Codigo{"ConDatos", INTENTO + "Broadcast completed: result=4, data=\"rechazado:BOLETO_VENCIDO\"\n",
                             4},
                      Codigo{"Negativo", INTENTO + "Broadcast completed: result=-1\n", -1},
                      Codigo{"Maximo", "Broadcast completed: result=2147483647", INT_MAX},
                      Codigo{"Minimo", "Broadcast completed: result=-2147483648", INT_MIN},
                      Codigo{"Desborda", "Broadcast completed: result=2147483648", std::nullopt},
                      Codigo{"DesbordaMucho", "Broadcast completed: result=99999999999999999999", std::nullopt},
                      Codigo{"SoloResultIgual", INTENTO + "Broadcast completed: result=\n", std::nullopt},
                      Codigo{"ConMas", "Broadcast completed: result=+3", std::nullopt},
                      Codigo{"DosGuiones", "Broadcast completed: result=--1", std::nullopt},
                      Codigo{"LasCifrasQueSiguen", "Broadcast completed: result=12abc", 12},
                      Codigo{"SinLinea", INTENTO, std::nullopt}, Codigo{"Vacio", "", std::nullopt},
                      Codigo{"OtraLineaConResult", "am: result=7 (no completion line)", 7},
                      // The fallback looks at the first "result=" only: here the same one.
                      Codigo{"ElPrimeroDecide", "Broadcast completed: result=x, extras result=5", std::nullopt}),
    [](const auto& info) { return info.param.nombre; });

// One row: the text and the refusal reason expected from it, or nullopt.
struct Motivo {
  std::string nombre;
  std::string texto;
  std::optional<std::string> motivo;
};

class MotivoDeRechazo : public ::testing::TestWithParam<Motivo> {};

// The whole optional is compared, so a reason read where none is expected also fails.
TEST_P(MotivoDeRechazo, SeLee) { EXPECT_EQ(leer_motivo_de_rechazo(GetParam().texto), GetParam().motivo); }

// Sixty-four characters is the longest reason the table accepts: one more character, as in
// "SesentaYCinco", gives nullopt.
const std::string SESENTA_Y_CUATRO(64, 'A');

// A reason is the text after "rechazado:" inside a quoted data value that is also closed. It must
// be letters, digits or underscores and at least one character long. A space, a hyphen, a missing
// opening or closing quote, or an empty reason all give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MotivoDeRechazo,
    ::testing::Values(Motivo{"Vencido", "result=4, data=\"rechazado:BOLETO_VENCIDO\"", "BOLETO_VENCIDO"},
                      Motivo{"LetrasCifrasYGuionBajo", "data=\"rechazado:x_1Z\"", "x_1Z"},
                      Motivo{"SoloElPrefijo", "result=4, data=\"rechazado:\"", std::nullopt},
                      Motivo{"ConEspacio", "data=\"rechazado:BOLETO VENCIDO\"", std::nullopt},
                      Motivo{"ConGuion", "data=\"rechazado:BOLETO-VENCIDO\"", std::nullopt},
                      Motivo{"SesentaYCuatro", "data=\"rechazado:" + SESENTA_Y_CUATRO + "\"", SESENTA_Y_CUATRO},
                      Motivo{"SesentaYCinco", "data=\"rechazado:" + SESENTA_Y_CUATRO + "B\"", std::nullopt},
                      Motivo{"OtrosDatos", "data=\"listo\"", std::nullopt},
                      Motivo{"SinComillas", "data=rechazado:BOLETO_VENCIDO", std::nullopt},
                      Motivo{"SinCierre", "data=\"rechazado:BOLETO_VENCIDO", std::nullopt},
                      Motivo{"Nada", "", std::nullopt}),
    [](const auto& info) { return info.param.nombre; });

// "motivo" is written only when the query carries one: with nullopt the key is left out, not
// written as null.
TEST(ConsultaAlta, ElMotivoSoloCuandoLoHay) {
  EXPECT_EQ(volcar(registro_de(ConsultaAlta{"sin-registro", "BOLETO_VENCIDO"})),
            R"({"estado":"sin-registro","motivo":"BOLETO_VENCIDO"})");
  EXPECT_EQ(volcar(registro_de(ConsultaAlta{"sin-agente", std::nullopt})), R"({"estado":"sin-agente"})");
}

// Each outcome maps to its hyphenated text, e.g. ya_registrado to "ya-registrado".
TEST(ResultadoEntrega, Textos) {
  EXPECT_EQ(texto_de_entrega(ResultadoEntrega::entregado), "entregado");
  EXPECT_EQ(texto_de_entrega(ResultadoEntrega::ya_registrado), "ya-registrado");
  EXPECT_EQ(texto_de_entrega(ResultadoEntrega::boleto_invalido), "boleto-invalido");
  EXPECT_EQ(texto_de_entrega(ResultadoEntrega::sin_respuesta), "sin-respuesta");
}

// ---- The assistant's five answers ----------------------------------------------

struct Lote {
  std::string nombre;
  std::string salida;
  // Nullopt when the output cannot be split into the five answers.
  std::optional<EstadoAsistente> estado;
  std::string linea;  // after "asistente.sonda serial=S "
};

class LoteDelAsistente : public ::testing::TestWithParam<Lote> {};

// The assert makes the two cases agree first: whether pieces were read must match whether a state
// is expected. Only then are the state and the probe line compared.
TEST_P(LoteDelAsistente, SeLee) {
  auto piezas = piezas_del_lote(GetParam().salida);
  ASSERT_EQ(piezas.has_value(), GetParam().estado.has_value());
  // Rows that expect no state end here, once the assert has shown that no pieces were read.
  if (!piezas) return;
  EXPECT_EQ(estado_del_lote(*piezas), *GetParam().estado);
  EXPECT_EQ(linea_de_sonda("S", *piezas), "asistente.sonda serial=S " + GetParam().linea);
}

// Builds the state that the five answers alone decide: visibility, the "device" state and
// authorisation are the same for every row, so only the answers vary.
EstadoAsistente hallado(std::optional<bool> setup, std::optional<bool> mtp, std::optional<bool> instalar,
                        std::optional<bool> depuracion, std::optional<std::uint32_t> cuentas) {
  return {true, "device", true, setup, mtp, instalar, depuracion, cuentas};
}

// Answers are split on "@@" and trimmed, CRLF included. Fewer than five gives nullopt, and pieces
// after the fifth are ignored. Setup is true only for "1". Files mode is true when the text has
// "mtp". The next two answers are read only from "1" or "0", anything else giving nullopt.
// Accounts read as unsigned 32-bit: "+2" gives 2, while 4294967296 and "-1" give nullopt. The
// probe line keeps the raw text and quotes text with spaces. An empty setup prints as "setup=",
// but an empty install or input answer prints as "?".
INSTANTIATE_TEST_SUITE_P(
    Tabla, LoteDelAsistente,
    ::testing::Values(
        Lote{"Completo", "1\n@@\nmtp,adb\n@@\n1\n@@\n0\n@@\n2\n", hallado(true, true, true, false, 2),
             "setup=1 mtp=true adbinstall=1 adbinput=0 cuentas=2"},
        Lote{"VaciosYCero", "\n@@\n\n@@\n\n@@\n\n@@\n0\n", hallado(false, false, std::nullopt, std::nullopt, 0),
             "setup= mtp=false adbinstall=? adbinput=? cuentas=0"},
        // A freshly reset phone: no account, so grep counts 0.
        Lote{"TelefonoRecienRestablecido", "0\n@@\nmtp,adb\n@@\n\n@@\n\n@@\n0\n",
             hallado(false, true, std::nullopt, std::nullopt, 0), "setup=0 mtp=true adbinstall=? adbinput=? cuentas=0"},
        Lote{"SetupNull", "null\n@@\nadb\n@@\n0\n@@\n1\n@@\n1\n", hallado(false, false, false, true, 1),
             "setup=null mtp=false adbinstall=0 adbinput=1 cuentas=1"},
        Lote{"CuentasConMas", "1@@mtp@@1@@1@@+2", hallado(true, true, true, true, 2),
             "setup=1 mtp=true adbinstall=1 adbinput=1 cuentas=+2"},
        Lote{"CuentasMaximas", "1@@mtp@@1@@1@@4294967295", hallado(true, true, true, true, 4294967295u),
             "setup=1 mtp=true adbinstall=1 adbinput=1 cuentas=4294967295"},
        Lote{"CuentasQueDesbordan", "1@@mtp@@1@@1@@4294967296", hallado(true, true, true, true, std::nullopt),
             "setup=1 mtp=true adbinstall=1 adbinput=1 cuentas=4294967296"},
        Lote{"CuentasNegativas", "1@@mtp@@1@@1@@-1", hallado(true, true, true, true, std::nullopt),
             "setup=1 mtp=true adbinstall=1 adbinput=1 cuentas=-1"},
        Lote{"Basura", "sh: settings: not found\n@@\n\n@@\ntrue\n@@\nyes\n@@\ngrep: not found\n",
             hallado(false, false, std::nullopt, std::nullopt, std::nullopt),
             // The phone's words stay one field each in the journal.
             "setup=\"sh: settings: not found\" mtp=false adbinstall=true adbinput=yes cuentas=\"grep: not found\""},
        Lote{"FinesDeLineaDeWindows", "1\r\n@@\r\nmtp,adb\r\n@@\r\n1\r\n@@\r\n1\r\n@@\r\n3\r\n",
             hallado(true, true, true, true, 3), "setup=1 mtp=true adbinstall=1 adbinput=1 cuentas=3"},
        Lote{"PiezasDeMas", "1@@mtp@@1@@1@@3@@4@@", hallado(true, true, true, true, 3),
             "setup=1 mtp=true adbinstall=1 adbinput=1 cuentas=3"},
        Lote{"CuatroPiezas", "1\n@@\nmtp,adb\n@@\n1\n@@\n0\n", std::nullopt, ""},
        Lote{"NadaImpreso", "", std::nullopt, ""}),
    [](const auto& info) { return info.param.nombre; });

// Keys come out in a fixed order, and each unset optional is written as JSON null, never left out.
TEST(EstadoAsistente, ClavesEnOrdenYNulos) {
  EXPECT_EQ(volcar(registro_de(EstadoAsistente{})),
            R"({"visible":false,"estado":"","autorizado":false,"setupTerminado":null,"modoArchivos":null,)"
            R"("instalarViaUsb":null,"depuracionSeguridad":null,"cuentas":null})");
  EXPECT_EQ(volcar(registro_de(EstadoAsistente{true, "device", true, true, false, std::nullopt, true, 0})),
            R"({"visible":true,"estado":"device","autorizado":true,"setupTerminado":true,"modoArchivos":false,)"
            R"("instalarViaUsb":null,"depuracionSeguridad":true,"cuentas":0})");
  EXPECT_EQ(volcar(registro_de(RevisionPrevia{true, 14})), R"({"oemDesbloqueado":true,"bateria":14})");
  // A default pre-check has no battery reading, so "bateria" is null while the unlock flag is
  // false.
  EXPECT_EQ(volcar(registro_de(RevisionPrevia{})), R"({"oemDesbloqueado":false,"bateria":null})");
}

// ---- The battery whitelist -------------------------------------------------------

struct Lista {
  std::string nombre;
  std::string listado;
  // Whether the list should count the agent's package as exempt by the user.
  bool exento;
};

class ListaDeExentos : public ::testing::TestWithParam<Lista> {};

// Per the table, only a line whose first field is exactly "user" and whose second is exactly the
// agent's package counts. Surrounding spaces and CR are trimmed and the uid may be missing.
// "system" lines, a longer package name, a space before the comma or a bare "Added:" message do
// not count.
TEST_P(ListaDeExentos, SoloUnaLineaDeUsuario) { EXPECT_EQ(exento_en_la_lista(GetParam().listado), GetParam().exento); }

INSTANTIATE_TEST_SUITE_P(
    Tabla, ListaDeExentos,
    ::testing::Values(
        Lista{"Usuario",
              "system-excidle,com.android.providers.downloads,10045\nsystem,com.google.android.gms,10150\n"
              "user,work.brenik.morvasta,10234\n",
              true},
        Lista{"DelSistema", "system-excidle,work.brenik.morvasta,10234\nsystem,work.brenik.morvasta,10234\n", false},
        Lista{"OtroPaquete", "user,work.brenik.morvasta.extra,10300\nuser,com.example,10301\n", false},
        Lista{"ConEspaciosYRetornos", "  user,work.brenik.morvasta,10234 \r\n", true},
        Lista{"SinUid", "user,work.brenik.morvasta", true},
        Lista{"EspacioAntesDeLaComa", "user ,work.brenik.morvasta,10234", false},
        Lista{"SoloElAviso", "Added: work.brenik.morvasta\n", false}, Lista{"Vacia", "", false}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace lectores_alta_test
