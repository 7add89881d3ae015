// Starting the bridge server: the real client against the simulator, and
// /bin/sh stand-ins for what the simulator cannot make the client print.
#include "prueba_telefonos.hpp"

namespace servidor_adb_test {

namespace fs = std::filesystem;

namespace {

using prueba::ConTelefonos;
using prueba::S;

bool contiene(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

// The first line the client prints for `adb version` (it never asks a server).
std::string linea_de_version() {
  std::string v = apoyo::salida_de("adb version");
  return v.substr(0, v.find('\n'));
}

const std::string MENSAJE_SIN_PROGRAMA =
    "Morvasta trae adentro la herramienta que se comunica con los teléfonos por cable, y en esta computadora "
    "no está.\n\nVolvé a instalar Morvasta. Si el antivirus mostró un aviso cuando la instalaste, hay que "
    "permitirla y reinstalar.";

TEST_F(ConTelefonos, ArrancaYDiceSuVersion) {
  EstadoAdb e = levantar_adb(c);
  EXPECT_EQ(e, (EstadoAdb{true, "listo", "", "", "", "", linea_de_version()}));
  EXPECT_TRUE(linea_de_version().starts_with("Android Debug Bridge version "));
  // Our handshake and start-server only ask the server's version; `version`
  // is the client's own.
  std::vector<simulador::Peticion> t = sim.transcripcion();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].servicio, "host:version");
  EXPECT_EQ(t[1].servicio, "host:version");
  EXPECT_EQ(bitacora(), "");
  EXPECT_EQ(preparar_adb_con_texto(c), linea_de_version());
}

TEST_F(ConTelefonos, OtroServidorEnElPuerto) {
  sim.fijar_version(40);  // the client then tries, and fails, to replace it
  EstadoAdb e = levantar_adb(c);
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(e.causa, "puerto-tomado");
  EXPECT_EQ(e.titulo, "Otro programa está usando el cable");
  EXPECT_TRUE(contiene(e.detalle, "doesn't match this client")) << e.detalle;
  EXPECT_TRUE(contiene(bitacora(), "  adb.arranque causa=puerto-tomado detalle=\"adb server version (40)"))
      << bitacora();
  EXPECT_TRUE(contiene(diario(), R"("evento":"adb.arranque","nivel":"error")")) << diario();
  auto r = preparar_adb_con_texto(c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            "Hay otro programa en esta computadora hablando con los teléfonos, y nos deja afuera. Casi siempre es un "
            "emulador de Android.\n\nCerrá BlueStacks, MEmu, LDPlayer, NoxPlayer o Android Studio si están abiertos, "
            "incluso los que quedan junto al reloj, y tocá Reintentar.");
}

TEST_F(ConTelefonos, SinLaHerramienta) {
  apoyo::CarpetaTemporal vacia;
  apoyo::VariableDeEntorno path{"PATH", vacia.ruta().string()};
  ContextoAdb sin_adb{vacia.ruta(), &quieto, &reloj};
  EstadoAdb e = levantar_adb(sin_adb);
  EXPECT_EQ(e.causa, "sin-programa");
  EXPECT_TRUE(e.detalle.starts_with("no se pudo ejecutar adb: adb: ")) << e.detalle;
  EXPECT_TRUE(contiene(bitacora(), "  adb.arranque causa=sin-programa detalle=\"no se pudo ejecutar adb: adb: "))
      << bitacora();
  EXPECT_TRUE(contiene(diario(), R"("evento":"adb.arranque","nivel":"error")")) << diario();
  EXPECT_EQ(preparar_adb_con_texto(sin_adb), std::unexpected(MENSAJE_SIN_PROGRAMA));
}

// The host commands use the program's own resource folder (beside the test,
// with no "adb" in it) and the PATH.
TEST_F(ConTelefonos, LosComandosSinLaHerramienta) {
  apoyo::CarpetaTemporal vacia;
  apoyo::VariableDeEntorno path{"PATH", vacia.ruta().string()};
  apoyo::EntornoDePrueba entorno;
  auto estado = cuerpo_estado_adb(entorno, {});
  ASSERT_TRUE(estado);
  EXPECT_EQ((*estado)["ok"], false);
  EXPECT_EQ((*estado)["causa"], "sin-programa");
  EXPECT_EQ(cuerpo_preparar_adb(entorno, {}), std::unexpected(MENSAJE_SIN_PROGRAMA));
  EXPECT_EQ(cuerpo_listar_telefonos(entorno, {}), std::unexpected(MENSAJE_SIN_PROGRAMA));
  EXPECT_EQ(cuerpo_reintentar_adb(entorno, {}), std::unexpected(MENSAJE_SIN_PROGRAMA));
  EXPECT_TRUE(entorno.eventos().empty());
}

// A program that took the port and never answers is named within the
// handshake's limit, before any run of the client (each would hang until
// its own limit, 60 s for a start, 12 s for a listing).
struct PuertoTomado {
  std::string nombre;
  simulador::Falla falla;            // what holds the port
  std::string detalle;               // with {p} for the port
  std::chrono::milliseconds saludo;  // the handshake's limit
};

class ProgramaEnElPuerto : public ConTelefonos, public ::testing::WithParamInterface<PuertoTomado> {
 protected:
  void SetUp() override {
    ConTelefonos::SetUp();
    sim.programar_falla(GetParam().falla);
  }
  void TearDown() override { sim.quitar_fallas(); }
  ContextoAdb corto{RECURSOS_DE_PRUEBA, &quieto, &reloj, GetParam().saludo};
  std::string detalle() const {
    std::string d = GetParam().detalle;
    return d.replace(d.find("{p}"), 3, *puerto_adb_configurado());
  }
  // Only our handshakes reached the port: the client never ran against it.
  void solo_saludos(std::size_t cuantos) const {
    // The holder may note a request after our side gave up on it.
    sim.esperar([&](const auto& t) { return t.size() >= cuantos; });
    auto t = sim.transcripcion();
    EXPECT_EQ(t.size(), cuantos);
    for (const auto& p : t) EXPECT_EQ(p.servicio, "host:version");
  }
};

const std::string MENSAJE_PUERTO_TOMADO =
    "Hay otro programa en esta computadora hablando con los teléfonos, y nos deja afuera. Casi siempre es un "
    "emulador de Android.\n\nCerrá BlueStacks, MEmu, LDPlayer, NoxPlayer o Android Studio si están abiertos, "
    "incluso los que quedan junto al reloj, y tocá Reintentar.";

TEST_P(ProgramaEnElPuerto, ArrancarLoNombra) {
  EstadoAdb e = levantar_adb(corto);
  EXPECT_EQ(e.causa, "puerto-tomado");
  EXPECT_EQ(e.detalle, detalle());
  EXPECT_EQ(mensaje_de(e), MENSAJE_PUERTO_TOMADO);
  EXPECT_TRUE(contiene(bitacora(), "  adb.arranque causa=puerto-tomado detalle=\"" + detalle() + "\"\n")) << bitacora();
  solo_saludos(1);
}

TEST_P(ProgramaEnElPuerto, ElSondeoLoNombra) {
  auto r = sondear_telefonos(corto);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().causa, "puerto-tomado");
  EXPECT_EQ(r.error().detalle, detalle());
  solo_saludos(1);
}

TEST_P(ProgramaEnElPuerto, ReintentarLoNombraSinPedirleNada) {
  CACHE_DE_TELEFONOS().guardar(S, {});
  EXPECT_EQ(reintentar_adb(corto), std::unexpected(MENSAJE_PUERTO_TOMADO));
  EXPECT_FALSE(CACHE_DE_TELEFONOS().copia(S));
  EXPECT_EQ(reloj.suenos(), std::vector<std::int64_t>{400});
  solo_saludos(1);  // no kill-server: the holder would not answer it either
}

INSTANTIATE_TEST_SUITE_P(Tabla, ProgramaEnElPuerto,
                         ::testing::Values(PuertoTomado{"Mudo",
                                                        {"", "host:version", simulador::TipoFalla::cuelgue, "", "", 0,
                                                         0},
                                                        "el puerto {p} lo tiene un programa que no contesta",
                                                        // Short: the holder never answers, however long we wait.
                                                        std::chrono::milliseconds(200)},
                                           PuertoTomado{"QueNoHablaComoAdb",
                                                        {"", "host:version", simulador::TipoFalla::salida,
                                                         "HTTP/1.1 400 Bad Request\r\n\r\n", "", 0, 0},
                                                        "en el puerto {p} contesta un programa que no habla como adb",
                                                        // Long: its wrong answer comes at once, even on a busy machine.
                                                        std::chrono::seconds(60)}),
                         [](const auto& info) { return info.param.nombre; });

// A start-server that hangs (the server answered the handshake) is cut at
// its limit.
TEST_F(ConTelefonos, UnArranqueColgadoSeCortaAlLimite) {
  apoyo::CarpetaTemporal tmp;
  fs::path adb = tmp.ruta() / "adb" / "adb";
  fs::create_directories(adb.parent_path());
  apoyo::escribir_archivo(adb, "#!/bin/sh\n[ \"$1\" = start-server ] && exec sleep 600\nexit 0\n");
  fs::permissions(adb, fs::perms::owner_all);
  prueba::RelojQueSalta salta([] { return true; });
  EstadoAdb e = levantar_adb(ContextoAdb{tmp.ruta(), &salta, &reloj});
  EXPECT_EQ(e.causa, "colgado");
  EXPECT_EQ(e.detalle, "adb no respondio en 60 segundos");
  EXPECT_EQ(e.texto, "La herramienta que habla con los teléfonos se quedó trabada y hubo que cortarla.");
  EXPECT_TRUE(contiene(bitacora(), "  adb.arranque causa=colgado detalle=\"adb no respondio en 60 segundos\"\n"));
}

TEST_F(ConTelefonos, ReintentarDetieneUnServidorDeOtraVersionYVaciaLaCache) {
  sim.agregar(simulador::telefono_de_muestra());
  ASSERT_TRUE(sondear_telefonos(c));
  ASSERT_TRUE(CACHE_DE_TELEFONOS().copia(S));
  sim.borrar_transcripcion();
  sim.fijar_version(40);

  auto r = reintentar_adb(c);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("Hay otro programa en esta computadora")) << r.error();
  EXPECT_FALSE(CACHE_DE_TELEFONOS().copia(S));
  // The server of another version (an old adb left by another tool) is
  // stopped first, by the real client's kill-server; here it stays, so the
  // start meets it again and the client's own replacement fails.
  auto t = sim.transcripcion();
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[0].servicio, "host:version");  // our handshake
  EXPECT_EQ(t[1].servicio, "host:kill");
  EXPECT_EQ(t[2].servicio, "host:version");  // the start's own question
  EXPECT_EQ(std::ranges::count(t, std::string("host:kill"), &simulador::Peticion::servicio), 2);
  EXPECT_EQ(reloj.suenos(), std::vector<std::int64_t>{400});
  std::string b = bitacora();
  auto reintento = b.find("  adb.reintento pedido por el operador\n");
  ASSERT_NE(reintento, std::string::npos) << b;
  EXPECT_NE(b.find("  adb.arranque causa=puerto-tomado", reintento), std::string::npos) << b;

  // The next probe asks the phone everything again.
  sim.fijar_version(simulador::VERSION_DEL_CLIENTE);
  sim.borrar_transcripcion();
  ASSERT_TRUE(sondear_telefonos(c));
  EXPECT_EQ(servicios_de(S).size(), 7u);
}

TEST_F(ConTelefonos, ReintentarDetieneYVuelveALevantar) {
  EXPECT_EQ(reintentar_adb(c), linea_de_version());
  std::vector<std::string> pedidos;
  for (const auto& p : sim.transcripcion()) pedidos.push_back(p.servicio);
  // Our handshake, the stop of a server of our own version, our handshake
  // again and the start's own question.
  EXPECT_EQ(pedidos, (std::vector<std::string>{"host:version", "host:kill", "host:version", "host:version"}));
  EXPECT_TRUE(contiene(bitacora(), "  adb.reintento pedido por el operador\n"));
  EXPECT_FALSE(contiene(bitacora(), "adb.arranque"));
}

// ---- What only a stand-in can print ---------------------------------------------

struct Arranque {
  std::string nombre;
  std::string guion;  // the stand-in's body; $1 is the command
  std::string causa;
  std::string detalle;
  bool anotado;  // the cable log got an "adb.arranque" line
};

class ArranqueConSuplente : public ConTelefonos, public ::testing::WithParamInterface<Arranque> {};

TEST_P(ArranqueConSuplente, CausaYBitacora) {
  apoyo::CarpetaTemporal tmp;
  fs::path adb = tmp.ruta() / "adb" / "adb";
  fs::create_directories(adb.parent_path());
  apoyo::escribir_archivo(adb, "#!/bin/sh\n" + GetParam().guion);
  fs::permissions(adb, fs::perms::owner_all);
  EstadoAdb e = levantar_adb(ContextoAdb{tmp.ruta(), &quieto, &reloj});
  EXPECT_EQ(e.causa, GetParam().causa);
  EXPECT_EQ(e.detalle, GetParam().detalle);
  EXPECT_EQ(e.ok, GetParam().causa == "listo");
  EXPECT_EQ(contiene(bitacora(), "adb.arranque causa=" + GetParam().causa), GetParam().anotado) << bitacora();
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ArranqueConSuplente,
    ::testing::Values(
        Arranque{"Listo",
                 "[ \"$1\" = version ] && printf 'Android Debug Bridge version 1.0.41\\r\\nVersion 9\\n'\nexit 0\n",
                 "listo", "", false},
        // It took the port by killing another program's server: exit 0, but
        // the other program will fight back.
        Arranque{
            "ArranqueQueEchoAOtroServidor",
            "[ \"$1\" = start-server ] && echo \"adb server version (40) doesn't match this client (41); "
            "killing...\" >&2 && echo '* daemon started successfully' >&2\n[ \"$1\" = version ] && echo v\nexit 0\n",
            "puerto-tomado",
            "adb server version (40) doesn't match this client (41); killing...\n* daemon started successfully", true},
        Arranque{
            "VersionQueNoCoincide",
            "[ \"$1\" = version ] && echo ' adb server version (40) doesn'\"'\"'t match this client (41)'\nexit 0\n",
            "puerto-tomado", "adb server version (40) doesn't match this client (41)", false},
        Arranque{"ArranqueFallido", "[ \"$1\" = start-server ] && echo 'error: boom' >&2 && exit 1\nexit 0\n",
                 "no-responde", "error: boom", true},
        Arranque{"ArranqueQueNoPuedeAbrirElPuerto",
                 "[ \"$1\" = start-server ] && echo 'cannot bind listener: Address already in use' >&2 && exit 1\n",
                 "puerto-tomado", "cannot bind listener: Address already in use", true},
        Arranque{"VersionFallida", "[ \"$1\" = version ] && exit 3\nexit 0\n", "no-responde",
                 "adb termino con codigo 3 y sin decir nada", false}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace servidor_adb_test
