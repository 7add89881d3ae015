// The simulated agent's answers to the enrolment broadcasts, as the real
// client prints them.
#include <functional>

#include "difusion.hpp"

namespace agente_test {

using namespace prueba;
using simulador::Agente;
using simulador::Conducta;
using simulador::Telefono;

namespace {

// One broadcast case: preparar shapes the demo phone before it is added, extras are the
// broadcast's arguments, and despues checks the agent state the simulator holds afterwards,
// checking nothing by default.
struct CasoAgente {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::vector<std::string> extras;
  std::string resultado;  // what follows the "Broadcasting" line
  std::function<void(const Agente&)> despues = [](const Agente&) {};
  // Lets the test framework print a case by its name.
  friend void PrintTo(const CasoAgente& c, std::ostream* os) { *os << c.nombre; }
};

// Sets only the installed version; registration and refusals stay as the demo phone has them.
void instalado(Telefono& t) { t.version_agente = 140; }

// Codes seen here: 0 with no agent or a silent one, 1 a ticket taken, 2 already registered, 3 a
// ticket refused, 4 not registered, with the last refusal as data. A fixed code, even -1, is
// printed as is and registers nothing. The mute case prints nothing after the Broadcasting line
// yet exits 0.
const CasoAgente CASOS[] = {
    {"consulta_sin_agente", [](Telefono&) {}, CONSULTA, "Broadcast completed: result=0\n"},
    {"consulta_registrado", [](Telefono& t) { instalado(t), t.agente.registrado = true; }, CONSULTA,
     "Broadcast completed: result=2\n"},
    {"consulta_sin_registro", instalado, CONSULTA, "Broadcast completed: result=4\n"},
    {"consulta_con_rechazo", [](Telefono& t) { instalado(t), t.agente.rechazo = "BOLETO_VENCIDO"; }, CONSULTA,
     "Broadcast completed: result=4, data=\"rechazado:BOLETO_VENCIDO\"\n"},
    {"boleto_tomado", instalado, ENTREGA, "Broadcast completed: result=1\n",
     [](const Agente& a) {
       // A taken ticket both registers the agent and is kept as its last ticket.
       EXPECT_TRUE(a.registrado);
       EXPECT_EQ(a.ultimo_boleto, BOLETO);
     }},
    {"boleto_ya_registrado", [](Telefono& t) { instalado(t), t.agente.registrado = true; }, ENTREGA,
     "Broadcast completed: result=2\n", [](const Agente& a) { EXPECT_EQ(a.ultimo_boleto, ""); }},
    {"boleto_rechazado", [](Telefono& t) { instalado(t), t.agente.rechazar_boletos = "BOLETO_USADO"; }, ENTREGA,
     "Broadcast completed: result=3\n",
     [](const Agente& a) {
       // A refused ticket leaves the agent unregistered and stores the reason a later status
       // broadcast reports.
       EXPECT_FALSE(a.registrado);
       EXPECT_EQ(a.rechazo, "BOLETO_USADO");
     }},
    {"boleto_sin_agente", [](Telefono&) {}, ENTREGA, "Broadcast completed: result=0\n"},
    {"codigo_negativo", [](Telefono& t) { instalado(t), t.agente.codigo_fijo = -1; }, ENTREGA,
     "Broadcast completed: result=-1\n", [](const Agente& a) { EXPECT_FALSE(a.registrado); }},
    {"silencioso", [](Telefono& t) { instalado(t), t.agente.conducta = Conducta::silencioso; }, CONSULTA,
     "Broadcast completed: result=0\n"},
    {"mudo", [](Telefono& t) { instalado(t), t.agente.conducta = Conducta::mudo; }, ENTREGA, ""},
};

class Difusion : public ConSimulador, public ::testing::WithParamInterface<CasoAgente> {};

// Every case expects exit code 0 and an empty error stream; only the text after INTENTO differs.
TEST_P(Difusion, ElAgenteContestaConSuCodigo) {
  const auto& c = GetParam();
  Telefono t = simulador::telefono_de_muestra(S);
  c.preparar(t);
  sim.agregar(t);
  Corrida r = adb(difusion(c.extras));
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.salida, INTENTO + c.resultado);
  EXPECT_EQ(r.error, "");
  // Reads the agent from the simulator's copy, since agregar received a copy of t.
  c.despues(sim.telefono(S)->agente);
}

INSTANTIATE_TEST_SUITE_P(Agente, Difusion, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return info.param.nombre; });

TEST_F(ConSimulador, UnBoletoRechazadoQuedaComoMotivoEnLaConsultaSiguiente) {
  Telefono t = simulador::telefono_de_muestra(S);
  instalado(t);
  t.agente.rechazar_boletos = "BOLETO_VENCIDO";
  sim.agregar(t);
  ASSERT_EQ(adb(difusion(ENTREGA)).salida, INTENTO + "Broadcast completed: result=3\n");
  EXPECT_EQ(adb(difusion(CONSULTA)).salida,
            INTENTO + "Broadcast completed: result=4, data=\"rechazado:BOLETO_VENCIDO\"\n");
  // Clearing the blanket refusal lets the next ticket be taken, after which the status turns from
  // 4 to 2.
  sim.cambiar(S, [](Telefono& t) { t.agente.rechazar_boletos.clear(); });
  EXPECT_EQ(adb(difusion(ENTREGA)).salida, INTENTO + "Broadcast completed: result=1\n");
  EXPECT_EQ(adb(difusion(CONSULTA)).salida, INTENTO + "Broadcast completed: result=2\n");
}

TEST_F(ConSimulador, SinIncluirPaquetesDetenidosLaDifusionNoLlegaAlAgente) {
  Telefono t = simulador::telefono_de_muestra(S);
  instalado(t);
  sim.agregar(t);
  // Built by hand instead of with difusion; the test only looks for result=0 anywhere in the
  // output and checks that the agent stayed unregistered.
  Corrida r = adb({"-s", S, "shell", "am", "broadcast", "-a", simulador::ACCION_ALTA, "-n", simulador::RECEPTOR_ALTA,
                   "--es", "boleto", BOLETO});
  EXPECT_NE(r.salida.find("Broadcast completed: result=0\n"), std::string::npos) << r.salida;
  EXPECT_FALSE(sim.telefono(S)->agente.registrado);
}

TEST_F(ConSimulador, QuitarElAgenteBorraSuRegistroYSuExencion) {
  Telefono t = simulador::telefono_de_muestra(S);
  instalado(t);
  t.agente.registrado = true;
  t.exentos = {P};
  sim.agregar(t);
  // Once uninstalled, the status broadcast answers 0 as on a phone without the agent, and the
  // whitelist dump holds no "user," entry.
  ASSERT_EQ(adb({"-s", S, "uninstall", P}).salida, "Success\n");
  EXPECT_EQ(adb(difusion(CONSULTA)).salida, INTENTO + "Broadcast completed: result=0\n");
  EXPECT_EQ(adb({"-s", S, "shell", "dumpsys", "deviceidle", "whitelist"}).salida.find("user,"), std::string::npos);
}

}  // namespace

}  // namespace agente_test
