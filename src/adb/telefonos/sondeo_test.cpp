// The probe and the phone list through the real client, with a fake clock
// for the cache's ages and the state thresholds.
#include "prueba_telefonos.hpp"

namespace sondeo_test {

namespace {

using namespace std::chrono_literals;
using prueba::ConTelefonos;
using prueba::S;
using simulador::TipoFalla;

// Each shell command the client sends is recorded by the simulator as one "shell,v2,raw:" service
// string; the tests compare these strings.
const std::string ECO = "shell,v2,raw:echo ok";
const std::string FABRICANTE = "shell,v2,raw:getprop ro.product.manufacturer";
const std::string MODELO =
    "shell,v2,raw:getprop ro.product.marketname; getprop ro.product.vendor.marketname; getprop ro.product.model";
const std::string ANDROID = "shell,v2,raw:getprop ro.build.version.release";
const std::string PAQUETES = "shell,v2,raw:pm list packages work.brenik.morvasta";
const std::string POLITICAS = "shell,v2,raw:dumpsys device_policy";
const std::string VERSION = "shell,v2,raw:dumpsys package work.brenik.morvasta";
const std::string BATERIA = "shell,v2,raw:dumpsys battery";
// Everything a phone seen for the first time is asked, in this order: echo, manufacturer, model,
// Android version, agent state (package list, then policy dump), then battery. VERSION joins only
// when the agent is device owner.
const std::vector<std::string> TODO = {ECO, FABRICANTE, MODELO, ANDROID, PAQUETES, POLITICAS, BATERIA};
// What a refresh of a known phone asks when nothing it knew is missing.
const std::vector<std::string> REPASO = {ECO, BATERIA};
// A copy still fresh: nothing is asked.
const std::vector<std::string> NADA = {};

class Sondeo : public ConTelefonos {
 protected:
  // One probe; the transcript is cleared first, so servicios_de() shows
  // only what this probe asked.
  std::vector<Telefono> sondear() {
    sim.borrar_transcripcion();
    auto r = sondear_telefonos(c);
    // On failure the error detail is printed and an empty list is returned, so the caller's own
    // checks fail without throwing.
    EXPECT_TRUE(r) << (r ? "" : r.error().detalle);
    return r.value_or(std::vector<Telefono>{});
  }
  Telefono uno() {
    auto lista = sondear();
    EXPECT_EQ(lista.size(), 1u);
    // An empty list gives a default Telefono, so the caller's field checks fail instead of reading
    // past the end.
    return lista.empty() ? Telefono{} : lista.front();
  }
  void agregar(const std::function<void(simulador::Telefono&)>& cambio = {}) {
    // A sample phone under serial S, optionally changed before it is plugged into the simulator.
    auto t = simulador::telefono_de_muestra(S);
    if (cambio) cambio(t);
    sim.agregar(t);
  }
  void cambiar(const std::function<void(simulador::Telefono&)>& cambio) { sim.cambiar(S, cambio); }
};

TEST_F(Sondeo, UnTelefonoListo) {
  agregar();
  Telefono t = uno();
  // version_agente_incluida is 140, from the shipped version file. The battery of 85 and the
  // identity come from the sample phone.
  EXPECT_EQ(t, (Telefono{S, "device", "samsung", "Galaxy A52", "13", "listo", "", "", 0, false, std::nullopt, 140,
                         false, false, "", 85, false}));
  EXPECT_EQ(servicios_de(S), TODO);
}

TEST_F(Sondeo, UnTelefonoQueContestaNoSePreguntaDeNuevoHastaLos45Segundos) {
  agregar();
  uno();
  cambiar([](auto& t) { t.bateria = 60; });
  // Ages are whole seconds by integer division: 44 999 ms is 44 s, under 45, so the cached copy,
  // with battery 85, is returned untouched.
  reloj.avanzar(44'999ms);
  Telefono t = uno();
  EXPECT_EQ(servicios_de(S), NADA);
  // Time in the same state counts from when the phone entered it, not from the last question.
  EXPECT_EQ(t.segundos_asi, 44u);
  EXPECT_EQ(t.bateria, 85);

  // At 45 000 ms the age reaches 45 s and a refresh runs.
  reloj.avanzar(1ms);
  t = uno();
  EXPECT_EQ(servicios_de(S), REPASO);  // identity and who holds it kept; the battery read again
  EXPECT_EQ(t.segundos_asi, 45u);
  EXPECT_EQ(t.bateria, 60);
  EXPECT_EQ(t.fabricante, "samsung");
}

// Who holds a phone is kept while it stays on the cable: what changes it
// (the enrolment, the agent update) forgets the phone first.
TEST_F(Sondeo, UnTelefonoNuestroGuardaQuienLoTieneHastaQueSeLoOlvida) {
  // The device owner is our agent at version 139 while 140 ships, so an update is pending. VERSION
  // is read only because the owner is ours.
  agregar([](auto& t) { t.version_agente = 139, t.dueno = simulador::PAQUETE_AGENTE; });
  Telefono t = uno();
  EXPECT_EQ(servicios_de(S),
            (std::vector<std::string>{ECO, FABRICANTE, MODELO, ANDROID, PAQUETES, POLITICAS, VERSION, BATERIA}));
  EXPECT_TRUE(t.ya_configurado);
  EXPECT_EQ(t.version_agente, 139u);
  EXPECT_EQ(t.version_agente_incluida, 140u);
  EXPECT_TRUE(t.actualizacion_pendiente);

  // The phone changes behind the cache, losing its owner and its agent version, so the next result
  // comes from what was kept.
  cambiar([](auto& t) { t.dueno = "", t.version_agente.reset(); });
  reloj.avanzar(45s);
  t = uno();
  EXPECT_EQ(servicios_de(S), REPASO);  // neither the holder nor the known version is read again
  EXPECT_TRUE(t.ya_configurado);
  EXPECT_EQ(t.version_agente, 139u);

  // Forgetting drops the copy, so the next probe runs the full chain and sees the changed phone.
  olvidar_telefono(S);
  t = uno();
  EXPECT_EQ(servicios_de(S), TODO);
  EXPECT_FALSE(t.ya_configurado);
  EXPECT_FALSE(t.agente_suelto);
  EXPECT_EQ(t.version_agente, std::nullopt);
  EXPECT_FALSE(t.actualizacion_pendiente);
}

// A holder that could not be read is asked again at the next refresh, and
// then the version of our agent.
TEST_F(Sondeo, QuienLoTieneSinLeerSePreguntaEnElRepaso) {
  agregar([](auto& t) { t.version_agente = 140, t.dueno = simulador::PAQUETE_AGENTE; });
  // Both faults affect only the first probe, as the clean second probe shows. The owner reads as
  // Desconocido, so the phone is neither configured nor holding a loose agent.
  sim.programar_falla({"", "pm list packages", TipoFalla::corte, "", "", 0, 1});
  sim.programar_falla({"", "dumpsys device_policy", TipoFalla::corte, "", "", 0, 1});
  Telefono t = uno();
  EXPECT_EQ(servicios_de(S), TODO);
  EXPECT_FALSE(t.ya_configurado);
  EXPECT_FALSE(t.agente_suelto);
  EXPECT_EQ(t.version_agente, std::nullopt);

  reloj.avanzar(45s);
  t = uno();
  // refrescar asks again for the owner it could not read, and then for the version because the
  // owner is ours. The identity comes from the first probe.
  EXPECT_EQ(servicios_de(S), (std::vector<std::string>{ECO, PAQUETES, POLITICAS, VERSION, BATERIA}));
  EXPECT_TRUE(t.ya_configurado);
  EXPECT_EQ(t.version_agente, 140u);
  EXPECT_FALSE(t.actualizacion_pendiente);
}

TEST_F(Sondeo, ElQueNoContestaGuardaLoAprendidoYSeReintentaALos8Segundos) {
  agregar();
  uno();
  // From now on, echo fails for every probe until the faults are cleared.
  sim.programar_falla({"", "echo", TipoFalla::salida, "", "error: closed\n", 1, 0});
  reloj.avanzar(45s);
  Telefono t = uno();
  // Only echo is asked. The identity is copied from the old entry, the battery is left empty and
  // the state stays "device", so the time in it keeps counting (45 s).
  EXPECT_EQ(servicios_de(S), std::vector<std::string>{ECO});
  EXPECT_EQ(t.situacion, "no-contesta");
  EXPECT_EQ(t.fabricante, "samsung");
  EXPECT_EQ(t.modelo, "Galaxy A52");
  EXPECT_EQ(t.version_android, "13");
  EXPECT_EQ(t.bateria, std::nullopt);
  EXPECT_EQ(t.segundos_asi, 45u);

  // An unanswered probe stays fresh for 8 s: at 7 999 ms nothing is asked, and at 8 000 ms echo is
  // tried again.
  reloj.avanzar(7'999ms);
  uno();
  EXPECT_EQ(servicios_de(S), NADA);
  reloj.avanzar(1ms);
  uno();
  EXPECT_EQ(servicios_de(S), std::vector<std::string>{ECO});

  sim.quitar_fallas();
  reloj.avanzar(8s);
  t = uno();
  // The identity it kept spares the full chain; who holds it was not kept.
  EXPECT_EQ(servicios_de(S), (std::vector<std::string>{ECO, PAQUETES, POLITICAS, BATERIA}));
  EXPECT_EQ(t.situacion, "listo");
}

// A change of state resets the time to zero and skips the questions, so "offline" shows no
// identity. Back in "device", the offline copy holds no manufacturer or model, so the full chain
// runs.
TEST_F(Sondeo, DeDeviceAOfflineYDeVueltaEmpiezaDeCero) {
  agregar();
  uno();
  reloj.avanzar(10s);
  cambiar([](auto& t) { t.estado = "offline"; });
  Telefono t = uno();
  EXPECT_EQ(t.segundos_asi, 0u);
  EXPECT_EQ(t.situacion, "offline");
  EXPECT_EQ(t.fabricante, "");
  EXPECT_EQ(t.modelo, "");
  EXPECT_EQ(servicios_de(S), NADA);

  reloj.avanzar(10s);
  cambiar([](auto& t) { t.estado = "device"; });
  t = uno();
  EXPECT_EQ(t.segundos_asi, 0u);
  EXPECT_EQ(servicios_de(S), TODO);
  EXPECT_EQ(t.fabricante, "samsung");
}

struct Umbral {
  std::string estado;
  // Seconds in the state at which que_hacer switches from antes to despues.
  std::chrono::seconds umbral;
  std::string situacion, problema, antes, despues;
};

class Umbrales : public Sondeo, public ::testing::WithParamInterface<Umbral> {};

// The advice antes holds up to umbral − 1 seconds in the state, and despues from umbral on; the
// problem text never changes. A phone not in "device" is never asked anything.
TEST_P(Umbrales, ElConsejoCambiaConElTiempo) {
  const Umbral& u = GetParam();
  agregar([&](auto& t) { t.estado = u.estado; });
  Telefono t = uno();
  EXPECT_EQ(t.situacion, u.situacion);
  EXPECT_EQ(t.problema, u.problema);
  EXPECT_EQ(t.que_hacer, u.antes);
  EXPECT_EQ(t.segundos_asi, 0u);
  reloj.avanzar(u.umbral - 1s);
  t = uno();
  EXPECT_EQ(t.que_hacer, u.antes);
  EXPECT_EQ(t.segundos_asi, static_cast<std::uint64_t>(u.umbral.count() - 1));
  reloj.avanzar(1s);
  t = uno();
  EXPECT_EQ(t.que_hacer, u.despues);
  EXPECT_EQ(t.segundos_asi, static_cast<std::uint64_t>(u.umbral.count()));
  EXPECT_EQ(t.problema, u.problema);
  EXPECT_TRUE(servicios_de(S).empty());
}

// "sin-permiso" has a hyphen, which gtest rejects in a test name, so the names are mapped to
// "offline" and "sin_permiso".
INSTANTIATE_TEST_SUITE_P(
    Tabla, Umbrales,
    ::testing::Values(
        Umbral{"unauthorized", 35s, "sin-permiso", "El teléfono está conectado, pero todavía no nos dio permiso.",
               "Mirá la pantalla del teléfono: hay un cartel que pregunta si permitís la depuración USB. Marcá "
               "«Permitir siempre desde esta computadora» y tocá Permitir.",
               "Si no ves ningún cartel en el teléfono: desconectá el cable y volvé a conectarlo. Si aun así no "
               "aparece, entrá en Opciones de desarrollador, tocá «Revocar autorizaciones de depuración USB» y "
               "reconectá el cable."},
        Umbral{"offline", 25s, "offline", "El teléfono está enchufado pero no contesta.",
               "Esperá unos segundos. Si sigue igual, desconectá y volvé a conectar el cable.",
               "Casi siempre es el cable. Probá con otro que sea de datos y no solo de carga, y enchufalo en un "
               "puerto de la computadora, no en un multiplicador. Si sigue igual, apagá y prendé el teléfono."}),
    [](const auto& info) { return info.param.situacion == "offline" ? "offline" : "sin_permiso"; });

TEST_F(Sondeo, CadaSituacionEnElOrdenDelListado) {
  struct Fila {
    std::string serial, estado, situacion;
  };
  // Listing order is kept. "connecting" and "authorizing" both show as conectando, and the boot
  // modes as modo-especial. An unknown state such as "host" shows as desconocido. A serial
  // starting with '-' or holding '?' is serial-invalido, whatever its state.
  const std::vector<Fila> filas = {{"A1", "device", "listo"},
                                   {"A2", "device", "no-contesta"},
                                   {"A3", "unauthorized", "sin-permiso"},
                                   {"A4", "offline", "offline"},
                                   {"A5", "connecting", "conectando"},
                                   {"A6", "authorizing", "conectando"},
                                   {"A7", "no permissions", "sin-controlador"},
                                   {"A8", "recovery", "modo-especial"},
                                   {"A9", "sideload", "modo-especial"},
                                   {"B1", "fastboot", "modo-especial"},
                                   {"B2", "bootloader", "modo-especial"},
                                   {"B3", "rescue", "modo-especial"},
                                   {"B4", "host", "desconocido"},
                                   {"-B5", "unauthorized", "serial-invalido"},
                                   {"B6?", "device", "serial-invalido"}};
  for (const auto& f : filas) {
    auto t = simulador::telefono_de_muestra(f.serial);
    t.estado = f.estado;
    sim.agregar(t);
  }
  // Only A2's echo fails, so A2 is no-contesta while A1, in the same state, is listo.
  sim.programar_falla({"A2", "echo", TipoFalla::salida, "", "error: closed\n", 1, 0});
  auto lista = sondear();
  ASSERT_EQ(lista.size(), filas.size());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    SCOPED_TRACE(filas[i].serial);
    EXPECT_EQ(lista[i].serial, filas[i].serial);
    EXPECT_EQ(lista[i].estado, filas[i].estado);
    EXPECT_EQ(lista[i].situacion, filas[i].situacion);
    // Every situation except listo must carry both a problem and a piece of advice.
    bool listo = filas[i].situacion == "listo";
    EXPECT_EQ(lista[i].problema.empty(), listo);
    EXPECT_EQ(lista[i].que_hacer.empty(), listo);
  }
  // Index 13 is "-B5", 6 is A7, 7 is A8, 12 is B4 and 4 is A5, following the order of filas.
  EXPECT_EQ(lista[13].problema, "Este teléfono informa un número de serie que no podemos usar.");
  EXPECT_EQ(lista[13].que_hacer,
            "Probá con otro cable y otro puerto USB. Si sigue igual, el equipo no se puede dar de alta por cable: "
            "avisale a Brenik.");
  EXPECT_EQ(lista[1].problema, "El teléfono figura conectado, pero no responde a nada de lo que le pedimos.");
  EXPECT_EQ(lista[6].problema, "El sistema no deja abrir este teléfono.");
  EXPECT_EQ(lista[7].problema, "El teléfono arrancó en un modo especial y así no se puede configurar.");
  EXPECT_EQ(lista[12].que_hacer, "Desconectá el cable, esperá cinco segundos y volvé a conectarlo.");
  EXPECT_EQ(lista[4].que_hacer, "Esperá unos segundos sin tocar el cable.");
  // A serial the tool could take for an option never reaches it.
  EXPECT_TRUE(servicios_de("B6?").empty());
  // Every recorded service is checked, not only those filed under that serial, so "B6?" appears
  // nowhere in what was sent.
  for (const auto& p : sim.transcripcion()) EXPECT_EQ(p.servicio.find("B6?"), std::string::npos) << p.servicio;
}

// S is listed twice, around another phone. Both of its lines are kept and flagged as duplicates,
// in listing order; the phone between them is not flagged.
TEST_F(Sondeo, SerialesRepetidos) {
  agregar();
  sim.agregar(simulador::telefono_de_muestra("ZY22GQPKXB"));
  agregar();
  auto lista = sondear();
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0].serial, S);
  EXPECT_TRUE(lista[0].duplicado);
  EXPECT_FALSE(lista[1].duplicado);
  EXPECT_EQ(lista[1].situacion, "listo");
  EXPECT_TRUE(lista[2].duplicado);
  EXPECT_EQ(lista[2].serial, S);
}

TEST_F(Sondeo, SinNombreComercialElModeloDelListado) {
  agregar([](auto& t) { t.modelo = "Moto G Power", t.nombre_comercial = ""; });
  // Only marketname is queried here, so this fault makes the whole model query fail; the cache
  // keeps an empty model and the shown one comes from the listing.
  sim.programar_falla({"", "getprop ro.product.marketname", TipoFalla::salida, "", "", 1, 1});
  Telefono t = uno();
  EXPECT_EQ(t.modelo, "Moto G Power");  // listed as Moto_G_Power
  EXPECT_EQ(CACHE_DE_TELEFONOS().copia(S)->modelo, "");
}

// Neither the emulator nor the network serial shows, and neither is asked anything; only the
// cabled phone is.
TEST_F(Sondeo, EmuladoresYTelefonosPorRedQuedanFuera) {
  sim.agregar(simulador::telefono_de_muestra("emulator-5554"));
  sim.agregar(simulador::telefono_de_muestra("192.168.0.10:5555"));
  agregar();
  Telefono t = uno();
  EXPECT_EQ(t.serial, S);
  EXPECT_TRUE(servicios_de("emulator-5554").empty());
  EXPECT_TRUE(servicios_de("192.168.0.10:5555").empty());
}

// Pruning with an empty list of current serials removes every cached copy.
TEST_F(Sondeo, UnaListaVaciaVaciaLaCache) {
  agregar();
  uno();
  ASSERT_TRUE(CACHE_DE_TELEFONOS().copia(S));
  sim.quitar(S);
  EXPECT_TRUE(sondear().empty());
  EXPECT_FALSE(CACHE_DE_TELEFONOS().copia(S));
}

TEST_F(Sondeo, OlvidarUnTelefonoLoHacePreguntarDeNuevo) {
  agregar();
  uno();
  olvidar_telefono(S);
  EXPECT_FALSE(CACHE_DE_TELEFONOS().copia(S));
  uno();
  EXPECT_EQ(servicios_de(S), TODO);
}

TEST_F(Sondeo, OtroServidorEnElPuertoDejaLaCacheComoEstaba) {
  agregar();
  uno();
  auto antes = CACHE_DE_TELEFONOS().copia(S);
  // From now on the greeting makes the probe fail with puerto-tomado before listing or pruning.
  // The cached copy then keeps its old consultado, even 60 s later.
  sim.fijar_version(40);
  reloj.avanzar(60s);
  auto r = sondear_telefonos(c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().causa, "puerto-tomado");
  EXPECT_TRUE(CACHE_DE_TELEFONOS().copia(S));
  EXPECT_EQ(CACHE_DE_TELEFONOS().copia(S)->consultado, antes->consultado);
}

// The host command, as the interface gets it: the program's own resource
// folder (beside the test) gives the shipped version.
TEST_F(Sondeo, ElComandoDaLaListaConSusClavesEnOrden) {
  agregar([](auto& t) { t.bateria = 7; });
  apoyo::EntornoDePrueba entorno;
  const auto antes = std::chrono::steady_clock::now();
  auto r = cuerpo_listar_telefonos(entorno, {});
  const auto tardo = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - antes);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->is_array());
  ASSERT_EQ(r->size(), 1u);
  // The command runs on the real clock: the phone has been in its state for
  // as long as the call took, which a busy machine can make a second or more.
  registro telefono = (*r)[0];
  // Only bounded by the time measured around the call. It is then set to 0, so the rest can be
  // compared as one exact string.
  ASSERT_TRUE(telefono["segundosAsi"].is_number_unsigned());
  EXPECT_LE(telefono["segundosAsi"].get<std::int64_t>(), tardo.count());
  telefono["segundosAsi"] = 0;
  // The exact text also fixes the key order and that an unknown agent version is written as null.
  EXPECT_EQ(volcar(telefono),
            "{\"serial\":\"R58N123ABC\",\"estado\":\"device\",\"fabricante\":\"samsung\",\"modelo\":\"Galaxy A52\","
            "\"versionAndroid\":\"13\",\"situacion\":\"listo\",\"problema\":\"\",\"queHacer\":\"\",\"segundosAsi\":0,"
            "\"yaConfigurado\":false,\"versionAgente\":null,\"versionAgenteIncluida\":140,"
            "\"actualizacionPendiente\":false,\"agenteSuelto\":false,\"otroAdministrador\":\"\",\"bateria\":7,"
            "\"duplicado\":false}");
  // A successful listing emits no events.
  EXPECT_TRUE(entorno.eventos().empty());
}

TEST_F(Sondeo, OtroAdministrador) {
  // The device owner is another package, so its name is shown and the phone counts neither as
  // configured nor as holding a loose agent.
  agregar([](auto& t) { t.otros_paquetes = {"com.example.mdm"}, t.dueno = "com.example.mdm"; });
  Telefono t = uno();
  EXPECT_EQ(t.otro_administrador, "com.example.mdm");
  EXPECT_FALSE(t.ya_configurado);
  EXPECT_FALSE(t.agente_suelto);
}

TEST_F(Sondeo, AgenteSuelto) {
  // The agent is installed with no device owner, so it is reported loose and its version is never
  // read.
  agregar([](auto& t) { t.version_agente = 140; });
  Telefono t = uno();
  EXPECT_TRUE(t.agente_suelto);
  EXPECT_FALSE(t.ya_configurado);
  EXPECT_EQ(t.version_agente, std::nullopt);  // read only for the device owner
  EXPECT_EQ(servicios_de(S), TODO);
}

// A runaway answer, far past anything a phone says, stops at the limits:
// a property reads as unknown, a listing gives no more phones than a bus
// holds, a line too long for a device line is none.
struct Desborde {
  std::string nombre;
  simulador::Falla falla;
  // Checks on the list that this fault should produce.
  std::function<void(const std::vector<Telefono>&)> comprobar;
};
// Prints only the name, so gtest never tries to print the std::function and the fault in test
// output.
[[maybe_unused]] void PrintTo(const Desborde& d, std::ostream* os) { *os << d.nombre; }

simulador::Falla enorme(std::string prefijo, std::string salida) {
  simulador::Falla f{"", std::move(prefijo), TipoFalla::salida, std::move(salida)};
  // 3 << 20 is 3 145 728 bytes, that is 3 MiB.
  f.tamano = 3u << 20;
  return f;
}

class Desbordes : public Sondeo, public ::testing::WithParamInterface<Desborde> {};

// Whatever the fault, no shown manufacturer or model is longer than TOPE_DE_PROPIEDAD.
TEST_P(Desbordes, SeQuedanEnSusTopes) {
  agregar();
  sim.programar_falla(GetParam().falla);
  auto lista = sondear();
  GetParam().comprobar(lista);
  for (const Telefono& t : lista) {
    EXPECT_LE(t.fabricante.size(), TOPE_DE_PROPIEDAD);
    EXPECT_LE(t.modelo.size(), TOPE_DE_PROPIEDAD);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Desbordes,
    ::testing::Values(Desborde{"Fabricante", enorme("getprop ro.product.manufacturer", "samsung"),
                               [](const auto& lista) {
                                 ASSERT_EQ(lista.size(), 1u);
                                 // A runaway manufacturer reads as unknown and leaves the model
                                 // alone.
                                 EXPECT_EQ(lista[0].fabricante, "");
                                 EXPECT_EQ(lista[0].modelo, "Galaxy A52");
                               }},
                      // The commercial name runs away: the listing's own model stands in.
                      Desborde{"NombreComercial", enorme("getprop ro.product.marketname", "Galaxy"),
                               [](const auto& lista) {
                                 ASSERT_EQ(lista.size(), 1u);
                                 // The listing's model "SM_A525M" is shown with its underscore
                                 // turned into a space.
                                 EXPECT_EQ(lista[0].modelo, "SM A525M");
                                 EXPECT_EQ(lista[0].fabricante, "samsung");
                               }},
                      Desborde{"Listado", enorme("host:devices-l", "P1\toffline\n"),
                               [](const auto& lista) {
                                 // A listing repeated past its limit gives exactly
                                 // TOPE_DE_DISPOSITIVOS phones, all offline.
                                 EXPECT_EQ(lista.size(), TOPE_DE_DISPOSITIVOS);
                                 for (const Telefono& t : lista) EXPECT_EQ(t.situacion, "offline");
                               }},
                      Desborde{"LineaDeDispositivo",
                               {"", "host:devices-l", TipoFalla::salida,
                                std::string(TOPE_DE_LINEA_DE_DISPOSITIVO, 'X') + " device model:X\nP1\toffline\n"},
                               [](const auto& lista) {
                                 ASSERT_EQ(lista.size(), 1u);
                                 // A line of TOPE_DE_LINEA_DE_DISPOSITIVO 'X's plus the rest is
                                 // dropped, while the next line, P1, is still read.
                                 EXPECT_EQ(lista[0].serial, "P1");
                               }}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace sondeo_test
