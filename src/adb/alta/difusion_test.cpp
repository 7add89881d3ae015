// The agent query and the ticket delivery through the real client and the
// simulated agent: what reaches the phone, what is answered, what is logged
// and told to the operator, and that the ticket never leaves the broadcast.
#include "alta.hpp"
#include "prueba_telefonos.hpp"

namespace difusion_test {

namespace {

using namespace std::chrono_literals;
using prueba::BOLETO;
using prueba::ConAgente;
using prueba::S;
using simulador::Conducta;
using simulador::Simulador;
using simulador::Telefono;
using simulador::TipoFalla;

// Prefix matched against each service request the simulator records for the phone; difusiones()
// counts the requests that start with it, so every am broadcast run counts whatever extras it
// carried.
const std::string DIFUSION = "shell,v2,raw:am broadcast";
// The line the tool prints when a broadcast goes out. SinLineaYDespuesTomado fakes a run whose
// output is only this line, with "Broadcasting:" and no result, which respuesta_perdida in
// entrega.cpp reads as an answer that was lost.
const std::string INTENTO =
    "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 "
    "cmp=work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver (has extras) }\n";

// Gives the sample phone an agent at version 140 and makes the agent package its owner. Cases
// built without it keep a phone with no agent, and those are answered "sin-agente".
void instalado(Telefono& t) { t.version_agente = 140, t.dueno = simulador::PAQUETE_AGENTE; }

// Substring test used to show that the ticket appears in no log, journal or event data.
bool contiene(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

class ConElAgente : public ConAgente {
 protected:
  // starts_with yields a bool, so each matching request adds 1 and each other request adds 0.
  std::size_t difusiones() const {
    std::size_t n = 0;
    for (const auto& s : servicios_de(S)) n += s.starts_with(DIFUSION);
    return n;
  }
  // The cable-log lines written during the test, in order, which the tables compare whole.
  std::vector<std::string> lineas() const { return lineas_de_bitacora(); }
};

// ---- The query ----------------------------------------------------------------------

struct Consulta {
  std::string nombre;
  // Builds the simulated phone for the case before the query runs.
  std::function<void(Simulador&)> preparar;
  // The exact answer expected from consultar_alta, either a ConsultaAlta or the operator's failure
  // text.
  Resultado<ConsultaAlta> respuesta;
  std::string linea;  // the cable-log line
};

class ConsultarAlta : public ConElAgente, public ::testing::WithParamInterface<Consulta> {};

// Each case asks once, so it expects exactly one log line. Only a phone in state "device" gets a
// broadcast. TelefonoAusente expects 0 broadcasts, while ElTelefonoFalla still expects 1, because
// its programmed failure hits a broadcast that did run.
TEST_P(ConsultarAlta, LoQueDiceElAgente) {
  GetParam().preparar(sim);
  EXPECT_EQ(consultar_alta(ca, S), GetParam().respuesta);
  EXPECT_EQ(lineas(), std::vector<std::string>{GetParam().linea});
  EXPECT_EQ(difusiones(), sim.telefono(S)->estado == "device" ? 1u : 0u);
}

// Returns a preparer that takes the sample phone for S, applies the case's change and adds the
// phone to the simulator. The change is captured by value, so the lambda can outlive the call that
// made it.
auto telefono(std::function<void(Telefono&)> cambio) {
  return [cambio](Simulador& s) {
    auto t = simulador::telefono_de_muestra(S);
    cambio(t);
    s.agregar(t);
  };
}
// Installs the agent first and then hands the case only the agent to edit, so the agent cases
// never need to repeat instalado.
auto con_agente(std::function<void(simulador::Agente&)> cambio) {
  return telefono([cambio](Telefono& t) { instalado(t), cambio(t.agente); });
}

// Operator text expected when the phone is gone, as in TelefonoAusente.
const std::string DESCONECTADO = "El teléfono ya no está conectado. Volvé a enchufar el cable y probá de nuevo.";
// Operator text expected when the broadcast runs but fails, as in ElTelefonoFalla.
const std::string SIN_RESPUESTA =
    "No pudimos preguntarle al teléfono. Desconectá y volvé a conectar el cable, y probá de nuevo.";

// Silencioso, Mudo and CodigoNegativo all fold into "sin-agente", the same answer as a phone with
// no agent. "rechazo=" is added to the log line only when the agent has a refusal. The name
// generator uses nombre as the test name, so each name has to be unique and valid as an
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConsultarAlta,
    ::testing::Values(
        Consulta{"SinAgente", telefono([](Telefono&) {}), ConsultaAlta{"sin-agente"},
                 "alta.consulta serial=R58N123ABC resultado=sin-agente"},
        Consulta{"Registrado", con_agente([](auto& a) { a.registrado = true; }), ConsultaAlta{"registrado"},
                 "alta.consulta serial=R58N123ABC resultado=registrado"},
        Consulta{"SinRegistro", con_agente([](auto&) {}), ConsultaAlta{"sin-registro"},
                 "alta.consulta serial=R58N123ABC resultado=sin-registro"},
        Consulta{"ConRechazo", con_agente([](auto& a) { a.rechazo = "BOLETO_VENCIDO"; }),
                 ConsultaAlta{"sin-registro", "BOLETO_VENCIDO"},
                 "alta.consulta serial=R58N123ABC resultado=sin-registro rechazo=BOLETO_VENCIDO"},
        Consulta{"Silencioso", con_agente([](auto& a) { a.conducta = Conducta::silencioso; }),
                 ConsultaAlta{"sin-agente"}, "alta.consulta serial=R58N123ABC resultado=sin-agente"},
        Consulta{"Mudo", con_agente([](auto& a) { a.conducta = Conducta::mudo; }), ConsultaAlta{"sin-agente"},
                 "alta.consulta serial=R58N123ABC resultado=sin-agente"},
        Consulta{"CodigoNegativo", con_agente([](auto& a) { a.codigo_fijo = -1; }), ConsultaAlta{"sin-agente"},
                 "alta.consulta serial=R58N123ABC resultado=sin-agente"},
        Consulta{"TelefonoAusente", telefono([](Telefono& t) { t.estado = "ausente"; }), fallo(DESCONECTADO),
                 "alta.consulta serial=R58N123ABC error=\"error: device 'R58N123ABC' not found\""},
        Consulta{
            "ElTelefonoFalla",
            [](Simulador& s) {
              // Builds the preparer and runs it right away on this simulator, before the failure
              // is programmed on top.
              telefono(instalado)(s);
              // The logged error quotes the failure text without its trailing newline.
              s.programar_falla({"", "am broadcast", TipoFalla::salida, "", "Error: Activity manager busy\n", 1, 1});
            },
            fallo(SIN_RESPUESTA), "alta.consulta serial=R58N123ABC error=\"Error: Activity manager busy\""}),
    [](const auto& info) { return info.param.nombre; });

// A serial beginning with '-' is refused before any command runs: the simulator's transcript stays
// empty and nothing is logged, not even an alta.consulta line.
TEST_F(ConElAgente, UnSerialQueEmpiezaConGuionNoSeUsa) {
  agregar();
  EXPECT_EQ(consultar_alta(ca, "-H"), fallo("Este teléfono informa un número de serie que no podemos usar."));
  EXPECT_TRUE(sim.transcripcion().empty());
  EXPECT_EQ(bitacora(), "");
}

// ---- The ticket --------------------------------------------------------------------

struct Paso {
  // One alta-progreso event reduced to its stage and attempt number; the other fields are checked
  // in entregar().
  std::string etapa;
  std::uint32_t intento;
  bool operator==(const Paso&) const = default;
  // Lets gtest print a mismatch as "etapa/intento" rather than as raw bytes.
  friend void PrintTo(const Paso& p, std::ostream* os) { *os << p.etapa << "/" << p.intento; }
};

struct Entrega {
  std::string nombre;
  std::function<void(Simulador&)> preparar;
  ResultadoEntrega resultado;
  // The number of am broadcast runs the phone recorded, counted by difusiones().
  std::size_t difusiones;
  std::vector<std::int64_t> pausas;  // only checked when the phone never left
  std::vector<Paso> pasos;           // the "alta-progreso" events
  std::vector<std::string> lineas;   // the cable log
  // Set for the cases where the phone drops out or loses permission. There the wait for the cable
  // adds its own sleeps, so pausas is not compared.
  bool ausente = false;
};

class EntregarBoleto : public ConElAgente, public ::testing::WithParamInterface<Entrega> {
 protected:
  // Delivers, then checks that the ticket reached the phone only.
  ResultadoEntrega entregar(const ContextoAdb& c) {
    DIARIO_ACTIVO = true;
    ResultadoEntrega r = entregar_boleto(c, entorno, S, BOLETO);
    // Runs for every case, not only the one that checks masking: neither the cable log nor the
    // journal may hold the ticket.
    EXPECT_FALSE(contiene(bitacora(), BOLETO)) << bitacora();
    EXPECT_FALSE(contiene(diario(), BOLETO)) << diario();
    for (const auto& e : entorno.eventos()) {
      EXPECT_EQ(e.nombre, "alta-progreso");
      EXPECT_FALSE(contiene(volcar(e.datos), BOLETO));
      EXPECT_EQ(e.datos["serial"], S);
      // Any stage other than esperando-cable is checked against ENTREGANDO_BOLETO's text, so every
      // event must carry exactly the text of its own stage.
      const alta::Etapa& etapa =
          e.datos["etapa"] == alta::ESPERANDO_CABLE.etapa ? alta::ESPERANDO_CABLE : alta::ENTREGANDO_BOLETO;
      EXPECT_EQ(e.datos["texto"], etapa.texto);
    }
    return r;
  }
  // Events in the order they were emitted, so the tables check both the sequence and the attempt
  // numbers.
  std::vector<Paso> pasos() const {
    std::vector<Paso> r;
    for (const auto& e : entorno.eventos()) r.push_back({e.datos["etapa"], e.datos["intento"]});
    return r;
  }
  // Collects the events that entregar_boleto emits, which pasos() and the checks in entregar()
  // read.
  apoyo::EntornoDePrueba entorno;
};

TEST_P(EntregarBoleto, IntentosPausasYEsperas) {
  const auto& caso = GetParam();
  caso.preparar(sim);
  // entregar() also runs the checks that the ticket did not leak.
  EXPECT_EQ(entregar(ca), caso.resultado);
  EXPECT_EQ(difusiones(), caso.difusiones);
  EXPECT_EQ(pasos(), caso.pasos);
  EXPECT_EQ(lineas(), caso.lineas);
  if (!caso.ausente) {
    EXPECT_EQ(pausas(), caso.pausas);
  }
}

// Builds the log line entregar_boleto writes for attempt n. For example, linea(2, "resultado=1
// entrega=entregado") gives "alta.boleto intento=2 resultado=1 entrega=entregado".
std::string linea(int n, std::string_view resto) {
  return "alta.boleto intento=" + std::to_string(n) + " " + std::string(resto);
}
// The three lines of a delivery in which all three attempts (INTENTOS_DE_ENTREGA) end the same
// way.
std::vector<std::string> tres(std::string_view resto) { return {linea(1, resto), linea(2, resto), linea(3, resto)}; }
// One 2 s pause follows each attempt that got no answer or failed with an ordinary error, the last
// attempt included, because entregar_boleto sleeps before the loop checks n again.
const std::vector<std::int64_t> TRES_PAUSAS = {2000, 2000, 2000};
// Error field logged when the phone is not found.
const std::string NO_ESTA = "error=\"error: device 'R58N123ABC' not found\"";
// Error field logged when the phone has withdrawn permission; the whole tool message is quoted.
const std::string SIN_PERMISO =
    "error=\"error: device unauthorized. This adb server's $ADB_VENDOR_KEYS is not set Try 'adb kill-server' if that "
    "seems wrong. Otherwise check for a confirmation dialog on your device.\"";

// Codes 1, 2 and 3 map to entregado, ya-registrado and boleto-invalido after a single broadcast.
// YaRegistrado stays ya_registrado because no earlier answer was lost.
INSTANTIATE_TEST_SUITE_P(
    Tabla, EntregarBoleto,
    ::testing::Values(Entrega{"Entregado",
                              telefono(instalado),
                              ResultadoEntrega::entregado,
                              1,
                              {},
                              {},
                              {linea(1, "resultado=1 entrega=entregado")}},
                      Entrega{"YaRegistrado",
                              con_agente([](auto& a) { a.registrado = true; }),
                              ResultadoEntrega::ya_registrado,
                              1,
                              {},
                              {},
                              {linea(1, "resultado=2 entrega=ya-registrado")}},
                      Entrega{"Rechazado",
                              con_agente([](auto& a) { a.rechazar_boletos = "BOLETO_USADO"; }),
                              ResultadoEntrega::boleto_invalido,
                              1,
                              {},
                              {},
                              {linea(1, "resultado=3 entrega=boleto-invalido")}},
                      Entrega{
                          "SinLineaYDespuesTomado",
                          [](Simulador& s) {
                            // The first run prints only INTENTO, so it is logged as "resultado=?"
                            // with sin-respuesta and marked as a lost answer. After one 2000 ms
                            // pause the second run returns 1.
                            telefono(instalado)(s);
                            // The programmed failure applies to the "am broadcast" run; how long
                            // it lasts is set by its trailing fields.
                            s.programar_falla({"", "am broadcast", TipoFalla::salida, INTENTO, "", 0, 1});
                          },
                          ResultadoEntrega::entregado,
                          2,
                          {2000},
                          {},
                          {linea(1, "resultado=? entrega=sin-respuesta"), linea(2, "resultado=1 entrega=entregado")}},
                      Entrega{"Silencioso",
                              con_agente([](auto& a) { a.conducta = Conducta::silencioso; }),
                              ResultadoEntrega::sin_respuesta,
                              3,
                              TRES_PAUSAS,
                              {},
                              tres("resultado=0 entrega=sin-respuesta")},
                      Entrega{"CodigoNegativo",
                              con_agente([](auto& a) { a.codigo_fijo = -1; }),
                              ResultadoEntrega::sin_respuesta,
                              3,
                              TRES_PAUSAS,
                              {},
                              tres("resultado=-1 entrega=sin-respuesta")},
                      Entrega{"SinAgente",
                              telefono([](Telefono&) {}),
                              ResultadoEntrega::sin_respuesta,
                              3,
                              TRES_PAUSAS,
                              {},
                              tres("resultado=0 entrega=sin-respuesta")},
                      // The tool may repeat what it was given: the log shows the mask.
                      Entrega{"FallaConElBoleto",
                              [](Simulador& s) {
                                // The failing tool prints the ticket twice. The log shows both
                                // copies replaced by "[boleto]", and the ordinary error leads to
                                // three attempts with 2 s pauses.
                                telefono(instalado)(s);
                                // The failure text interpolates the ticket itself, so a lack of
                                // masking would show in all three log lines.
                                s.programar_falla({"", "am broadcast", TipoFalla::salida, "",
                                                   "Error: bad extra 'boleto' = '" + BOLETO + "' (" + BOLETO + ")\n", 1,
                                                   0});
                              },
                              ResultadoEntrega::sin_respuesta,
                              3,
                              TRES_PAUSAS,
                              {},
                              tres("error=\"Error: bad extra 'boleto' = '[boleto]' ([boleto])\"")},
                      // A withdrawn permission is a lost connection: the operator may
                      // allow the computer while the phone is waited for.
                      Entrega{"SinPermiso",
                              telefono([](Telefono& t) { instalado(t), t.estado = "unauthorized"; }),
                              ResultadoEntrega::sin_respuesta,
                              0,
                              {},
                              {{"esperando-cable", 1}},
                              {linea(1, SIN_PERMISO)},
                              true},
                      Entrega{"SinPermisoQueSeConcede",
                              [](Simulador& s) {
                                // Attempt 1 fails with the withdrawn-permission error, and the
                                // wait for the phone emits esperando-cable 1. When the phone is
                                // back, entregando-boleto 2 is emitted and attempt 2 delivers
                                // after a single recorded broadcast.
                                telefono(instalado)(s);
                                s.ausentar(S, 5s);
                                s.cambiar(S, [](Telefono& t) { t.estado = "unauthorized"; });
                              },
                              ResultadoEntrega::entregado,
                              1,
                              {},
                              {{"esperando-cable", 1}, {"entregando-boleto", 2}},
                              {linea(1, SIN_PERMISO), linea(2, "resultado=1 entrega=entregado")},
                              true},
                      Entrega{"CableCortadoSinVuelta",
                              [](Simulador& s) {
                                // The phone stays gone for longer than the cable wait, so after
                                // the first failure the wait gives up and no broadcast reaches the
                                // phone.
                                telefono(instalado)(s);
                                s.ausentar(S, 1h);
                              },
                              ResultadoEntrega::sin_respuesta,
                              0,
                              {},
                              {{"esperando-cable", 1}},
                              {linea(1, NO_ESTA)},
                              true},
                      Entrega{"CableCortadoQueVuelve",
                              [](Simulador& s) {
                                // Gone only 5 s: the wait sees the phone return within its limit,
                                // and attempt 2 delivers.
                                telefono(instalado)(s);
                                s.ausentar(S, 5s);
                              },
                              ResultadoEntrega::entregado,
                              1,
                              {},
                              {{"esperando-cable", 1}, {"entregando-boleto", 2}},
                              {linea(1, NO_ESTA), linea(2, "resultado=1 entrega=entregado")},
                              true}),
    [](const auto& info) { return info.param.nombre; });

// A phone may echo the ticket without the padding it was sent with.
TEST_F(EntregarBoleto, ElBoletoSinRellenoTambienSeTapa) {
  telefono(instalado)(sim);
  // The ticket is sent with a padding "=". The failure text echoes the padded form and also the
  // bare one, and enmascarar masks both: first "BOLETO=" and then, with the "=" stripped,
  // "BOLETO".
  const std::string con_relleno = BOLETO + "=";
  sim.programar_falla(
      {"", "am broadcast", TipoFalla::salida, "", "Error: bad extra '" + con_relleno + "' (" + BOLETO + ")\n", 1, 0});
  DIARIO_ACTIVO = true;
  // Calls entregar_boleto directly rather than entregar(), because the ticket sent here is
  // con_relleno, not BOLETO.
  EXPECT_EQ(entregar_boleto(ca, entorno, S, con_relleno), ResultadoEntrega::sin_respuesta);
  EXPECT_FALSE(contiene(bitacora(), BOLETO)) << bitacora();
  EXPECT_FALSE(contiene(diario(), BOLETO)) << diario();
  EXPECT_EQ(lineas(), tres("error=\"Error: bad extra '[boleto]' ([boleto])\""));
  // The agent's last received ticket stays empty, which shows the failing broadcast never handed
  // it over.
  EXPECT_EQ(sim.telefono(S)->agente.ultimo_boleto, "") << "the failing tool never reached the agent";
}

TEST_F(EntregarBoleto, ElCableQueVuelveSigueSinLaPausaDeDosSegundos) {
  telefono(instalado)(sim);
  sim.ausentar(S, 5s);
  // Reads the test clock before the call, so the elapsed time covers only the delivery.
  std::int64_t antes = esperas.monotono_ms();
  ASSERT_EQ(entregar(ca), ResultadoEntrega::entregado);
  auto todas = pausas();
  ASSERT_FALSE(todas.empty());
  // The recorded sleeps end with a 1200 ms one and contain no 2000 ms pause, because tras_un_fallo
  // returns otro_ya once the phone is back and entregar_boleto skips PAUSA_SIN_RESPUESTA.
  EXPECT_EQ(todas.back(), 1200);
  EXPECT_EQ(std::count(todas.begin(), todas.end(), 2000), 0);
  EXPECT_LT(esperas.monotono_ms() - antes, 90'000);
  EXPECT_EQ(sim.telefono(S)->agente.ultimo_boleto, BOLETO);
}

TEST_F(EntregarBoleto, ElCableQueNoVuelveSeEsperaNoventaSegundos) {
  telefono(instalado)(sim);
  sim.ausentar(S, 1h);
  std::int64_t antes = esperas.monotono_ms();
  ASSERT_EQ(entregar(ca), ResultadoEntrega::sin_respuesta);
  // With the phone gone for an hour, the wait gives up after exactly 90 400 ms on the test clock,
  // and no further attempt follows.
  EXPECT_EQ(esperas.monotono_ms() - antes, 90'400);
}

// Every time-out is a lost connection: after each one the phone is waited
// for (it is there: back at once) and the next attempt follows without the
// 2 s pause.
TEST_F(EntregarBoleto, UnAgenteColgadoEsUnaConexionPerdida) {
  // The agent hangs on each broadcast; the context below swaps in a clock tied to the simulator's
  // count of hung runs.
  con_agente([](auto& a) { a.conducta = Conducta::colgado; })(sim);
  prueba::RelojQueSalta salta([&] { return sim.colgadas() > 0; });
  ContextoAdb c{RECURSOS_DE_PRUEBA, &salta, &esperas};
  EXPECT_EQ(entregar(c), ResultadoEntrega::sin_respuesta);
  // Each of the three runs ends with the 60-second time-out error.
  EXPECT_EQ(lineas(), tres("error=\"adb no respondio en 60 segundos\""));
  // Trace: attempt 1 times out, giving esperando-cable 1 and then, once the phone is found,
  // entregando-boleto 2. Attempt 2 gives esperando-cable 2 and entregando-boleto 3. Attempt 3
  // gives only esperando-cable 3, because tras_un_fallo emits the next stage only while n < 3.
  EXPECT_EQ(pasos(), (std::vector<Paso>{{"esperando-cable", 1},
                                        {"entregando-boleto", 2},
                                        {"esperando-cable", 2},
                                        {"entregando-boleto", 3},
                                        {"esperando-cable", 3}}));
  // One 1200 ms sleep per wait and no 2000 ms pause, since every time-out takes the otro_ya path.
  EXPECT_EQ(pausas(), (std::vector<std::int64_t>{1200, 1200, 1200}));
}

// A refused ticket is remembered: the next query tells why.
TEST_F(EntregarBoleto, ElRechazoQuedaParaLaConsulta) {
  // The agent refuses every ticket with BOLETO_USADO; the query that follows reports that refusal
  // beside "sin-registro".
  con_agente([](auto& a) { a.rechazar_boletos = "BOLETO_USADO"; })(sim);
  ASSERT_EQ(entregar(ca), ResultadoEntrega::boleto_invalido);
  EXPECT_EQ(consultar_alta(ca, S), (ConsultaAlta{"sin-registro", "BOLETO_USADO"}));
}

}  // namespace

}  // namespace difusion_test
