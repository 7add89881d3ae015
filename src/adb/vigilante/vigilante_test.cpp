// The device watcher stepped one cycle at a time through the real client
// and the simulated phones, on the simulator's fake clock: what it tells the
// interface, what it writes to the cable log, the automatic agent update
// (the program here ships 141, one newer than the phones' 140) and its pace.
#include "prueba_telefonos.hpp"

namespace {

using namespace std::chrono_literals;
using prueba::BOLETO;
using prueba::ConAgente;
using prueba::nuestro;
using prueba::OTRO;
using prueba::S;
using simulador::TipoFalla;

const std::filesystem::path NUEVOS = std::filesystem::path(RECURSOS_DE_PRUEBA) / "pruebas" / "agente-nuevo";
const std::string LISTO_S =
    "cable.apareció serial=R58N123ABC estado=device situacion=listo marca=\"samsung Galaxy A52\" android=13 "
    "configurado=false agente_suelto=false otro_admin= duplicado=false";
const std::string NUESTRO_S =
    "cable.apareció serial=R58N123ABC estado=device situacion=listo marca=\"samsung Galaxy A52\" android=13 "
    "configurado=true agente_suelto=false otro_admin= duplicado=false";

const auto enrolado = [](simulador::Telefono& t) { nuestro(t); };

std::vector<std::string> nombres(const std::vector<apoyo::EventoEmitido>& eventos) {
  std::vector<std::string> r;
  for (const auto& e : eventos) r.push_back(e.nombre);
  return r;
}
std::vector<std::string> seriales(const registro& lista) {
  std::vector<std::string> r;
  for (const auto& t : lista) r.push_back(t["serial"]);
  return r;
}

// The waits and pauses of the simulator's clock, with something done at
// the n-th sleep from now (the window coming back mid-wait).
class RelojConAviso : public Reloj {
 public:
  explicit RelojConAviso(Reloj& base) : base_(base) {}
  std::int64_t ahora_ms() const override { return base_.ahora_ms(); }
  std::int64_t monotono_ms() const override { return base_.monotono_ms(); }
  void dormir(std::chrono::milliseconds d) override {
    base_.dormir(d);
    if (faltan_ > 0 && --faltan_ == 0) aviso_();
  }
  void al_dormir(int veces, std::function<void()> aviso) { faltan_ = veces, aviso_ = std::move(aviso); }

 private:
  Reloj& base_;
  int faltan_ = 0;
  std::function<void()> aviso_;
};

class Vigila : public ConAgente {
 protected:
  void SetUp() override {
    ConAgente::SetUp();
    VIGILANTE_ACTIVO = true;
    DIARIO_ACTIVO = true;
  }
  void TearDown() override {
    VIGILANTE_ACTIVO = true;
    ConAgente::TearDown();
  }

  // One cycle; answers its pauses, in seconds.
  double ciclo() {
    const std::size_t antes = esperas.suenos().size();
    vigilante.ciclo();
    auto todas = esperas.suenos();
    std::int64_t ms = 0;
    for (std::size_t i = antes; i < todas.size(); ++i) ms += todas[i];
    return static_cast<double>(ms) / 1000;
  }
  // The cable-log lines since the last call.
  std::vector<std::string> lineas() {
    auto todas = lineas_de_bitacora();
    std::vector<std::string> r(todas.begin() + static_cast<std::ptrdiff_t>(lineas_vistas_), todas.end());
    lineas_vistas_ = todas.size();
    return r;
  }
  std::size_t listados() const {
    return static_cast<std::size_t>(std::ranges::count(servicios_del_servidor(), std::string("host:devices-l")));
  }

  prueba::Eventos entorno;
  RelojConAviso reloj_con_aviso{esperas};
  ContextoAdb cv{NUEVOS, &quieto, &reloj_con_aviso};
  Vigilante vigilante{cv, entorno};

 private:
  std::size_t lineas_vistas_ = 0;
};

// ---- Start, failure, recovery ---------------------------------------------------------

TEST_F(Vigila, SinElProgramaAlArrancarYDespuesRecuperado) {
  agregar();
  apoyo::CarpetaTemporal vacia;
  std::optional<apoyo::VariableDeEntorno> sin_adb{std::in_place, "PATH", vacia.ruta().string()};
  const std::string detalle = "\"no se pudo ejecutar adb: adb: No such file or directory\"";

  vigilante.arrancar();
  EXPECT_EQ(lineas(),
            (std::vector<std::string>{"adb.arranque causa=sin-programa detalle=" + detalle,
                                      "adb.arranque ok=false version=? causa=sin-programa detalle=" + detalle}));
  auto eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), std::vector<std::string>{"adb-fallo"});
  EXPECT_EQ(eventos[0].datos["causa"], "sin-programa");
  EXPECT_EQ(diario().find(R"("nivel":"error")") != std::string::npos, true);

  // The start is not remembered: the first probe reports its own failure.
  EXPECT_EQ(ciclo(), 2);
  EXPECT_EQ(lineas(), std::vector<std::string>{"adb.fallo causa=sin-programa detalle=" + detalle + " seguidos=1"});
  EXPECT_EQ(nombres(entorno.nuevos()), std::vector<std::string>{"adb-fallo"});

  // The second in a row revives the server; the same failure is not repeated.
  ciclo();
  EXPECT_EQ(lineas(), (std::vector<std::string>{"adb.revivir levantando el servidor de nuevo",
                                                "adb.arranque causa=sin-programa detalle=" + detalle}));
  EXPECT_TRUE(entorno.nuevos().empty());
  ciclo();  // revived at 2 s; now 6 s
  esperas.avanzar(56s);
  ciclo();  // 60 s after the revival: not yet
  EXPECT_TRUE(lineas().empty());
  ciclo();
  EXPECT_EQ(lineas(), (std::vector<std::string>{"adb.revivir levantando el servidor de nuevo",
                                                "adb.arranque causa=sin-programa detalle=" + detalle}));
  EXPECT_TRUE(entorno.nuevos().empty());

  sin_adb.reset();
  ciclo();
  EXPECT_EQ(lineas(), (std::vector<std::string>{"adb.recuperado", LISTO_S}));
  eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), (std::vector<std::string>{"adb-ok", "telefonos-cambiaron"}));
  EXPECT_TRUE(eventos[0].datos.is_null());
  EXPECT_EQ(seriales(eventos[1].datos), std::vector<std::string>{S});
}

TEST_F(Vigila, AlArrancarBienSoloUnaLinea) {
  vigilante.arrancar();
  auto vistas = lineas();
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_TRUE(vistas[0].starts_with("adb.arranque ok=true version=1.0.41 causa=listo detalle=")) << vistas[0];
  EXPECT_TRUE(entorno.nuevos().empty());
}

// The tool's text differs on every probe (process ids): the operator is
// told once per cause.
TEST_F(Vigila, UnFalloSeCuentaUnaVezPorCausa) {
  agregar();
  for (const char* texto : {"protocol fault (pid 101)", "protocol fault (pid 202)", "closed"})
    sim.programar_falla({"", "host:devices-l", TipoFalla::salida, "", texto, 0, 1});
  for (int i = 0; i < 3; ++i) ciclo();
  auto vistas = lineas();
  ASSERT_EQ(vistas.size(), 3u);
  EXPECT_TRUE(vistas[0].starts_with("adb.fallo causa=puerto-tomado detalle=")) << vistas[0];
  EXPECT_EQ(vistas[1], "adb.revivir levantando el servidor de nuevo");
  EXPECT_TRUE(vistas[2].starts_with("adb.fallo causa=no-responde detalle=")) << vistas[2];
  EXPECT_TRUE(vistas[2].ends_with(" seguidos=3")) << vistas[2];
  EXPECT_EQ(nombres(entorno.nuevos()), (std::vector<std::string>{"adb-fallo", "adb-fallo"}));
}

// An empty list is reported after the start and after a recovery, so the
// interface never keeps phones that left meanwhile.
TEST_F(Vigila, LaPrimeraListaBuenaSeInformaAunqueEsteVacia) {
  ciclo();
  auto eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), std::vector<std::string>{"telefonos-cambiaron"});
  EXPECT_TRUE(eventos[0].datos.empty());
  ciclo();
  EXPECT_TRUE(entorno.nuevos().empty());

  agregar();
  ciclo();
  EXPECT_EQ(lineas(), std::vector<std::string>{LISTO_S});
  entorno.nuevos();
  sim.programar_falla({"", "host:devices-l", TipoFalla::salida, "", "closed", 0, 1});
  sim.quitar(S);
  ciclo();
  ciclo();
  eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), (std::vector<std::string>{"adb-fallo", "adb-ok", "telefonos-cambiaron"}));
  EXPECT_TRUE(eventos[2].datos.empty());
}

// ---- Changes -----------------------------------------------------------------------------

TEST_F(Vigila, LaBateriaSolaNoEsUnCambio) {
  agregar();
  ciclo();
  EXPECT_EQ(nombres(entorno.nuevos()), std::vector<std::string>{"telefonos-cambiaron"});
  lineas();
  sim.cambiar(S, [](auto& t) { t.bateria = 60; });
  esperas.avanzar(45s);
  sim.borrar_transcripcion();
  ciclo();
  EXPECT_TRUE(std::ranges::count(servicios_de(S), "shell,v2,raw:dumpsys battery") == 1);  // it was read
  EXPECT_TRUE(entorno.nuevos().empty());
  EXPECT_TRUE(lineas().empty());
}

TEST_F(Vigila, UnTelefonoSinContestarCambiaDeConsejoALos25Segundos) {
  agregar([](auto& t) { t.estado = "offline"; });
  ciclo();  // t = 0, then 2 s of wait
  entorno.nuevos();
  lineas();
  esperas.avanzar(22s);
  ciclo();  // 24 s offline
  EXPECT_TRUE(entorno.nuevos().empty());
  ciclo();  // 26 s offline
  auto eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), std::vector<std::string>{"telefonos-cambiaron"});
  EXPECT_TRUE(std::string(eventos[0].datos[0]["queHacer"]).starts_with("Casi siempre es el cable."));
  auto vistas = lineas();
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_TRUE(vistas[0].starts_with("cable.cambio serial=R58N123ABC estado=offline situacion=offline ")) << vistas[0];
}

// One phone of two changes: the log names the whole list again.
TEST_F(Vigila, DeDosTelefonosCambiaUnoYSeNombranLosDos) {
  agregar();
  agregar({}, OTRO);
  ciclo();
  EXPECT_EQ(lineas().size(), 2u);
  entorno.nuevos();
  sim.cambiar(OTRO, [](auto& t) { t.estado = "unauthorized"; });
  ciclo();
  EXPECT_EQ(lineas(),
            (std::vector<std::string>{
                "cable.cambio" + LISTO_S.substr(std::string("cable.apareció").size()),
                "cable.cambio serial=RF8T40ZZK1 estado=unauthorized situacion=sin-permiso marca=\" \" android= "
                "configurado=false agente_suelto=false otro_admin= duplicado=false"}));
  auto eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), std::vector<std::string>{"telefonos-cambiaron"});
  EXPECT_EQ(seriales(eventos[0].datos), (std::vector<std::string>{S, OTRO}));
}

// Several phones over many cycles, some changing now and then: each
// change of the list names every phone on it, and one that left; a cycle
// that changed nothing (a battery level alone) writes nothing.
TEST_F(Vigila, VariosTelefonosMuchosCiclos) {
  const std::vector<std::string> todos = {S, OTRO, "R3CT30ABCD", "ZY22DEMO01"};
  for (const auto& serial : todos) agregar({}, serial);
  std::map<std::string, std::vector<std::string>> por_telefono;
  for (int i = 1; i <= 40; ++i) {
    if (i == 5) sim.cambiar(OTRO, [](auto& t) { t.estado = "unauthorized"; });
    if (i == 12) sim.cambiar(OTRO, [](auto& t) { t.estado = "device"; });
    if (i == 15) sim.cambiar(S, [](auto& t) { t.bateria = 40; });
    if (i == 20) sim.quitar("R3CT30ABCD");
    ciclo();
    for (const std::string& l : lineas()) {
      const auto desde = l.find("serial=") + 7;
      por_telefono[l.substr(desde, l.find(' ', desde) - desde)].push_back(l.substr(0, l.find(' ')));
    }
  }
  using V = std::vector<std::string>;
  const V siguen = {"cable.apareció", "cable.cambio", "cable.cambio", "cable.cambio"};
  EXPECT_EQ(por_telefono[S], siguen);
  EXPECT_EQ(por_telefono[OTRO], siguen);
  EXPECT_EQ(por_telefono["R3CT30ABCD"], (V{"cable.apareció", "cable.cambio", "cable.cambio", "cable.se_fue"}));
  EXPECT_EQ(por_telefono["ZY22DEMO01"], siguen);
}

TEST_F(Vigila, ElUltimoQueSeVaSeInformaUnaVez) {
  agregar();
  ciclo();
  entorno.nuevos();
  lineas();
  sim.quitar(S);
  ciclo();
  EXPECT_EQ(lineas(), std::vector<std::string>{"cable.se_fue serial=R58N123ABC"});
  auto eventos = entorno.nuevos();
  ASSERT_EQ(nombres(eventos), std::vector<std::string>{"telefonos-cambiaron"});
  EXPECT_TRUE(eventos[0].datos.empty());
  ciclo();
  EXPECT_TRUE(entorno.nuevos().empty());
  EXPECT_TRUE(lineas().empty());
}

// ---- The automatic agent update ------------------------------------------------------------

std::vector<std::string> avisos_del_agente(const std::vector<apoyo::EventoEmitido>& eventos) {
  std::vector<std::string> r;
  for (const auto& e : eventos)
    if (e.nombre == "agente-actualizacion") r.push_back(volcar(e.datos));
  return r;
}
std::string aviso_de(std::string_view estado, int antes, int despues, std::string_view mensaje) {
  registro r;
  r["serial"] = S;
  r["estado"] = estado;
  r["versionAnterior"] = antes;
  r["versionNueva"] = despues;
  r["mensaje"] = mensaje;
  return volcar(r);
}
const std::string ACTUALIZANDO =
    aviso_de("actualizando", 140, 141, "Actualizando el teléfono automáticamente. No desconectés el cable.");

TEST_F(Vigila, ElAgenteSeActualizaUnaVez) {
  agregar(enrolado);
  ciclo();
  auto eventos = entorno.nuevos();
  EXPECT_EQ(avisos_del_agente(eventos),
            (std::vector<std::string>{
                ACTUALIZANDO,
                aviso_de("lista", 140, 141, "El teléfono quedó actualizado y ya puede usar las funciones nuevas.")}));
  ASSERT_EQ(eventos.back().nombre, "telefonos-cambiaron");
  // Probed again after the update: the list shows it done.
  EXPECT_EQ(eventos.back().datos[0]["versionAgente"], 141);
  EXPECT_EQ(eventos.back().datos[0]["actualizacionPendiente"], false);
  EXPECT_EQ(listados(), 2u);
  EXPECT_EQ(lineas(),
            (std::vector<std::string>{"agente.actualizacion.inicio serial=R58N123ABC desde=140 hasta=141",
                                      "agente.actualizacion.ok serial=R58N123ABC desde=140 hasta=141", NUESTRO_S}));
  EXPECT_EQ(sim.telefono(S)->version_agente, 141u);
  ciclo();
  EXPECT_TRUE(entorno.nuevos().empty());
}

TEST_F(Vigila, UnaActualizacionRechazadaNoSeRepiteHastaReconectar) {
  agregar(
      [](auto& t) { nuestro(t), t.rechazo_instalacion = "INSTALL_FAILED_USER_RESTRICTED: Install canceled by user"; });
  const std::string fallo =
      aviso_de("fallo", 140, 141,
               "No se pudo actualizar este teléfono. Desconectalo, volvé a conectarlo y dejalo unos "
               "minutos sin tocar el cable.");
  ciclo();
  EXPECT_EQ(avisos_del_agente(entorno.nuevos()), (std::vector<std::string>{ACTUALIZANDO, fallo}));
  EXPECT_EQ(listados(), 1u);
  auto vistas = lineas();
  ASSERT_EQ(vistas.size(), 3u);
  EXPECT_TRUE(
      vistas[1].starts_with("agente.actualizacion.fallo serial=R58N123ABC desde=140 hasta=141 motivo=\"Android "
                            "no aceptó la actualización y dejó la versión anterior intacta: "))
      << vistas[1];
  EXPECT_TRUE(diario().find(R"("nivel":"error")") != std::string::npos);

  esperas.avanzar(45s);
  ciclo();
  EXPECT_TRUE(entorno.nuevos().empty());
  EXPECT_EQ(std::ranges::count_if(servicios_de(S), [](const std::string& s) { return s.find("install") != s.npos; }),
            1);

  auto telefono = *sim.telefono(S);
  sim.quitar(S);
  ciclo();
  sim.agregar(telefono);
  entorno.nuevos();
  ciclo();
  EXPECT_EQ(avisos_del_agente(entorno.nuevos()), (std::vector<std::string>{ACTUALIZANDO, fallo}));
}

// The flag is looked at before a cycle's work and in its waits: a round of
// updates under way when an enrolment starts ends as it began, and the
// wait after it is cut short.
TEST_F(Vigila, UnAltaQueEmpiezaNoCortaLaRondaDeActualizaciones) {
  agregar(enrolado);
  agregar(enrolado, OTRO);
  entorno.gancho = [](std::string_view evento, const registro& d) {
    if (evento == "agente-actualizacion" && d["estado"] == "lista") ALTA_EN_CURSO = true;
  };
  EXPECT_EQ(ciclo(), 0.5);
  auto eventos = entorno.nuevos();
  EXPECT_EQ(avisos_del_agente(eventos).size(), 4u);  // both phones
  EXPECT_EQ(listados(), 2u);                         // and the probe after them
  EXPECT_EQ(eventos.back().nombre, "telefonos-cambiaron");
  EXPECT_EQ(sim.telefono(S)->version_agente, 141u);
  EXPECT_EQ(sim.telefono(OTRO)->version_agente, 141u);

  sim.borrar_transcripcion();
  EXPECT_EQ(ciclo(), 0.5);
  EXPECT_TRUE(sim.transcripcion().empty());
  EXPECT_TRUE(entorno.nuevos().empty());
}

// Nothing makes an enrolment wait for the watcher: it runs to its end while
// the watcher's install on the same phone still hangs.
TEST_F(Vigila, ElAltaNoEsperaAlVigilante) {
  agregar(enrolado);
  sim.programar_falla({"", "cmd package 'install'", TipoFalla::cuelgue, "", "", 0, 1});
  std::atomic<bool> soltar{false};
  prueba::RelojQueSalta salta([&] { return soltar && sim.colgadas() > 0; });
  Vigilante colgado({NUEVOS, &salta, &esperas}, entorno);
  std::thread del_vigilante([&] { colgado.ciclo(); });
  ASSERT_TRUE(sim.esperar_colgadas(1));

  std::optional<Resultado<ResultadoAlta>> alta;
  std::thread del_alta([&] { alta = ejecutar_alta({NUEVOS, &quieto, &esperas}, entorno, S, false, BOLETO); });
  const bool sin_esperar =
      entorno.esperar([](const auto& e) { return e.datos.contains("etapa") && e.datos["etapa"] == "ahorro-energia"; });
  soltar = true;
  del_vigilante.join();
  del_alta.join();

  EXPECT_TRUE(sin_esperar) << "the enrolment waited for the watcher";
  ASSERT_TRUE(alta && *alta) << (alta ? alta->error() : "");
  std::vector<std::string> orden;
  for (const auto& e : entorno.todos())
    if (e.nombre != "telefonos-cambiaron")
      orden.push_back(e.nombre == "alta-progreso" ? std::string(e.datos["etapa"]) : std::string(e.datos["estado"]));
  EXPECT_EQ(orden, (std::vector<std::string>{"actualizando", "revisando", "instalando", "verificando",
                                             "entregando-boleto", "ahorro-energia", "fallo"}));
  EXPECT_EQ(sim.telefono(S)->version_agente, 141u);
}

// ---- Pace ------------------------------------------------------------------------------------

TEST_F(Vigila, RitmoDeDosOchoYTreintaSegundos) {
  VIGILANTE_ACTIVO = false;
  std::vector<double> esperas_vistas;
  for (int i = 0; i < 18; ++i) esperas_vistas.push_back(ciclo());
  // 8 s for the first 120 s of a hidden window, then 30 s with nothing plugged in.
  std::vector<double> esperadas(16, 8);
  esperadas.insert(esperadas.end(), {30, 30});
  EXPECT_EQ(esperas_vistas, esperadas);

  agregar();
  EXPECT_EQ(ciclo(), 8);  // a phone keeps the pace at 8 s

  sim.quitar(S);
  reloj_con_aviso.al_dormir(6, [] { VIGILANTE_ACTIVO = true; });
  EXPECT_EQ(ciclo(), 3);  // the window came back 3 s into a 30 s wait
  EXPECT_EQ(ciclo(), 2);

  VIGILANTE_ACTIVO = false;
  EXPECT_EQ(ciclo(), 8);  // the idle time starts again
  reloj_con_aviso.al_dormir(3, [] { ALTA_EN_CURSO = true; });
  EXPECT_EQ(ciclo(), 1.5);  // an enrolment cuts any wait short
}

TEST_F(Vigila, MientrasCorreUnAltaNoSeSondea) {
  agregar();
  ALTA_EN_CURSO = true;
  EXPECT_EQ(ciclo(), 0.5);
  EXPECT_TRUE(sim.transcripcion().empty());
  EXPECT_TRUE(entorno.nuevos().empty());
}

// ---- Signatures ----------------------------------------------------------------------------

TEST(Firma, SinProblemaSegundosNiBateria) {
  Telefono t{S,    "device", "samsung", "Galaxy A52", "13",  "listo", "", "",   0,
             true, 140,      141,       true,         false, "",      85, false};
  EXPECT_EQ(firma_de(t), "R58N123ABC|device|listo|samsung|Galaxy A52|13||true|140|141|true|false||false");
  Telefono otro = t;
  otro.segundos_asi = 99, otro.bateria = 5, otro.problema = "x";
  EXPECT_EQ(firma_de(otro), firma_de(t));
  otro.version_agente.reset();
  EXPECT_NE(firma_de(otro), firma_de(t));
  // A "|" inside a field cannot shift the others.
  Telefono a = t, b = t;
  a.fabricante = "x|", a.modelo = "y";
  b.fabricante = "x", b.modelo = "|y";
  EXPECT_NE(firma_de(a), firma_de(b));
}

}  // namespace
