// The assistant's poll, the pre-checks and the battery exemption through
// the real client against the simulated phones.
#include "prueba_telefonos.hpp"

namespace asistente_test {

namespace {

using prueba::ConAgente;
using simulador::Simulador;
using simulador::Telefono;
using simulador::TipoFalla;

bool contiene(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

// Counts overlapping matches, since each search resumes one character past the last hit: "aaa"
// holds "aa" twice.
std::size_t contar(const std::string& texto, std::string_view parte) {
  std::size_t n = 0;
  for (auto p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// The default state: what estado_asistente gives while an enrolment runs or when the serial is not
// in the device list.
const EstadoAsistente NADA_SABIDO{};
// The service string that the simulated phone records for the batch: the shell prefix followed by
// the same five commands as the code under test, character for character.
const std::string LOTE =
    "shell,v2,raw:settings get secure user_setup_complete; echo @@; getprop sys.usb.state; echo @@; getprop "
    "persist.security.adbinstall; echo @@; getprop persist.security.adbinput; echo @@; dumpsys account 2>/dev/null "
    "| grep -c 'Account {'";

// Each case has a serial of its own: the findings already written for a
// serial are remembered for the whole process.
struct Sonda {
  std::string serial;
  // Sets up the simulated phone before it is added.
  std::function<void(Telefono&)> preparar;
  std::function<void(Simulador&)> fallas;
  EstadoAsistente estado;
  std::string linea;  // "" when nothing is written
};

class EstadoDelAsistente : public ConAgente, public ::testing::WithParamInterface<Sonda> {};

// Written lines carry a two-space prefix, so the expected line is matched at the very end of the
// log.
TEST_P(EstadoDelAsistente, LoQueSabeDelTelefono) {
  const auto& caso = GetParam();
  agregar(caso.preparar, caso.serial);
  caso.fallas(sim);
  EXPECT_EQ(estado_asistente(ca, caso.serial), caso.estado);
  if (caso.linea.empty()) EXPECT_EQ(bitacora(), "");
  else EXPECT_TRUE(bitacora().ends_with("  " + caso.linea + "\n")) << bitacora();
}

void nada(Telefono&) {}
void sin_fallas(Simulador&) {}
// The state of a phone that is listed but gave no usable batch answer: only visibility, the listed
// state and authorization are set.
EstadoAsistente visto(std::string estado, bool autorizado) { return {true, std::move(estado), autorizado}; }

INSTANTIATE_TEST_SUITE_P(
    Tabla, EstadoDelAsistente,
    ::testing::Values(
        // No account: grep counts 0 and exits 1, and the answer is still read.
        Sonda{"SINCUENTAS",
              nada,
              sin_fallas,
              {true, "device", true, true, true, std::nullopt, std::nullopt, 0},
              "asistente.sonda serial=SINCUENTAS setup=1 mtp=true adbinstall=? adbinput=? cuentas=0"},
        Sonda{"XIAOMI",
              [](Telefono& t) {
                // Comma operators chain the assignments; "adb" holds no "mtp", so the row expects
                // mtp=false, and a false setup prints 0.
                t.cuentas = 2, t.setup_terminado = false, t.modo_usb = "adb";
                t.instalar_via_usb = "1", t.depuracion_seguridad = "0";
              },
              sin_fallas,
              {true, "device", true, false, false, true, false, 2},
              "asistente.sonda serial=XIAOMI setup=0 mtp=false adbinstall=1 adbinput=0 cuentas=2"},
        Sonda{"SINPERMISO", [](Telefono& t) { t.estado = "unauthorized"; }, sin_fallas, visto("unauthorized", false),
              ""},
        Sonda{"OFFLINE", [](Telefono& t) { t.estado = "offline"; }, sin_fallas, visto("offline", false), ""},
        Sonda{"AUSENTE", [](Telefono& t) { t.estado = "ausente"; }, sin_fallas, NADA_SABIDO, ""},
        Sonda{"NOCONTESTA", nada,
              [](Simulador& s) {
                // The echo check fails, so authorization stays false and the batch is never sent.
                s.programar_falla({"", "echo", TipoFalla::salida, "", "error: closed\n", 1, 1});
              },
              visto("device", false), ""},
        Sonda{"LOTEFALLIDO", nada,
              [](Simulador& s) {
                // The batch fails with no usable output: the phone counts as authorized, but
                // nothing past the list state is known and nothing is written.
                s.programar_falla({"", "settings get secure", TipoFalla::salida, "", "boom\n", 1, 1});
              },
              visto("device", true), ""},
        Sonda{"LOTECORTADO", nada,
              [](Simulador& s) {
                // The output stops after two pieces, "1" and "mtp", fewer than five, so the batch
                // is discarded and nothing is written.
                s.programar_falla({"", "settings get secure", TipoFalla::corte, "1\n@@\nmtp", "", 0, 1});
              },
              visto("device", true), ""},
        // The bridge itself fails: nothing is known.
        Sonda{"SINLISTA", nada,
              [](Simulador& s) {
                s.programar_falla({"", "host:devices", TipoFalla::salida, "", "boom", 0, 1});
              },
              NADA_SABIDO, ""}),
    [](const auto& info) { return info.param.serial; });

// Besides the device list, the phone sees exactly the echo check and the batch.
TEST_F(ConAgente, LaSondaPideSoloLoNecesario) {
  agregar();
  estado_asistente(ca, prueba::S);
  EXPECT_EQ(servicios_de(prueba::S), (std::vector<std::string>{"shell,v2,raw:echo ok", LOTE}));
  EXPECT_EQ(servicios_del_servidor(), std::vector<std::string>{"host:devices"});
}

TEST_F(ConAgente, LaMismaSondaNoSeAnotaDosVeces) {
  const std::string serial = "REPETIDA";
  agregar(nada, serial);
  // Turns the journal on, so repeated lines are checked in both the cable log and the journal.
  DIARIO_ACTIVO = true;
  for (int i = 0; i < 3; ++i) estado_asistente(ca, serial);
  EXPECT_EQ(contar(bitacora(), "asistente.sonda"), 1u) << bitacora();
  EXPECT_EQ(contar(diario(), R"("evento":"asistente.sonda")"), 1u) << diario();

  // The changed account count makes a new line; the probe repeated right after adds none, which
  // leaves two.
  sim.cambiar(serial, [](Telefono& t) { t.cuentas = 1; });
  EXPECT_EQ(estado_asistente(ca, serial).cuentas, 1u);
  estado_asistente(ca, serial);
  EXPECT_EQ(contar(bitacora(), "asistente.sonda"), 2u) << bitacora();
  EXPECT_TRUE(bitacora().ends_with(" cuentas=1\n")) << bitacora();

  // Unplugged and back with the same findings: nothing new.
  sim.quitar(serial);
  EXPECT_EQ(estado_asistente(ca, serial), NADA_SABIDO);
  agregar([](Telefono& t) { t.cuentas = 1; }, serial);
  estado_asistente(ca, serial);
  EXPECT_EQ(contar(bitacora(), "asistente.sonda"), 2u) << bitacora();
}

TEST_F(ConAgente, DuranteUnAltaNoSePreguntaNada) {
  agregar();
  // The flag is checked before any request, so the simulator records nothing.
  ALTA_EN_CURSO = true;
  EXPECT_EQ(estado_asistente(ca, prueba::S), NADA_SABIDO);
  EXPECT_TRUE(sim.transcripcion().empty());
  EXPECT_EQ(bitacora(), "");
}

// ---- Pre-checks --------------------------------------------------------------------

struct Revision {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::string serial;
  RevisionPrevia revision;
  std::size_t pedidos;  // phone-side commands run
};

class RevisarAntesDelAlta : public ConAgente, public ::testing::WithParamInterface<Revision> {};

// Pre-checks never write to the cable log, whatever the phone answers.
TEST_P(RevisarAntesDelAlta, DesbloqueoYBateria) {
  agregar(GetParam().preparar);
  EXPECT_EQ(revisar_antes_del_alta(ca, GetParam().serial), GetParam().revision);
  EXPECT_EQ(servicios_de(prueba::S).size(), GetParam().pedidos);
  EXPECT_EQ(bitacora(), "");
}

// An absent phone and a serial like "-H", which the tool could read as an option, both end with no
// phone-side command and an unknown battery.
INSTANTIATE_TEST_SUITE_P(
    Tabla, RevisarAntesDelAlta,
    ::testing::Values(Revision{"Listo", nada, prueba::S, {false, 85}, 2},
                      Revision{"DesbloqueadoYPocaBateria",
                               [](Telefono& t) { t.oem_desbloqueado = true, t.bateria = 14; },
                               prueba::S,
                               {true, 14},
                               2},
                      Revision{
                          "Ausente", [](Telefono& t) { t.estado = "ausente"; }, prueba::S, {false, std::nullopt}, 0},
                      Revision{"SerialComoOpcion", nada, "-H", {false, std::nullopt}, 0}),
    [](const auto& info) { return info.param.nombre; });

// ---- Battery exemption ---------------------------------------------------------------

TEST_F(ConAgente, LaExencionQuedaEnLaListaDeUsuario) {
  agregar([](Telefono& t) { t.version_agente = 140; });
  // The exemption adds the package to the idle whitelist and then reads the whitelist back.
  EXPECT_TRUE(eximir_de_ahorro(ca, prueba::S));
  EXPECT_EQ(servicios_de(prueba::S),
            (std::vector<std::string>{"shell,v2,raw:dumpsys deviceidle whitelist +work.brenik.morvasta",
                                      "shell,v2,raw:dumpsys deviceidle whitelist"}));
  EXPECT_EQ(sim.telefono(prueba::S)->exentos, std::vector<std::string>{"work.brenik.morvasta"});
}

// With no agent set on the phone, the exemption reports false.
TEST_F(ConAgente, SinElAgenteNoHayExencion) {
  agregar();
  EXPECT_FALSE(eximir_de_ahorro(ca, prueba::S));
}

TEST_F(ConAgente, ReintentarLaExencion) {
  agregar([](Telefono& t) { t.version_agente = 140; });
  EXPECT_EQ(reintentar_exencion_de_ahorro(ca, prueba::S), true);
  EXPECT_TRUE(bitacora().ends_with("  ahorro_energia.reintento exento=true\n")) << bitacora();
}

// Absent and unauthorized phones get the same message, and neither reaches the phone or writes an
// ahorro_energia line.
TEST_F(ConAgente, ReintentarSinElTelefonoNoPideNada) {
  const std::string NO_CONECTADO = "El teléfono ya no está conectado. Volvé a enchufar el cable y probá de nuevo.";
  agregar([](Telefono& t) { t.version_agente = 140, t.estado = "ausente"; });
  EXPECT_EQ(reintentar_exencion_de_ahorro(ca, prueba::S), fallo(NO_CONECTADO));
  sim.cambiar(prueba::S, [](Telefono& t) { t.estado = "unauthorized"; });
  EXPECT_EQ(reintentar_exencion_de_ahorro(ca, prueba::S), fallo(NO_CONECTADO));
  EXPECT_TRUE(servicios_de(prueba::S).empty());
  EXPECT_FALSE(contiene(bitacora(), "ahorro_energia"));
}

}  // namespace

}  // namespace asistente_test
