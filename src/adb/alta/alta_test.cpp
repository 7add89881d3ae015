// The enrolment end to end through the real client and the simulated phone
// and agent: every stage shown to the operator, the answer or the failure
// text, the cable log, and what every run leaves behind (the flag clear,
// the cache entry dropped, the ticket in no log, event or answer).
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "alta.hpp"
#include "prueba_telefonos.hpp"

// Lets gtest print a ResultadoAlta in failure messages as the same `volcar(registro_de(...))` dump
// that the scenario test compares, so a mismatch shows both sides in one format.
void PrintTo(const ResultadoAlta& r, std::ostream* os) { *os << volcar(registro_de(r)); }

namespace alta_test {

namespace {

using namespace std::chrono_literals;
using prueba::BOLETO;
using prueba::ConAgente;
using prueba::nuestro;
using prueba::OTRO;
using prueba::S;
using simulador::Conducta;
using simulador::Simulador;
using simulador::TipoFalla;
namespace a = alta;

// The device-owner command's success output, which a fresh enrolment is expected to return as the
// answer's detail. `exito()` uses it by default, and resumed runs pass "" because they never run
// the command. VerificacionLeeSuelto scripts dpm to print it plus "\n" with exit code 0, so the
// command looks successful even though no owner is set.
const std::string DETALLE =
    "Success: Device owner set to package ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}\n"
    "Active admin set to component {work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}";

// Plain substring test. It backs the checks that the ticket never shows up in the cable log, the
// journal, the answer or the events, and it filters recorded shell commands by their text.
bool contiene(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

// One expected "alta-progreso": the stage (its name and text) and attempt.
struct Paso {
  // Points at one of the stage constants in `alta`. Both its `etapa` name and its operator `texto`
  // are compared with the published event, so a wording change in a stage fails the table.
  const a::Etapa* etapa;
  // Defaults to 1, so only retried stages in the table spell out an attempt number.
  std::uint32_t intento = 1;
};
// Prints a step as "name/attempt" when gtest has to show a Paso value.
[[maybe_unused]] void PrintTo(const Paso& p, std::ostream* os) { *os << p.etapa->etapa << "/" << p.intento; }

// The phone before the run, the faults scripted on it, and what the test
// does to it when a stage begins.
using Preparar = std::function<void(simulador::Telefono&)>;
using Gancho = std::function<void(Simulador&, const std::string& etapa, std::uint32_t intento)>;

// One row of the scenario table. Rows are brace-initialised by position, so the field order here
// is the column order of every row. The last four fields have defaults, which means a row that
// sets `mas_telefonos` must also spell out serial, permitir_varios and boleto.
struct Escenario {
  // Becomes the gtest parameter name through the lambda that closes the instantiation, so it must
  // be unique and made only of identifier characters.
  std::string nombre;
  // Handed to `agregar`, which sets up the phone under test before anything else in the run.
  Preparar telefono;
  // Programmed on the simulator in table order before the run starts. TresCortesALaMitad lists the
  // same cut three times to cover three install attempts.
  std::vector<simulador::Falla> fallas;
  // Called for every published progress event with that event's stage name and attempt, so a row
  // can change the phone at the exact moment a stage begins.
  Gancho gancho;
  // The full expected sequence of progress events, compared element by element, texts included.
  std::vector<Paso> pasos;
  // Holds either the expected answer or the expected failure text. The test picks its branch by
  // which one it holds.
  Resultado<ResultadoAlta> respuesta;
  std::vector<std::string> lineas;  // the cable log; a line ending in "…" is a prefix
  // The serial passed to `ejecutar_alta`. Rows for unknown or malformed serials override it.
  std::string serial = S;
  // Passed through as the permission to enrol while other phones are connected. Only
  // DosListosConPermiso sets it.
  bool permitir_varios = false;
  // Fed to the run as typed. BoletoConEspaciosYRelleno and BoletoCorto override it to test
  // trimming and length.
  std::string boleto = BOLETO;
  // Runs after the main phone is added and before faults are programmed, so it can add a second
  // phone with the same or another serial.
  std::function<void(Simulador&)> mas_telefonos = {};
};

// Builds the expected success for serial S. The entrega flag is derived from the outcome: for
// example, `ResultadoEntrega::boleto_invalido` makes `entrega == entregado` false, so that flag is
// false while the outcome itself is still recorded. The other two booleans are always true here,
// and SinExencionDeAhorro flips `exento_de_ahorro` afterwards.
Resultado<ResultadoAlta> exito(std::vector<std::string> avisos = {},
                               ResultadoEntrega entrega = ResultadoEntrega::entregado, std::string detalle = DETALLE) {
  return ResultadoAlta{
      S, true, std::move(detalle), std::move(avisos), true, entrega == ResultadoEntrega::entregado, entrega};
}
// Wraps the text in `fallo`, so failures compare by exact error text, line breaks included.
Resultado<ResultadoAlta> falla(std::string_view texto) { return fallo(std::string(texto)); }

// A cable pulled when `etapa` begins (at these attempts), back after `durante`.
Gancho cortar_en(std::string etapa, std::vector<std::uint32_t> intentos, std::chrono::seconds durante) {
  // Captures `etapa` and `intentos` by copy because the returned hook outlives this call. It
  // removes phone S for `durante` only when both the stage name and the attempt match. For
  // example, `cortar_en("instalando", {1, 2, 3}, 5s)` pulls the cable at each of the first three
  // install attempts and at no later one.
  return [=](Simulador& sim, const std::string& e, std::uint32_t n) {
    if (e == etapa && std::ranges::find(intentos, n) != intentos.end()) sim.ausentar(S, durante);
  };
}

// Scripts a command whose text begins with `prefijo` to answer with the given stdout, stderr and
// exit code instead of doing its work, for `veces` matching commands.
// AdministradorDesconocidoDosVeces passes 2 to make the retry fail as well.
simulador::Falla falla_en(std::string prefijo, std::string salida, std::string error, int codigo, int veces = 1) {
  return {"", std::move(prefijo), TipoFalla::salida, std::move(salida), std::move(error), codigo, veces};
}
// The cable pulled in the middle of the command that begins with `prefijo`:
// the phone did the work (`hecho`) or not, and its answer never came.
simulador::Falla corte_a_medias(std::string prefijo, bool hecho, int ausencia = 5) {
  // A cut in the middle of the command. `ausencia` is how long the phone stays away, and `ejecuta`
  // decides whether the phone carried out the command before its answer was lost. That choice is
  // what separates the "done" and "not done" rows.
  simulador::Falla f{"", std::move(prefijo), TipoFalla::corte};
  f.ausencia = ausencia;
  f.ejecuta = hecho;
  return f;
}

// Command prefixes used to aim faults at a single step. Faults match on how a command begins, so a
// prefix must stop before any part of the command that changes from run to run.
const std::string INSTALAR = "cmd package 'install'";
const std::string DPM = "dpm set-device-owner";
// Ends at the `--es boleto` flag, before the ticket's value, so a fault can match the ticket
// broadcast without the ticket itself ever being written in this file.
const std::string DIFUSION =
    "am broadcast -a work.brenik.morvasta.ALTA -n work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver "
    "--include-stopped-packages --es boleto";
// The stderr dpm gives when it refuses an admin it does not know. With exit code 255 once, the run
// retries and succeeds (AdministradorDesconocidoUnaVez). With it twice, the run undoes and fails
// with the "unknown admin" explanation.
const std::string DESCONOCIDO =
    "Exception occurred while executing 'set-device-owner':\njava.lang.IllegalArgumentException: Unknown admin: "
    "ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}\n";
// Makes the uninstall in the undo step fail. The rows that use it expect `limpio=false` and a
// failure text saying the agent stayed installed: either FALLO_QUEDO_INSTALADA appended, or
// `fallo_sin_candado(false)`.
const simulador::Falla NO_SE_DEJA_QUITAR =
    falla_en("cmd package 'uninstall'", "Failure [DELETE_FAILED_INTERNAL_ERROR]\n", "", 1, 0);

// The cable log of a run, line by line.
const std::string INICIO = "alta.inicio serial=R58N123ABC";
// EQUIPO and EQUIPO_RETOMADO differ only in `retomar`, which is true when the run resumes a phone
// that already has the agent.
const std::string EQUIPO = "alta.equipo marca=\"samsung Galaxy A52\" android=13 bateria=Some(85) retomar=false";
const std::string EQUIPO_RETOMADO = "alta.equipo marca=\"samsung Galaxy A52\" android=13 bateria=Some(85) retomar=true";
const std::string ENTREGADO = "alta.boleto intento=1 resultado=1 entrega=entregado";
const std::string EXENTO = "alta.ahorro_energia exento=true";
const std::string OK = "alta.ok serial=R58N123ABC boleto=entregado avisos=";
// Lines ending in "…" are matched as prefixes by `comparar_lineas`, so the failure reason or the
// error detail after them can vary.
const std::string FALLO = "alta.fallo serial=R58N123ABC motivo=…";
const std::string INSTALACION_FALLIDA = "alta.instalacion intento=1 error=…";
const std::string DUENO_FALLIDO = "alta.dueno intento=1 error=…";
// Logged by every resumed run before its device line, in each row that uses `nuestro(t)` and
// passes the check stage.
const std::string SIN_REGISTRO = "alta.retomar consulta=sin-registro";
// The warning expected verbatim both in the answer's warnings and inside the quoted `avisos=` of
// the final cable line when the battery exemption could not be set.
const std::string SIN_EXENCION =
    "No se pudo sacar la aplicación del ahorro de energía de Android. El equipo queda administrado igual, pero cuando "
    "pase horas guardado y sin usar puede tardar mucho más en recibir una orden. Si podés, volvé a darlo de alta con "
    "el teléfono conectado.";
// Builds the cable log of a successful fresh run: the start and device lines, then `medio`, then
// ticket, exemption and ok. For example, `lineas_de_exito({DUENO_FALLIDO})` yields six lines, with
// the failed owner attempt third.
std::vector<std::string> lineas_de_exito(std::vector<std::string> medio = {}) {
  std::vector<std::string> r = {INICIO, EQUIPO};
  r.insert(r.end(), medio.begin(), medio.end());
  r.insert(r.end(), {ENTREGADO, EXENTO, OK});
  return r;
}

// The last three stages shared by every run that finishes: verification, ticket delivery and
// battery exemption.
const std::vector<Paso> ENTREGA = {{&a::VERIFICANDO}, {&a::ENTREGANDO_BOLETO}, {&a::AHORRO_DE_ENERGIA}};
// A fresh run up to its first ticket delivery.
const std::vector<Paso> HASTA_LA_ENTREGA = {
    {&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::VERIFICANDO}, {&a::ENTREGANDO_BOLETO}};
// Takes `inicio` by value so callers can pass a braced list, and appends `fin`, which defaults to
// the common ending. For example, `pasos({{&a::REVISANDO}})` gives check, verify, deliver,
// exemption: a resumed phone whose agent is already current skips install and owner.
std::vector<Paso> pasos(std::vector<Paso> inicio, const std::vector<Paso>& fin = ENTREGA) {
  inicio.insert(inicio.end(), fin.begin(), fin.end());
  return inicio;
}
// The six stages of a fresh phone with no retries.
const std::vector<Paso> NUEVO = pasos({{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}});
// For runs refused during the first check. No other stage may be published.
const std::vector<Paso> SOLO_REVISAR = {{&a::REVISANDO}};

// Fixture for all enrolment runs. It adds, on top of the simulated phone and agent base, an event
// recorder, a clock and the adb context the enrolment runs with.
class Alta : public ConAgente {
 protected:
  // Both flags are global and survive between tests, so each test starts with them reset. Only the
  // update test turns INSTALANDO_ACTUALIZACION on.
  void SetUp() override {
    ConAgente::SetUp();
    DIARIO_ACTIVO = true;
    INSTALANDO_ACTUALIZACION = false;
  }

  // Runs one enrolment and checks what every run must leave behind, success or failure: no run
  // marked in progress, no cached entry for the serial, and the ticket absent from the cable log,
  // the journal, the answer and every event. Tests call this instead of `ejecutar_alta` unless
  // they need a run that is still in progress.
  Resultado<ResultadoAlta> dar_de_alta(const std::string& serial = S, bool permitir_varios = false,
                                       const std::string& boleto = BOLETO) {
    auto r = ejecutar_alta(c_alta, entorno, serial, permitir_varios, boleto);
    // A run that returned while still flagged would block every later enrolment, which is what the
    // concurrency test relies on.
    EXPECT_FALSE(ALTA_EN_CURSO);
    EXPECT_FALSE(CACHE_DE_TELEFONOS().copia(serial));
    // The ticket reaches the agent only.
    EXPECT_FALSE(contiene(bitacora(), BOLETO)) << bitacora();
    EXPECT_FALSE(contiene(diario(), BOLETO));
    // On success the whole answer dump is searched, and on failure the error text is.
    EXPECT_FALSE(contiene(r ? volcar(registro_de(*r)) : r.error(), BOLETO));
    // Any event other than "alta-progreso", or one carrying another serial, fails the run here.
    for (const auto& e : entorno.todos()) {
      EXPECT_EQ(e.nombre, "alta-progreso");
      EXPECT_EQ(e.datos["serial"], serial);
      EXPECT_FALSE(contiene(volcar(e.datos), BOLETO));
    }
    return r;
  }

  // Compares the recorded cable log with the expected lines. Sizes are checked first with ASSERT,
  // so a missing or extra line stops the test and prints every seen line instead of indexing past
  // the end.
  void comparar_lineas(const std::vector<std::string>& esperadas) const {
    auto vistas = lineas_de_bitacora();
    ASSERT_EQ(vistas.size(), esperadas.size()) << ::testing::PrintToString(vistas);
    for (std::size_t i = 0; i < vistas.size(); ++i) {
      const std::string& e = esperadas[i];
      // A trailing "…" turns the expectation into a prefix. For example, "alta.fallo
      // serial=R58N123ABC motivo=…" accepts any reason after `motivo=`.
      if (e.ends_with("…")) {
        // Strips the ellipsis by its byte length, not by one character, because it is a multibyte
        // character.
        EXPECT_TRUE(vistas[i].starts_with(e.substr(0, e.size() - std::string_view("…").size()))) << vistas[i];
      } else {
        EXPECT_EQ(vistas[i], e);
      }
    }
  }
  // Renders each published event and each expected step as "stage/attempt text" strings, so one
  // EXPECT_EQ shows the whole sequence when any stage, attempt or operator text differs.
  void comparar_pasos(const std::vector<Paso>& esperados) const {
    auto vistos = entorno.todos();
    std::vector<std::string> dichos, pedidos;
    for (const auto& e : vistos)
      dichos.push_back(std::string(e.datos["etapa"]) + "/" + std::to_string(int(e.datos["intento"])) + " " +
                       std::string(e.datos["texto"]));
    for (const Paso& p : esperados)
      pedidos.push_back(std::string(p.etapa->etapa) + "/" + std::to_string(p.intento) + " " +
                        std::string(p.etapa->texto));
    EXPECT_EQ(dichos, pedidos);
  }

  // Records every published event, and its `gancho` lets a test act on a stage as it begins.
  prueba::Eventos entorno;
  // A hung agent reaches its limit at once; everything else ends by itself.
  prueba::RelojQueSalta salta{[this] { return sim.colgadas() > 0; }};
  // The context every run in these tests uses. It carries the test resources, the jumping clock,
  // and `esperas`, where the run's pauses are recorded for `pausas()`.
  ContextoAdb c_alta{RECURSOS_DE_PRUEBA, &salta, &esperas};
};

// Runs the fixture once per row of the scenario table.
class Escenarios : public Alta, public ::testing::WithParamInterface<Escenario> {};

// Set-up order matters: the main phone first, then extra phones, then scripted faults, then the
// hook. Only then does the run start, so everything is in place before the first command.
TEST_P(Escenarios, EtapasRespuestaYBitacora) {
  const Escenario& caso = GetParam();
  // The phone's set-up function from the row goes to `agregar`.
  agregar(caso.telefono);
  if (caso.mas_telefonos) caso.mas_telefonos(sim);
  // Faults are queued in the row's order.
  for (const auto& f : caso.fallas) sim.programar_falla(f);
  if (caso.gancho)
    entorno.gancho = [&](std::string_view, const registro& d) { caso.gancho(sim, d["etapa"], d["intento"]); };

  auto r = dar_de_alta(caso.serial, caso.permitir_varios, caso.boleto);
  // A row holding an answer expects success. The answers compare as dumps, so any differing field
  // appears in the message.
  if (caso.respuesta) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(volcar(registro_de(*r)), volcar(registro_de(*caso.respuesta)));
  } else {
    // If the run succeeded when it should have failed, the ASSERT prints the unexpected answer and
    // stops before `error()` is read.
    ASSERT_FALSE(r) << volcar(registro_de(*r));
    // The failure text must match exactly, not just begin the same way.
    EXPECT_EQ(r.error(), caso.respuesta.error());
    // The journal keeps the failure whole, line breaks included.
    EXPECT_TRUE(contiene(diario(), volcar(json(caso.respuesta.error())))) << diario();
  }
  // Events and cable lines are checked for every row, successes and failures alike.
  comparar_pasos(caso.pasos);
  comparar_lineas(caso.lineas);
}

// The install refusal the simulated phone gives in InstalacionRechazada. The row expects it
// explained as "user_restricted".
const std::string RESTRINGIDO = "INSTALL_FAILED_USER_RESTRICTED: Install canceled by user";

// Each row reads: name, phone set-up, faults, hook, expected stages, expected answer, cable log,
// then the optional serial, permission, ticket and extra phones. Rows stopping in the first stage
// use SOLO_REVISAR. Rows that fail after the owner step expect a DESHACIENDO stage and an
// `alta.deshacer` line.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Escenarios,
    ::
        testing::Values(Escenario{"Nuevo", {}, {}, {}, NUEVO, exito(), lineas_de_exito()},
                        Escenario{
                            "AgenteSuelto",
                            [](auto& t) { t.version_agente = 140; },
                            {},
                            {},
                            pasos({{&a::REVISANDO}, {&a::LIMPIANDO_SUELTO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}}),
                            exito({std::string(a::AVISO_LIMPIEZA)}),
                            {INICIO, "alta.limpieza habia un agente suelto", EQUIPO, ENTREGADO, EXENTO,
                             "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" + std::string(a::AVISO_LIMPIEZA) +
                                 "\""}},
                        Escenario{"RetomadoAlDia",
                                  [](auto& t) { nuestro(t); },
                                  {},
                                  {},
                                  pasos({{&a::REVISANDO}}),
                                  exito({}, ResultadoEntrega::entregado, ""),
                                  {INICIO, SIN_REGISTRO, EQUIPO_RETOMADO, ENTREGADO, EXENTO, OK}},
                        Escenario{"RetomadoConAgenteViejo",
                                  [](auto& t) { nuestro(t, 139); },
                                  {},
                                  {},
                                  pasos({{&a::REVISANDO}, {&a::INSTALANDO}}),
                                  exito({}, ResultadoEntrega::entregado, ""),
                                  {INICIO, SIN_REGISTRO, EQUIPO_RETOMADO, ENTREGADO, EXENTO, OK}},
                        Escenario{"RetomadoConOtraFirma",
                                  [](auto& t) { nuestro(t, 139); },
                                  {falla_en(INSTALAR,
                                            "Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package work.brenik.morvasta "
                                            "signatures do "
                                            "not match previously installed version; ignoring!]\n",
                                            "", 1)},
                                  {},
                                  pasos({{&a::REVISANDO}, {&a::INSTALANDO}}),
                                  exito({}, ResultadoEntrega::entregado, ""),
                                  {INICIO, SIN_REGISTRO, EQUIPO_RETOMADO, INSTALACION_FALLIDA,
                                   "alta.retomar se_conserva_el_agente_instalado", ENTREGADO, EXENTO, OK}},
                        Escenario{"InstalacionRechazada",
                                  [](auto& t) { t.rechazo_instalacion = RESTRINGIDO; },
                                  {},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}},
                                  falla(explicar_fallo_de_instalacion("user_restricted")),
                                  {INICIO, EQUIPO, INSTALACION_FALLIDA, FALLO}},
                        // The probe misses the newer copy; the install runs into it.
                        Escenario{
                            "OtraVersionInstalada",
                            [](auto& t) { t.version_agente = 141; },
                            {falla_en("pm list packages", "", "", 0)},
                            {},
                            pasos({{&a::REVISANDO},
                                   {&a::INSTALANDO},
                                   {&a::QUITANDO_VERSION, 1},
                                   {&a::REINSTALANDO, 2},
                                   {&a::HACIENDO_DUENO}}),
                            exito({std::string(a::AVISO_VERSION_QUITADA)}),
                            {INICIO, EQUIPO, INSTALACION_FALLIDA, ENTREGADO, EXENTO,
                             "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" +
                                 std::string(a::AVISO_VERSION_QUITADA) + "\""}},
                        Escenario{
                            "CableCortadoQueVuelve",
                            {},
                            {},
                            cortar_en("instalando", {1}, 5s),
                            pasos({{&a::REVISANDO},
                                   {&a::INSTALANDO},
                                   {&a::ESPERANDO_CABLE, 1},
                                   {&a::REINSTALANDO, 2},
                                   {&a::HACIENDO_DUENO}}),
                            exito({std::string(a::AVISO_CABLE)}),
                            {INICIO, EQUIPO, INSTALACION_FALLIDA, ENTREGADO, EXENTO,
                             "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" + std::string(a::AVISO_CABLE) +
                                 "\""}},
                        Escenario{"CableCortadoQueNoVuelve",
                                  {},
                                  {},
                                  cortar_en("instalando", {1}, 1h),
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::ESPERANDO_CABLE, 1}},
                                  falla(a::FALLO_CABLE),
                                  {INICIO, EQUIPO, INSTALACION_FALLIDA, FALLO}},
                        // No fourth attempt: the third cut ends the run with its explanation.
                        Escenario{
                            "TresCortes",
                            {},
                            {},
                            cortar_en("instalando", {1, 2, 3}, 5s),
                            {{&a::REVISANDO},
                             {&a::INSTALANDO},
                             {&a::ESPERANDO_CABLE, 1},
                             {&a::REINSTALANDO, 2},
                             {&a::ESPERANDO_CABLE, 2},
                             {&a::REINSTALANDO, 3}},
                            falla(explicar_fallo_de_instalacion("error: device 'R58N123ABC' not found")),
                            {INICIO, EQUIPO, INSTALACION_FALLIDA, "alta.instalacion intento=2 error=…",
                             "alta.instalacion intento=3 error=…", FALLO}},
                        // A cable pulled while the phone installed: the client says only
                        // "adb: failed to install …:", so the bus tells the cut.
                        Escenario{
                            "CableCortadoALaMitadDeLaInstalacion",
                            {},
                            {corte_a_medias(INSTALAR, false)},
                            {},
                            pasos({{&a::REVISANDO},
                                   {&a::INSTALANDO},
                                   {&a::ESPERANDO_CABLE, 1},
                                   {&a::REINSTALANDO, 2},
                                   {&a::HACIENDO_DUENO}}),
                            exito({std::string(a::AVISO_CABLE)}),
                            {INICIO, EQUIPO, INSTALACION_FALLIDA, ENTREGADO, EXENTO,
                             "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" + std::string(a::AVISO_CABLE) +
                                 "\""}},
                        Escenario{
                            "CableCortadoTrasInstalar",
                            {},
                            {corte_a_medias(INSTALAR, true)},
                            {},
                            pasos({{&a::REVISANDO},
                                   {&a::INSTALANDO},
                                   {&a::ESPERANDO_CABLE, 1},
                                   {&a::REINSTALANDO, 2},
                                   {&a::HACIENDO_DUENO}}),
                            exito({std::string(a::AVISO_CABLE)}),
                            {INICIO, EQUIPO, INSTALACION_FALLIDA, ENTREGADO, EXENTO,
                             "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" + std::string(a::AVISO_CABLE) +
                                 "\""}},
                        // The third cut leaves nothing to read either: the cut's explanation.
                        Escenario{
                            "TresCortesALaMitad",
                            {},
                            {corte_a_medias(INSTALAR, false), corte_a_medias(INSTALAR, false),
                             corte_a_medias(INSTALAR, false)},
                            {},
                            {{&a::REVISANDO},
                             {&a::INSTALANDO},
                             {&a::ESPERANDO_CABLE, 1},
                             {&a::REINSTALANDO, 2},
                             {&a::ESPERANDO_CABLE, 2},
                             {&a::REINSTALANDO, 3}},
                            falla(explicar_fallo_de_instalacion("error: device 'R58N123ABC' not found")),
                            {INICIO, EQUIPO, INSTALACION_FALLIDA, "alta.instalacion intento=2 error=…",
                             "alta.instalacion intento=3 error=…", FALLO}},
                        // A cut dpm exits 0 and says nothing. The phone became owned: the
                        // lock stays and the run finishes, never undone.
                        Escenario{
                            "CableCortadoConElDuenoPuesto",
                            {},
                            {corte_a_medias(DPM, true)},
                            {},
                            pasos({{&a::REVISANDO},
                                   {&a::INSTALANDO},
                                   {&a::HACIENDO_DUENO},
                                   {&a::ESPERANDO_CABLE_AL_FINAL},
                                   {&a::HACIENDO_DUENO, 2}}),
                            exito({}, ResultadoEntrega::entregado, ""),
                            lineas_de_exito({"alta.dueno intento=1 error=\"adb termino con codigo 0 y sin decir nada\"",
                                             "alta.dueno ya_era_dueno"})},
                        Escenario{"CableCortadoAntesDelDueno",
                                  {},
                                  {corte_a_medias(DPM, false)},
                                  {},
                                  pasos({{&a::REVISANDO},
                                         {&a::INSTALANDO},
                                         {&a::HACIENDO_DUENO},
                                         {&a::ESPERANDO_CABLE_AL_FINAL},
                                         {&a::HACIENDO_DUENO, 2}}),
                                  exito(),
                                  lineas_de_exito({DUENO_FALLIDO})},
                        // dpm said nothing with the phone still there, yet it took the
                        // command: read before undoing, and finished.
                        Escenario{"DuenoMudoPeroPuesto",
                                  {},
                                  {},
                                  [](Simulador& sim, const std::string& e, std::uint32_t) {
                                    // The cut is armed only as the owner stage begins, with
                                    // `ejecuta` set so the phone does become owned. No absence is
                                    // scheduled here, so the phone is still there. The row expects
                                    // the run to read the owner before undoing, and to log
                                    // `ya_era_dueno` instead of undoing.
                                    if (e != "haciendo-dueno") return;
                                    // Built without `falla_en`, so it is a cut on the dpm command
                                    // rather than a scripted answer.
                                    simulador::Falla f{"", DPM, TipoFalla::corte};
                                    f.ejecuta = true;
                                    sim.programar_falla(f);
                                  },
                                  pasos({{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}}),
                                  exito({}, ResultadoEntrega::entregado, ""),
                                  lineas_de_exito({DUENO_FALLIDO, "alta.dueno ya_era_dueno"})},
                        Escenario{"DuenoRechazadoPorCuentas",
                                  [](auto& t) { t.cuentas = 1; },
                                  {},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::DESHACIENDO}},
                                  falla(explicar_fallo_de_dueno("already some accounts")),
                                  {INICIO, EQUIPO, DUENO_FALLIDO, "alta.deshacer limpio=true", FALLO}},
                        // Android names the users first; the account is its next refusal.
                        Escenario{"DuenoRechazadoPorUsuariosYCuentas",
                                  [](auto& t) { t.cuentas = 1, t.usuarios = 2; },
                                  {},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::DESHACIENDO}},
                                  falla(explicar_fallo_de_dueno("several users")),
                                  {INICIO, EQUIPO, DUENO_FALLIDO, "alta.deshacer limpio=true", FALLO}},
                        Escenario{"DuenoRechazadoSoloPorUsuarios",
                                  [](auto& t) { t.usuarios = 2; },
                                  {},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::DESHACIENDO}},
                                  falla(explicar_fallo_de_dueno("several users")),
                                  {INICIO, EQUIPO, DUENO_FALLIDO, "alta.deshacer limpio=true", FALLO}},
                        Escenario{"DuenoRechazadoYNoSeQuita",
                                  [](auto& t) { t.cuentas = 1; },
                                  {NO_SE_DEJA_QUITAR},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::DESHACIENDO}},
                                  falla(explicar_fallo_de_dueno("already some accounts") +
                                        std::string(a::FALLO_QUEDO_INSTALADA)),
                                  {INICIO, EQUIPO, DUENO_FALLIDO, "alta.deshacer limpio=false", FALLO}},
                        Escenario{"AdministradorDesconocidoUnaVez",
                                  {},
                                  {falla_en(DPM, "", DESCONOCIDO, 255)},
                                  {},
                                  NUEVO,
                                  exito(),
                                  lineas_de_exito({DUENO_FALLIDO})},
                        Escenario{"AdministradorDesconocidoDosVeces",
                                  {},
                                  {falla_en(DPM, "", DESCONOCIDO, 255, 2)},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::DESHACIENDO}},
                                  falla(explicar_fallo_de_dueno("unknown admin")),
                                  {INICIO, EQUIPO, DUENO_FALLIDO, "alta.dueno intento=2 error=…",
                                   "alta.deshacer limpio=true", FALLO}},
                        Escenario{"CableCortadoEnElDuenoQueVuelve",
                                  {},
                                  {},
                                  cortar_en("haciendo-dueno", {1}, 5s),
                                  pasos({{&a::REVISANDO},
                                         {&a::INSTALANDO},
                                         {&a::HACIENDO_DUENO},
                                         {&a::ESPERANDO_CABLE_AL_FINAL},
                                         {&a::HACIENDO_DUENO, 2}}),
                                  exito(),
                                  lineas_de_exito({DUENO_FALLIDO})},
                        // The phone took the command just before the cable went: the lock
                        // is in place and stays.
                        Escenario{"DuenoPuestoAntesDelCorte",
                                  {},
                                  {},
                                  [](Simulador& sim, const std::string& e, std::uint32_t n) {
                                    // Acts only on the first owner attempt. It sets the agent as
                                    // owner and then removes the phone for 5s, so the second
                                    // attempt after the wait finds it already owned and the run
                                    // finishes without undoing.
                                    if (e != "haciendo-dueno" || n != 1) return;
                                    // Changes the phone's state directly, as if the command had
                                    // taken effect before the answer was lost.
                                    sim.cambiar(S, [](auto& t) { t.dueno = simulador::PAQUETE_AGENTE; });
                                    sim.ausentar(S, 5s);
                                  },
                                  pasos({{&a::REVISANDO},
                                         {&a::INSTALANDO},
                                         {&a::HACIENDO_DUENO},
                                         {&a::ESPERANDO_CABLE_AL_FINAL},
                                         {&a::HACIENDO_DUENO, 2}}),
                                  exito({}, ResultadoEntrega::entregado, ""),
                                  lineas_de_exito({DUENO_FALLIDO, "alta.dueno ya_era_dueno"})},
                        // The device-owner command says Success but the lock is not there.
                        Escenario{"VerificacionLeeSuelto",
                                  {},
                                  {falla_en(DPM, DETALLE + "\n", "", 0)},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::VERIFICANDO}},
                                  falla(a::fallo_sin_candado(true)),
                                  {INICIO, EQUIPO, "alta.verificacion inesperada estado=Suelto", FALLO}},
                        Escenario{"VerificacionLeeSueltoYNoSeQuita",
                                  {},
                                  {falla_en(DPM, DETALLE + "\n", "", 0), NO_SE_DEJA_QUITAR},
                                  {},
                                  {{&a::REVISANDO}, {&a::INSTALANDO}, {&a::HACIENDO_DUENO}, {&a::VERIFICANDO}},
                                  falla(a::fallo_sin_candado(false)),
                                  {INICIO, EQUIPO, "alta.verificacion inesperada estado=Suelto", FALLO}},
                        // The reading was wrong: asked again before any removal, the phone
                        // is ours, and the lock stays.
                        Escenario{
                            "VerificacionLeeSueltoPeroEsNuestro",
                            {},
                            {},
                            [](Simulador& sim, const std::string& e, std::uint32_t) {
                              // Armed as verification begins, so only one policy read, the
                              // verification's own, returns a bare header with no owner and is
                              // logged as `estado=Suelto`. The row expects a second reading that
                              // finds the real owner, `ya_era_dueno`, and a normal finish with no
                              // removal.
                              if (e == "verificando")
                                sim.programar_falla(
                                    falla_en("dumpsys device_policy", "Current Device Policy Manager state:\n", "", 0));
                            },
                            NUEVO,
                            exito(),
                            lineas_de_exito({"alta.verificacion inesperada estado=Suelto", "alta.dueno ya_era_dueno"})},
                        Escenario{"RetomadoSinDueno",
                                  [](auto& t) { nuestro(t); },
                                  {},
                                  [](Simulador& sim, const std::string& e, std::uint32_t) {
                                    // The same empty policy read, but on a resumed phone. There,
                                    // the row expects FALLO_SIN_DUENO_AL_RETOMAR after
                                    // verification, with no owner step.
                                    if (e == "verificando")
                                      sim.programar_falla(falla_en("dumpsys device_policy",
                                                                   "Current Device Policy Manager state:\n", "", 0));
                                  },
                                  {{&a::REVISANDO}, {&a::VERIFICANDO}},
                                  falla(a::FALLO_SIN_DUENO_AL_RETOMAR),
                                  {INICIO, SIN_REGISTRO, EQUIPO_RETOMADO, "alta.verificacion inesperada estado=Suelto",
                                   FALLO}},
                        // A refused ticket gets the same warning whatever the reason, and
                        // nothing more is asked of the agent.
                        Escenario{"BoletoUsado",
                                  [](auto& t) { t.agente.rechazar_boletos = "BOLETO_USADO"; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({std::string(a::AVISO_SIN_ENLAZAR)}, ResultadoEntrega::boleto_invalido),
                                  {INICIO, EQUIPO, "alta.boleto intento=1 resultado=3 entrega=boleto-invalido", EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=boleto-invalido avisos=…"}},
                        Escenario{"BoletoVencido",
                                  [](auto& t) { t.agente.rechazar_boletos = "boleto_vencido"; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({std::string(a::AVISO_SIN_ENLAZAR)}, ResultadoEntrega::boleto_invalido),
                                  {INICIO, EQUIPO, "alta.boleto intento=1 resultado=3 entrega=boleto-invalido", EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=boleto-invalido avisos=…"}},
                        Escenario{"BoletoRechazadoSinMotivoConocido",
                                  [](auto& t) { t.agente.rechazar_boletos = "OTRA_COSA"; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({std::string(a::AVISO_SIN_ENLAZAR)}, ResultadoEntrega::boleto_invalido),
                                  {INICIO, EQUIPO, "alta.boleto intento=1 resultado=3 entrega=boleto-invalido", EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=boleto-invalido avisos=…"}},
                        Escenario{"YaRegistrado",
                                  [](auto& t) { t.agente.registrado = true; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({std::string(a::AVISO_YA_REGISTRADO)}, ResultadoEntrega::ya_registrado),
                                  {INICIO, EQUIPO, "alta.boleto intento=1 resultado=2 entrega=ya-registrado", EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=ya-registrado avisos=…"}},
                        Escenario{"AgenteSilencioso",
                                  [](auto& t) { t.agente.conducta = Conducta::silencioso; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({std::string(a::AVISO_SIN_ENLAZAR)}, ResultadoEntrega::sin_respuesta),
                                  {INICIO, EQUIPO, "alta.boleto intento=1 resultado=0 entrega=sin-respuesta",
                                   "alta.boleto intento=2 resultado=0 entrega=sin-respuesta",
                                   "alta.boleto intento=3 resultado=0 entrega=sin-respuesta", EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=sin-respuesta avisos=…"}},
                        // Every time-out is a lost connection: the phone is waited for
                        // (it is there) after each one.
                        Escenario{"AgenteColgado",
                                  [](auto& t) { t.agente.conducta = Conducta::colgado; },
                                  {},
                                  {},
                                  pasos(HASTA_LA_ENTREGA, {{&a::ESPERANDO_CABLE, 1},
                                                           {&a::ENTREGANDO_BOLETO, 2},
                                                           {&a::ESPERANDO_CABLE, 2},
                                                           {&a::ENTREGANDO_BOLETO, 3},
                                                           {&a::ESPERANDO_CABLE, 3},
                                                           {&a::AHORRO_DE_ENERGIA}}),
                                  exito({std::string(a::AVISO_SIN_ENLAZAR)}, ResultadoEntrega::sin_respuesta),
                                  {INICIO, EQUIPO, "alta.boleto intento=1 error=\"adb no respondio en 60 segundos\"",
                                   "alta.boleto intento=2 error=\"adb no respondio en 60 segundos\"",
                                   "alta.boleto intento=3 error=\"adb no respondio en 60 segundos\"", EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=sin-respuesta avisos=…"}},
                        Escenario{
                            "CableCortadoEnLaEntrega",
                            {},
                            {},
                            cortar_en("entregando-boleto", {1}, 5s),
                            pasos(HASTA_LA_ENTREGA,
                                  {{&a::ESPERANDO_CABLE, 1}, {&a::ENTREGANDO_BOLETO, 2}, {&a::AHORRO_DE_ENERGIA}}),
                            exito(),
                            {INICIO, EQUIPO, "alta.boleto intento=1 error=…",
                             "alta.boleto intento=2 resultado=1 entrega=entregado", EXENTO, OK}},
                        // The agent took the ticket as the cable went; back on the bus it
                        // says the phone is registered: by this very ticket.
                        Escenario{
                            "RegistradoConElCableAfuera",
                            {},
                            {[] {
                               // First broadcast: the cable goes while the agent takes the ticket,
                               // and the partial output has no completion line. The table expects
                               // the cable log to show `resultado=?` with no answer.
                               auto f = corte_a_medias(DIFUSION, true);
                               // Replaces the cut's output so the phone still printed the
                               // "Broadcasting" line before the cable went.
                               f.salida = "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 }\n";
                               return f;
                             }(),
                             falla_en(DIFUSION,
                                      "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 }\n"
                                      "Broadcast completed: result=2\n",
                                      "", 0)},
                            {},
                            pasos(HASTA_LA_ENTREGA,
                                  {{&a::ESPERANDO_CABLE, 2}, {&a::ENTREGANDO_BOLETO, 3}, {&a::AHORRO_DE_ENERGIA}}),
                            exito(),
                            {INICIO, EQUIPO, "alta.boleto intento=1 resultado=? entrega=sin-respuesta",
                             "alta.boleto intento=2 error=…", "alta.boleto intento=3 resultado=2 entrega=entregado",
                             EXENTO, OK}},
                        // Without a lost answer, "already registered" stays what it says.
                        Escenario{
                            "CableCortadoYYaRegistrado",
                            {},
                            {falla_en(DIFUSION,
                                      "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 }\n"
                                      "Broadcast completed: result=2\n",
                                      "", 0)},
                            cortar_en("entregando-boleto", {1}, 5s),
                            pasos(HASTA_LA_ENTREGA,
                                  {{&a::ESPERANDO_CABLE, 1}, {&a::ENTREGANDO_BOLETO, 2}, {&a::AHORRO_DE_ENERGIA}}),
                            exito({std::string(a::AVISO_YA_REGISTRADO)}, ResultadoEntrega::ya_registrado),
                            {INICIO, EQUIPO, "alta.boleto intento=1 error=…",
                             "alta.boleto intento=2 resultado=2 entrega=ya-registrado", EXENTO,
                             "alta.ok serial=R58N123ABC boleto=ya-registrado avisos=…"}},
                        Escenario{"Bateria14",
                                  [](auto& t) { t.bateria = 14; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({"El teléfono arrancó el alta con 14% de batería."}),
                                  {INICIO,
                                   "alta.equipo marca=\"samsung Galaxy A52\" android=13 bateria=Some(14) retomar=false",
                                   ENTREGADO, EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=entregado avisos=\"El teléfono arrancó el alta "
                                   "con 14% de batería.\""}},
                        Escenario{"Bateria15",
                                  [](auto& t) { t.bateria = 15; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito(),
                                  {INICIO,
                                   "alta.equipo marca=\"samsung Galaxy A52\" android=13 bateria=Some(15) retomar=false",
                                   ENTREGADO, EXENTO, OK}},
                        Escenario{
                            "SinBateria",
                            {},
                            {falla_en("dumpsys battery", "", "", 0)},
                            {},
                            NUEVO,
                            exito(),
                            {INICIO, "alta.equipo marca=\"samsung Galaxy A52\" android=13 bateria=None retomar=false",
                             ENTREGADO, EXENTO, OK}},
                        // The phone keeps the agent under the battery optimisation: the
                        // phone stays enrolled, and the warning says how to finish.
                        Escenario{"SinExencionDeAhorro",
                                  {},
                                  {falla_en("dumpsys deviceidle whitelist +", "", "", 0)},
                                  {},
                                  NUEVO,
                                  [] {
                                    // Starts from the normal success with the exemption warning
                                    // and only flips `exento_de_ahorro`, so every other field is
                                    // still checked as in a plain success.
                                    auto r = exito({SIN_EXENCION});
                                    r->exento_de_ahorro = false;
                                    return r;
                                  }(),
                                  {INICIO, EQUIPO, ENTREGADO, "alta.ahorro_energia exento=false",
                                   "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" + SIN_EXENCION + "\""}},
                        Escenario{"DesbloqueoDeOem",
                                  [](auto& t) { t.oem_desbloqueado = true; },
                                  {},
                                  {},
                                  NUEVO,
                                  exito({std::string(a::AVISO_OEM)}),
                                  {INICIO, "alta.oem_unlock encendido", EQUIPO, ENTREGADO, EXENTO,
                                   "alta.ok serial=R58N123ABC boleto=entregado avisos=…"}},
                        Escenario{"NoEstaEnLaLista",
                                  {},
                                  {},
                                  {},
                                  SOLO_REVISAR,
                                  falla(a::FALLO_PERDIDO),
                                  {"alta.inicio serial=RZ8N000000",
                                   "alta.fallo serial=RZ8N000000 motivo=\"Perdimos de vista el teléfono. Revisá que el "
                                   "cable siga "
                                   "conectado en los dos extremos y volvé a intentar.\""},
                                  "RZ8N000000"},
                        Escenario{"SerialDuplicado",
                                  {},
                                  {},
                                  {},
                                  SOLO_REVISAR,
                                  falla(a::FALLO_DUPLICADO),
                                  {INICIO, FALLO},
                                  S,
                                  false,
                                  BOLETO,
                                  [](Simulador& sim) { sim.agregar(simulador::telefono_de_muestra(S)); }},
                        Escenario{
                            "DosListos",
                            {},
                            {},
                            {},
                            SOLO_REVISAR,
                            falla("Hay 2 teléfonos conectados al mismo tiempo:\n\n· samsung Galaxy A52 (serie "
                                  "R58N123ABC)\n· "
                                  "Equipo sin identificar (serie RF8T40ZZK1)\n\nDesconectá todos menos el que estás "
                                  "configurando y volvé a intentar. Es la única forma de estar seguros de que el "
                                  "candado va "
                                  "al equipo correcto."),
                            {INICIO, "alta.varios conectados=2", FALLO},
                            S,
                            false,
                            BOLETO,
                            [](Simulador& sim) {
                              // The second phone has an empty maker, model and commercial name.
                              // The expected message lists it under the generic label in the
                              // failure text, next to the named phone under test.
                              auto t = simulador::telefono_de_muestra(OTRO);
                              // The chained assignment empties all three fields.
                              t.fabricante = t.modelo = t.nombre_comercial = "";
                              sim.agregar(t);
                            }},
                        Escenario{"DosListosConSusNombres",
                                  {},
                                  {},
                                  {},
                                  SOLO_REVISAR,
                                  falla("Hay 2 teléfonos conectados al mismo tiempo:\n\n· samsung Galaxy A52 (serie "
                                        "R58N123ABC)\n· "
                                        "TECNO KJ5n (serie RF8T40ZZK1)\n\nDesconectá todos menos el que estás "
                                        "configurando y volvé a "
                                        "intentar. Es la única forma de estar seguros de que el candado va al equipo "
                                        "correcto."),
                                  {INICIO, "alta.varios conectados=2", FALLO},
                                  S,
                                  false,
                                  BOLETO,
                                  [](Simulador& sim) {
                                    // Here the second phone keeps its names, and the expected
                                    // listing uses its commercial name and serial.
                                    auto t = simulador::telefono_de_muestra(OTRO);
                                    t.fabricante = "TECNO";
                                    // The expected text shows the commercial name as set here,
                                    // with no maker prefix added.
                                    t.nombre_comercial = "TECNO KJ5n";
                                    sim.agregar(t);
                                  }},
                        Escenario{"DosListosConPermiso",
                                  {},
                                  {},
                                  {},
                                  NUEVO,
                                  exito(),
                                  lineas_de_exito(),
                                  S,
                                  true,
                                  BOLETO,
                                  [](Simulador& sim) { sim.agregar(simulador::telefono_de_muestra(OTRO)); }},
                        Escenario{"YaRegistradoAlRetomar",
                                  [](auto& t) { nuestro(t), t.agente.registrado = true; },
                                  {},
                                  {},
                                  SOLO_REVISAR,
                                  falla(a::FALLO_REGISTRADO),
                                  {INICIO, "alta.retomar rechazado=ya_registrado", FALLO}},
                        Escenario{"OtroAdministrador",
                                  [](auto& t) { t.otros_paquetes = {"com.example.mdm"}, t.dueno = "com.example.mdm"; },
                                  {},
                                  {},
                                  SOLO_REVISAR,
                                  falla(a::FALLO_AJENO),
                                  {INICIO, "alta.ajeno paquete=com.example.mdm", FALLO}},
                        Escenario{
                            "SinPermiso",
                            [](auto& t) { t.estado = "unauthorized"; },
                            {},
                            {},
                            SOLO_REVISAR,
                            falla(
                                "El teléfono está conectado, pero todavía no nos dio permiso.\n\nMirá la pantalla del "
                                "teléfono: hay un cartel que pregunta si permitís la depuración USB. Marcá «Permitir "
                                "siempre desde esta computadora» y tocá Permitir."),
                            {INICIO, FALLO}},
                        Escenario{
                            "ElPuenteFalla",
                            {},
                            {falla_en("host:devices-l", "", "closed", 0)},
                            {},
                            SOLO_REVISAR,
                            falla("La herramienta que se comunica por cable devolvió un error.\n\nDesconectá y volvé a "
                                  "conectar el cable y tocá Reintentar. Si sigue igual, cerrá Morvasta y volvé a "
                                  "abrirla."),
                            {INICIO, "alta.adb causa=no-responde detalle=…", FALLO}},
                        // Checked before the ticket; the lines keep the serial as given.
                        Escenario{"SerialInvalido",
                                  {},
                                  {},
                                  {},
                                  {},
                                  falla(a::FALLO_SERIAL),
                                  {"alta.inicio serial=-H", "alta.fallo serial=-H motivo=…"},
                                  "-H",
                                  false,
                                  "corto"},
                        // A serial that looks like more fields or lines stays one value.
                        Escenario{"SerialQueImitaCampos",
                                  {},
                                  {},
                                  {},
                                  {},
                                  falla(a::FALLO_SERIAL),
                                  {"alta.inicio serial=\"R58N ok=true alta.ok serial=X\"",
                                   "alta.fallo serial=\"R58N ok=true alta.ok serial=X\" motivo=…"},
                                  "R58N ok=true\nalta.ok serial=X",
                                  false,
                                  "corto"},
                        Escenario{"BoletoCorto",
                                  {},
                                  {},
                                  {},
                                  {},
                                  falla(a::FALLO_BOLETO),
                                  {INICIO, "alta.boleto_malformado", FALLO},
                                  S,
                                  false,
                                  BOLETO.substr(1)},
                        Escenario{"BoletoConEspaciosYRelleno",
                                  {},
                                  {},
                                  {},
                                  NUEVO,
                                  exito(),
                                  lineas_de_exito(),
                                  S,
                                  false,
                                  " \t" + BOLETO + "=\n"}),
    [](const auto& info) { return info.param.nombre; });

// ---- One enrolment at a time --------------------------------------------------------------

TEST_F(Alta, UnaSegundaAltaSeRechazaMientrasCorreLaPrimera) {
  // The default phone. The first run is expected to enrol it fully.
  agregar();
  // The first one is held as it starts, until the second one has been tried.
  std::mutex m;
  // Two flags behind one mutex mark the handshake: `empezada` when the first run reaches its check
  // stage, and `probada` once the second run has been tried.
  std::condition_variable cambio;
  bool empezada = false, probada = false;
  // Runs for every event. It holds only the first run to reach the check stage, and it keeps
  // holding until the main thread sets `probada`.
  entorno.gancho = [&](std::string_view, const registro& d) {
    if (d["etapa"] != "revisando") return;
    std::unique_lock l(m);
    // A second run must not wait here, or it would deadlock against the held first run.
    if (empezada) return;  // a second run that got this far is not held
    empezada = true;
    // Wakes the main thread, which is waiting for `empezada`, before this thread blocks.
    cambio.notify_all();
    // Waiting releases the mutex, so the main thread can take it later to set `probada`.
    cambio.wait(l, [&] { return probada; });
  };
  // Optional because the thread fills it only after the run returns. It is read only after `join`.
  std::optional<Resultado<ResultadoAlta>> primera;
  // The first run goes through `ejecutar_alta` directly: `dar_de_alta` also asserts the flag is
  // clear, which is checked separately at the end.
  std::thread hilo([&] { primera = ejecutar_alta(c_alta, entorno, S, false, BOLETO); });
  {
    std::unique_lock l(m);
    // Guarantees the first run is in progress before the second is tried.
    cambio.wait(l, [&] { return empezada; });
  }
  // The second run is called directly because, through `dar_de_alta`, its own "not in progress"
  // check would fail while the first run is still held.
  EXPECT_EQ(ejecutar_alta(c_alta, entorno, S, false, BOLETO), falla(a::FALLO_OTRA_ALTA));
  EXPECT_TRUE(ALTA_EN_CURSO);  // still the first one's
  {
    std::lock_guard l(m);
    // Set under the lock so the hook's wait predicate sees it. Notifying after releasing the lock
    // lets the held thread proceed at once.
    probada = true;
  }
  cambio.notify_all();
  // Joined before `primera` is read, which also orders the thread's write before this read.
  hilo.join();
  ASSERT_TRUE(primera && *primera) << (primera ? primera->error() : "");
  EXPECT_FALSE(ALTA_EN_CURSO);
  // `comparar_pasos` checks every recorded event, so an exact match with NUEVO shows the refused
  // run published no progress of its own.
  comparar_pasos(NUEVO);
  comparar_lineas(lineas_de_exito());
  // The first run really finished: the phone ends owned by the agent's package.
  EXPECT_EQ(sim.telefono(S)->dueno, simulador::PAQUETE_AGENTE);
}

TEST_F(Alta, NoSeDaDeAltaMientrasSeInstalaLaActualizacionDelPrograma) {
  agregar();
  // Marks an update install as running, and the run must refuse before touching anything.
  INSTALANDO_ACTUALIZACION = true;
  EXPECT_EQ(dar_de_alta(), falla(a::FALLO_ACTUALIZANDO));
  // Cleared right away. SetUp also clears it before the next test.
  INSTALANDO_ACTUALIZACION = false;
  // Nothing reached the phone, no progress was published and the cable log is empty: the refusal
  // comes before the first log line.
  EXPECT_TRUE(sim.transcripcion().empty());
  EXPECT_TRUE(entorno.todos().empty());
  EXPECT_EQ(bitacora(), "");
}

// The journal takes the serial whole, as one field of each line.
TEST_F(Alta, UnSerialInvalidoEsUnSoloCampoEnElDiario) {
  // A space, an `ok=true` and a newline followed by a fake ok event test that the serial stays one
  // field in one journal line.
  const std::string serial = "R58N ok=true\nalta.ok serial=X";
  // The short ticket does not change the outcome, because the serial is checked first and gives
  // FALLO_SERIAL.
  EXPECT_EQ(dar_de_alta(serial, false, "corto"), falla(a::FALLO_SERIAL));
  for (std::string_view evento : {"alta.inicio", "alta.fallo"}) {
    // Reads the journal back through its file, one event name at a time.
    auto entradas = apoyo::entradas_de_diario(ruta_pendiente(), evento);
    // Exactly one entry each: the newline in the serial must not split the entry.
    ASSERT_EQ(entradas.size(), 1u) << evento;
    // The serial comes back whole, newline included.
    EXPECT_EQ(entradas[0]["datos"]["serial"], serial) << entradas[0];
    // The fake `ok=true` did not become a field of its own.
    EXPECT_FALSE(entradas[0]["datos"].contains("ok")) << entradas[0];
  }
  // The forged success line after the newline produced no journal entry.
  EXPECT_TRUE(apoyo::entradas_de_diario(ruta_pendiente(), "alta.ok").empty());
}

// A refused ticket ends the delivery: one broadcast, no query after it.
TEST_F(Alta, UnBoletoRechazadoNoLlevaOtraConsulta) {
  // The agent refuses every ticket with this reason.
  agregar([](auto& t) { t.agente.rechazar_boletos = "BOLETO_USADO"; });
  auto r = dar_de_alta();
  ASSERT_TRUE(r) << r.error();
  // A refused ticket is still a successful enrolment, with `boleto_invalido` as the delivery
  // outcome.
  EXPECT_EQ(r->entrega_boleto, ResultadoEntrega::boleto_invalido);
  std::vector<std::string> difusiones;
  // Collects the shell commands sent to the phone that are broadcasts.
  for (const std::string& servicio : servicios_de(S))
    if (contiene(servicio, "am broadcast")) difusiones.push_back(servicio);
  // Exactly one broadcast: no retry and no follow-up query after a refusal.
  ASSERT_EQ(difusiones.size(), 1u) << ::testing::PrintToString(difusiones);
  // That single broadcast is the ticket delivery.
  EXPECT_TRUE(contiene(difusiones[0], "--es boleto"));
  // The refusal reason is not written to the cable log.
  EXPECT_FALSE(contiene(bitacora(), "rechazo=")) << bitacora();
}

// The refusal is explained by what Android said: nothing more is asked of
// the phone about its accounts or users.
TEST_F(Alta, UnDuenoRechazadoSeExplicaConLoQueDijoAndroid) {
  // Both accounts and users would block the owner. The simulated Android names the users first.
  agregar([](auto& t) { t.cuentas = 1, t.usuarios = 2; });
  // The explanation follows Android's first refusal, "several users", with nothing combined from
  // other checks.
  EXPECT_EQ(dar_de_alta(), falla(explicar_fallo_de_dueno("several users")));
  // The run asks no separate account query to build its explanation.
  for (const std::string& servicio : servicios_de(S)) EXPECT_FALSE(contiene(servicio, "dumpsys account")) << servicio;
}

TEST_F(Alta, UnaPausaDeTresSegundosAntesDeRepetirElDueno) {
  agregar();
  // One unknown-admin refusal forces exactly one owner retry.
  sim.programar_falla(falla_en(DPM, "", DESCONOCIDO, 255));
  ASSERT_TRUE(dar_de_alta());
  // Exactly one recorded pause of 3000 before the retry, the three seconds the test's name gives,
  // and no other pause in the run.
  EXPECT_EQ(pausas(), std::vector<std::int64_t>{3000});
}

// ---- A phone's name -----------------------------------------------------------------------------

struct CasoNombre {
  // One case from the shared names file: why it exists, the maker and model as the phone reports
  // them, and the expected display name.
  std::string por_que, fabricante, modelo, nombre;
};
// Labels a failing case by its reason rather than by all its fields.
[[maybe_unused]] void PrintTo(const CasoNombre& c, std::ostream* os) { *os << c.por_que; }

// The interface names phones by the same rule: its tests read the same file.
std::vector<CasoNombre> casos_de_nombres() {
  // The same file the interface tests read, so both sides keep one naming rule.
  std::ifstream archivo(NOMBRES_JSON);
  std::vector<CasoNombre> casos;
  // Parsed without exceptions, so a broken file does not throw. The count test below is what
  // catches a table that read short.
  for (const auto& c : json::parse(archivo, nullptr, false))
    casos.push_back({c.at("porQue"), c.at("fabricante"), c.at("modelo"), c.at("nombre")});
  return casos;
}

class Nombres : public ::testing::TestWithParam<CasoNombre> {};

TEST_P(Nombres, LaMarcaComoLaEscribeElTelefonoYSinRepetir) {
  // Only maker and model go in, and the expected name must match exactly, spelling and capitals
  // included.
  EXPECT_EQ(a::nombre_del_telefono(GetParam().fabricante, GetParam().modelo), GetParam().nombre);
}

INSTANTIATE_TEST_SUITE_P(Tabla, Nombres, ::testing::ValuesIn(casos_de_nombres()));

// Guards the table itself: if the file were unreadable or short, the parameterised suite would
// have few or no cases and pass quietly, so at least 10 cases are required.
TEST(NombresCompartidos, LaTablaSeLee) { EXPECT_GE(casos_de_nombres().size(), 10u); }

// ---- The ticket ------------------------------------------------------------------------------

struct CasoBoleto {
  // Names the case in test output through the instantiation's lambda.
  std::string nombre;
  std::string boleto;
  // Whether `boleto_valido` must accept this text.
  bool valido;
};

class Boletos : public ::testing::TestWithParam<CasoBoleto> {};

// Exact equality with the expected verdict, for accepted and refused inputs alike.
TEST_P(Boletos, CuarentaYTresCaracteresSeguros) { EXPECT_EQ(boleto_valido(GetParam().boleto), GetParam().valido); }

// Cases built around the test ticket: exact, one trailing "=" accepted, two refused, one character
// fewer or more refused. The character cases replace the first or last character, so the length
// stays the same and only the character decides. "ñ" replaces two characters because it takes two
// bytes, which keeps the byte length. The empty string is refused.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Boletos,
    ::testing::Values(CasoBoleto{"Justo", BOLETO, true}, CasoBoleto{"ConRelleno", BOLETO + "=", true},
                      CasoBoleto{"DobleRelleno", BOLETO + "==", false}, CasoBoleto{"Corto", BOLETO.substr(1), false},
                      CasoBoleto{"Largo", BOLETO + "A", false}, CasoBoleto{"ConMas", "+" + BOLETO.substr(1), false},
                      CasoBoleto{"ConBarra", BOLETO.substr(1) + "/", false},
                      CasoBoleto{"ConPuntoYComa", BOLETO.substr(1) + ";", false},
                      CasoBoleto{"ConEspacio", " " + BOLETO.substr(1), false},
                      CasoBoleto{"NoAscii", "ñ" + BOLETO.substr(2), false}, CasoBoleto{"Vacio", "", false}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace alta_test
