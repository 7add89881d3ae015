// Scripted faults as the real client lives them: cut streams, hangs,
// failing commands, a phone that leaves and comes back.
#include <signal.h>

#include <thread>

#include "con_simulador.hpp"

using namespace prueba;
using simulador::Falla;
using simulador::Telefono;
using simulador::TipoFalla;

namespace {

// Every Fallas phone has the agent as device owner, so this listing always contains a Device Owner
// section.
const std::vector<std::string> POLITICAS{"-s", S, "shell", "dumpsys", "device_policy"};

class Fallas : public ConSimulador {
 protected:
  // Base setup loads the packages and starts the simulator; only then is the managed phone added.
  void SetUp() override {
    ConSimulador::SetUp();
    Telefono t = simulador::telefono_de_muestra(S);
    t.version_agente = 140;
    t.dueno = P;
    sim.agregar(t);
  }
};

TEST_F(Fallas, UnFlujoCortadoAntesDelFinalTerminaBienConLaSalidaAMedias) {
  const std::string parcial = "Current Device Policy Manager state:\n  Immutable state:\n";
  // corte sends only parcial and then closes the stream. The client still exits 0, with exactly
  // that text.
  sim.programar_falla({S, "dumpsys device_policy", TipoFalla::corte, parcial});
  Corrida cortada = adb(POLITICAS);
  EXPECT_EQ(cortada.codigo, 0);
  EXPECT_EQ(cortada.salida, parcial);
  // Used up: the next run sees the whole listing.
  EXPECT_NE(adb(POLITICAS).salida.find("Device Owner: "), std::string::npos);
}

TEST_F(Fallas, UnaSalidaProgramadaReemplazaALaDelTelefono) {
  // Both runs in the loop get the scripted error, so this fault is not used up after one match,
  // and quitar_fallas is needed before the phone answers for itself again.
  sim.programar_falla(
      {"", "dpm set-device-owner", TipoFalla::salida, "", "Error: Unknown command: set-device-owner\n", 1, 0});
  for (int i = 0; i < 2; ++i) {
    Corrida r = adb({"-s", S, "shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, "Error: Unknown command: set-device-owner\n");
  }
  sim.quitar_fallas();
  // With the faults removed, the real phone answers: its owner is already set.
  EXPECT_NE(adb({"-s", S, "shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO}).error.find("already set"),
            std::string::npos);
}

TEST_F(Fallas, UnaFallaDeOtroTelefonoNoToca) {
  // The empty prefix matches every request, but only for phone OTRO, so S answers normally.
  sim.programar_falla({"OTRO", "", TipoFalla::salida, "", "no\n", 3});
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).salida, "ok\n");
}

TEST_F(Fallas, CortarAntesDeElegirElTelefonoEsUnFalloDeProtocolo) {
  // An empty serial aims at host services. Cutting the transport request leaves the client without
  // a status, so it exits 1.
  sim.programar_falla({"", "host:tport:serial:", TipoFalla::corte});
  Corrida r = adb({"-s", S, "shell", "echo", "ok"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.error, "error: protocol fault (couldn't read status): Success\n");
}

// One way to make a request hang, and the client run that reaches it.
struct Cuelgue {
  std::string nombre;
  std::function<void(simulador::Simulador&)> preparar;
  std::vector<std::string> argumentos;
  friend void PrintTo(const Cuelgue& c, std::ostream* os) { *os << c.nombre; }
};

class Cuelgues : public Fallas, public ::testing::WithParamInterface<Cuelgue> {};

TEST_P(Cuelgues, ElClienteEsperaHastaQueLoCortanYElSimuladorLoSuelta) {
  const auto& c = GetParam();
  c.preparar(sim);
  ClienteAdb cliente(puerto, c.argumentos);
  // Waits until the simulator holds exactly one hanging request, so the kill below lands during
  // the hang and not before it.
  ASSERT_TRUE(sim.esperar_colgadas(1));
  EXPECT_TRUE(cliente.sigue_corriendo());
  // What it printed so far is lost with it: its stdout is a full buffer.
  EXPECT_EQ(cliente.matar().codigo, 128 + SIGKILL);
  // Once the client is killed, the simulator notices the closed connection and lets the hanging
  // request go.
  EXPECT_TRUE(sim.esperar_colgadas(0));
}

INSTANTIATE_TEST_SUITE_P(
    Fallas, Cuelgues,
    ::testing::Values(Cuelgue{"comando",
                              [](auto& s) {
                                // cuelgue writes the given text and then holds the connection
                                // open.
                                s.programar_falla({S, "dumpsys battery", TipoFalla::cuelgue, "Current"});
                              },
                              {"-s", S, "shell", "dumpsys", "battery"}},
                      Cuelgue{"agente",
                              [](auto& s) {
                                // The agent's receiver hangs, so the broadcast never completes.
                                s.cambiar(S, [](Telefono& t) { t.agente.conducta = simulador::Conducta::colgado; });
                              },
                              {"-s", S, "shell", "am", "broadcast", "-a", simulador::ACCION_ALTA, "-n",
                               simulador::RECEPTOR_ALTA, "--include-stopped-packages", "--ez", "consulta", "true"}},
                      Cuelgue{"instalacion",
                              [](auto& s) {
                                s.programar_falla({S, "cmd package 'install'", TipoFalla::cuelgue});
                              },
                              {"-s", S, "install", "-t", "-r", "-g", APK_NUEVO}},
                      Cuelgue{"servidor",
                              [](auto& s) {
                                // Hanging the very first host request blocks start-server itself.
                                s.programar_falla({"", "host:version", TipoFalla::cuelgue});
                              },
                              {"start-server"}}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(Fallas, DetenerElSimuladorSueltaLoQueColgaba) {
  sim.programar_falla({S, "echo", TipoFalla::cuelgue});
  ClienteAdb cliente(puerto, {"-s", S, "shell", "echo", "ok"});
  ASSERT_TRUE(sim.esperar_colgadas(1));
  // Stopping the simulator must let go of hanging requests; the client then sees its connection
  // closed with nothing printed.
  sim.detener();
  EXPECT_EQ(sim.colgadas(), 0);
  EXPECT_EQ(cliente.esperar().salida, "");
}

class Ausencia : public Fallas, public ::testing::WithParamInterface<std::string> {};

TEST_P(Ausencia, ElTelefonoSeVaYVuelveEnElEstadoPedido) {
  const std::string vuelve_como = GetParam();
  // The phone is absent for 30 s on the fake clock, then returns in state vuelve_como.
  sim.ausentar(S, std::chrono::seconds(30), vuelve_como);
  EXPECT_EQ(adb({"devices"}).salida, "List of devices attached\n\n");
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).error, "error: device '" + S + "' not found\n");

  // At 29 s the phone is still missing. The next second reaches the full 30 and brings it back.
  reloj.avanzar(std::chrono::seconds(29));
  EXPECT_EQ(adb({"devices"}).salida, "List of devices attached\n\n");
  reloj.avanzar(std::chrono::seconds(1));
  EXPECT_EQ(adb({"devices"}).salida, "List of devices attached\n" + S + "\t" + vuelve_como + "\n\n");
  // A new connection on the bus: a new transport.
  EXPECT_NE(adb({"devices", "-l"}).salida.find("transport_id:2\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fallas, Ausencia, ::testing::Values("device", "unauthorized"));

// A cable pulled just as a request arrives: the request is answered, the
// next run finds no phone, and the phone comes back on a new transport.
TEST_F(Fallas, UnaFallaConAusenciaSeLlevaAlTelefonoDespuesDeContestar) {
  // The fault answers "0\n" and then takes the phone away for 5 s.
  auto f = simulador::leer_falla(
      json{{"prefijo", "settings get global oem_unlock_allowed"}, {"salida", "0\n"}, {"ausencia", 5}});
  ASSERT_TRUE(f.has_value());
  sim.programar_falla(*f);
  EXPECT_EQ(adb({"-s", S, "shell", "settings", "get", "global", "oem_unlock_allowed"}).salida, "0\n");
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).error, "error: device '" + S + "' not found\n");
  reloj.avanzar(std::chrono::seconds(5));
  // The returning phone gets transport 2, since the first connection counted as 1.
  EXPECT_NE(adb({"devices", "-l"}).salida.find("transport_id:2\n"), std::string::npos);
  // Used up: the same request later leaves the phone where it is.
  EXPECT_EQ(adb({"-s", S, "shell", "settings", "get", "global", "oem_unlock_allowed"}).salida, "0\n");
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).salida, "ok\n");
}

// A cable pulled in the middle of a command: the phone may have done the
// work (`ejecuta`) or not; either way the client gets no answer from it.
struct CorteAMedias {
  std::string nombre;
  std::string prefijo;
  bool ejecuta;
  std::vector<std::string> argumentos;
  Corrida esperada;
  std::function<void(const Telefono&)> telefono;
  friend void PrintTo(const CorteAMedias& c, std::ostream* os) { *os << c.nombre; }
};

class CortesAMedias : public Fallas, public ::testing::WithParamInterface<CorteAMedias> {};

TEST_P(CortesAMedias, ElTelefonoSeVaConLaOrdenHechaONo) {
  const auto& c = GetParam();
  // The phone starts with no owner and no agent. The dpm rows then reinstall the agent so that
  // setting the owner can succeed.
  sim.cambiar(S, [](Telefono& t) { t.dueno.clear(), t.version_agente.reset(); });
  if (c.prefijo.starts_with("dpm")) sim.cambiar(S, [](Telefono& t) { t.version_agente = 140; });
  // ejecuta decides whether the phone carries out the command before the cut.
  auto f =
      simulador::leer_falla(json{{"prefijo", c.prefijo}, {"tipo", "corte"}, {"ausencia", 5}, {"ejecuta", c.ejecuta}});
  ASSERT_TRUE(f.has_value()) << f.error();
  sim.programar_falla(*f);
  Corrida r = adb(c.argumentos);
  EXPECT_EQ(r.codigo, c.esperada.codigo);
  EXPECT_EQ(r.salida, c.esperada.salida);
  EXPECT_EQ(r.error, c.esperada.error);
  // Straight after the cut the phone is gone. After 5 s it is back, and c.telefono checks what the
  // command left behind.
  EXPECT_EQ(adb({"devices"}).salida, "List of devices attached\n\n");
  reloj.avanzar(std::chrono::seconds(5));
  c.telefono(*sim.telefono(S));
}

// stderr must equal this prefix exactly: the client prints nothing after the colon.
const std::string FALLO_DE_INSTALACION = "adb: failed to install " + APK_INCLUIDO + ": ";

INSTANTIATE_TEST_SUITE_P(
    Fallas, CortesAMedias,
    ::testing::Values(CorteAMedias{"dueno_puesto",
                                   "dpm set-device-owner",
                                   true,
                                   {"-s", S, "shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO},
                                   {"", "", 0},
                                   [](const Telefono& t) { EXPECT_EQ(t.dueno, P); }},
                      CorteAMedias{"dueno_sin_poner",
                                   "dpm set-device-owner",
                                   false,
                                   {"-s", S, "shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO},
                                   {"", "", 0},
                                   [](const Telefono& t) { EXPECT_EQ(t.dueno, ""); }},
                      CorteAMedias{"instalado",
                                   "cmd package 'install'",
                                   true,
                                   {"-s", S, "install", "-t", "-r", "-g", APK_INCLUIDO},
                                   {"Performing Streamed Install\n", FALLO_DE_INSTALACION, 1},
                                   [](const Telefono& t) { EXPECT_TRUE(t.version_agente.has_value()); }},
                      CorteAMedias{"sin_instalar",
                                   "cmd package 'install'",
                                   false,
                                   {"-s", S, "install", "-t", "-r", "-g", APK_INCLUIDO},
                                   {"Performing Streamed Install\n", FALLO_DE_INSTALACION, 1},
                                   [](const Telefono& t) { EXPECT_FALSE(t.version_agente.has_value()); }}),
    [](const auto& info) { return info.param.nombre; });

// A runaway answer: a phone command's goes through whole; a host service's
// stops where its four hex digits of length do.
TEST_F(Fallas, UnaRespuestaEnorme) {
  // 3u << 20 is 3145728 bytes of the scripted word repeated. A phone command's stream has no
  // length limit, so all of it arrives.
  auto f = simulador::leer_falla(
      json{{"prefijo", "getprop ro.product.manufacturer"}, {"salida", "samsung"}, {"tamano", 3u << 20}});
  ASSERT_TRUE(f.has_value()) << f.error();
  sim.programar_falla(*f);
  Corrida r = adb({"-s", S, "shell", "getprop", "ro.product.manufacturer"});
  EXPECT_EQ(r.codigo, 0);
  ASSERT_EQ(r.salida.size(), 3u << 20);
  EXPECT_TRUE(r.salida.starts_with("samsungsamsung"));

  // A host reply carries a four-hex-digit length, so at most 0xffff bytes of the repeated 12-byte
  // entry arrive. 65535 = 12 × 5461 + 3 leaves a final "R58", and the client adds the newline
  // counted by the + 1.
  sim.programar_falla({"", "host:devices", TipoFalla::salida, "R58N\tdevice\n", "", 0, 1, 0, false, 1u << 20});
  std::string lista = adb({"devices"}).salida;
  EXPECT_EQ(lista.size(), std::string("List of devices attached\n").size() + 0xffff + 1) << lista.substr(0, 80);
  EXPECT_TRUE(lista.ends_with("R58N\tdevice\nR58\n")) << lista.substr(lista.size() - 20);
}

TEST_F(Fallas, QuitarUnAgenteDeUnTelefonoAusenteEsperaAQueVuelva) {
  // Without an owner, the uninstall can succeed once the phone is back.
  sim.cambiar(S, [](Telefono& t) { t.dueno.clear(); });
  sim.ausentar(S, std::chrono::seconds(10));
  ClienteAdb cliente(puerto, {"-s", S, "uninstall", P});
  // The client, not finding the phone, asks to wait for it. The simulator then counts one waiting
  // client until the clock brings the phone back.
  ASSERT_TRUE(sim.esperar(
      [](const auto& t) { return !t.empty() && t.back().servicio == "host-serial:" + S + ":wait-for-any-device"; }));
  EXPECT_TRUE(apoyo::esperar_hasta([&] { return sim.aguardando() == 1; }));
  EXPECT_TRUE(cliente.sigue_corriendo());
  reloj.avanzar(std::chrono::seconds(10));
  Corrida r = cliente.esperar();
  EXPECT_EQ(sim.aguardando(), 0);
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.salida, "Success\n");
  // stderr keeps both the not-found message and the waiting notice printed before the phone
  // returned.
  EXPECT_EQ(r.error, "error: device '" + S + "' not found\n- waiting for device -\n");
  EXPECT_FALSE(sim.telefono(S)->version_agente.has_value());
}

// Android refuses to remove its device owner, and the phone counts it.
TEST_F(Fallas, QuitarAlDuenoSeNiegaYSeCuenta) {
  // The Fallas phone has the agent as owner, so the removal is refused, counted once, and the
  // agent stays at 140.
  Corrida r = adb({"-s", S, "uninstall", P});
  EXPECT_EQ(r.salida, "Failure [DELETE_FAILED_DEVICE_POLICY_MANAGER]\n");
  EXPECT_EQ(sim.telefono(S)->desinstalaciones_negadas, 1);
  EXPECT_EQ(sim.telefono(S)->version_agente, 140u);
}

// A fault may let the first matching requests through.
TEST_F(Fallas, UnaFallaDejaPasarLasPrimeras) {
  // saltar 1 lets the first match through, answers the second, and is then used up, so the third
  // is answered by the phone again.
  auto f = simulador::leer_falla(json{{"prefijo", "echo"}, {"salida", "no\n"}, {"saltar", 1}});
  ASSERT_TRUE(f.has_value()) << f.error();
  sim.programar_falla(*f);
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).salida, "ok\n");
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).salida, "no\n");
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).salida, "ok\n");
}

// An old phone's install pushes the package first: a cable pulled at the
// end of the push leaves the file there or not, and the client's push fails.
class CorteDeLaCopia : public Fallas, public ::testing::WithParamInterface<bool> {};

TEST_P(CorteDeLaCopia, LaCopiaSeGuardaSoloSiSeHizo) {
  // protocolo_antiguo makes install push the file with sync: first, which is where the cut lands.
  sim.cambiar(S, [](Telefono& t) { t.dueno.clear(), t.version_agente.reset(), t.protocolo_antiguo = true; });
  simulador::Falla f{S, "sync:", TipoFalla::corte};
  f.ausencia = 5;
  f.ejecuta = GetParam();
  sim.programar_falla(f);
  Corrida r = adb({"-s", S, "install", "-t", "-r", "-g", APK_INCLUIDO});
  EXPECT_EQ(r.codigo, 255);
  EXPECT_TRUE(r.salida.starts_with("Performing Push Install\nadb: error: failed to copy ")) << r.salida;
  reloj.avanzar(std::chrono::seconds(5));
  // The pushed file stays only when the phone did the copy before the cut. Either way, no agent is
  // installed.
  EXPECT_EQ(sim.telefono(S)->archivos.contains("/data/local/tmp/agente.apk"), GetParam());
  EXPECT_FALSE(sim.telefono(S)->version_agente.has_value());
}

INSTANTIATE_TEST_SUITE_P(Fallas, CorteDeLaCopia, ::testing::Bool());

// 16 clients run at once, each echoing its own text, so any crossed answer between connections
// shows up. corridas is sized up front so each thread writes its own element.
TEST_F(Fallas, MuchosClientesALaVez) {
  std::vector<std::thread> hilos;
  std::vector<Corrida> corridas(16);
  for (std::size_t i = 0; i < corridas.size(); ++i)
    hilos.emplace_back([&, i] { corridas[i] = adb({"-s", S, "shell", "echo", "ok" + std::to_string(i)}); });
  for (auto& h : hilos) h.join();
  for (std::size_t i = 0; i < corridas.size(); ++i) EXPECT_EQ(corridas[i].salida, "ok" + std::to_string(i) + "\n");
}

}  // namespace
