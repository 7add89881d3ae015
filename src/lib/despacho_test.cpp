/*
 * Tests the dispatcher from the page's side: the real table's names and modes, exact-name lookup,
 * and the argument rules for each command. A small table of spy commands then checks that ordinary
 * tasks run in parallel, that long tasks do not starve short ones, and that a throwing body still
 * gets an answer. Every call goes through invocar, which turns the asynchronous reply into a
 * blocking result capped at 60 seconds.
 */
#include "despacho.hpp"

#include <gtest/gtest.h>

#include <barrier>
#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "apoyo.hpp"

namespace fs = std::filesystem;

namespace {

// Calls one command and waits for its answer.
Resultado<registro> invocar(std::string nombre, const char* args, std::span<const Comando> tabla = tabla_de_comandos(),
                            Ejecutor& ejecutor = ejecutor_del_proceso()) {
  // Static because queued jobs keep a reference to the environment and may still run after this
  // call returns.
  static apoyo::EntornoDePrueba entorno;
  // The promise is shared so the reply callback can be copied and still fulfil the one future.
  auto promesa = std::make_shared<std::promise<Resultado<registro>>>();
  auto futuro = promesa->get_future();
  Llamada l{nombre, *leer_json(args), [promesa](Resultado<registro> r) { promesa->set_value(r); }};
  // Two separate texts tell a call that was never dispatched apart from one that was dispatched
  // but never answered.
  if (!despachar_invocacion(entorno, ejecutor, tabla, std::move(l))) return fallo("NO ATENDIDA");
  if (futuro.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return fallo("SIN RESPUESTA");
  return futuro.get();
}

// Fixes the exact set of commands and the three that run in line; the size check also catches a
// duplicate name, which the set would hide.
TEST(Despacho, LosVeintisieteNombres) {
  const std::set<std::string_view> esperados = {"abrir_bitacora",
                                                "abrir_en_navegador",
                                                "abrir_enlace",
                                                "buscar_actualizacion",
                                                "cambiar_negocio",
                                                "cerrar_sesion",
                                                "conectar_cuenta_google",
                                                "consultar_alta",
                                                "dar_de_alta",
                                                "diario_registrar",
                                                "estado_adb",
                                                "estado_asistente",
                                                "exportar_a_descargas",
                                                "iniciar_sesion",
                                                "instalar_actualizacion",
                                                "leer_bitacora",
                                                "listar_telefonos",
                                                "peticion_api",
                                                "preparar_adb",
                                                "registrar_negocio",
                                                "reintentar_adb",
                                                "reintentar_exencion_de_ahorro",
                                                "revisar_antes_del_alta",
                                                "ritmo_vigilante",
                                                "ruta_bitacora",
                                                "sesion_actual",
                                                "version_del_programa"};
  std::set<std::string_view> nombres;
  std::set<std::string_view> en_linea;
  for (const Comando& c : tabla_de_comandos()) {
    nombres.insert(c.nombre);
    if (c.modo == Modo::en_linea) en_linea.insert(c.nombre);
  }
  EXPECT_EQ(nombres, esperados);
  EXPECT_EQ(tabla_de_comandos().size(), 27u);
  EXPECT_EQ(en_linea, (std::set<std::string_view>{"ritmo_vigilante", "abrir_enlace", "abrir_en_navegador"}));
}

TEST(Despacho, NombresParecidosNoSeAtienden) {
  // Matching compares the bytes exactly: letter case, leading or trailing spaces, a newline, a
  // prefix, the empty name and a dash in place of the underscore all miss.
  for (const char* nombre :
       {"Estado_adb", "estado_adb ", " estado_adb", "ESTADO_ADB", "estado_ad", "", "estado_adb\n", "ritmo-vigilante"})
    EXPECT_EQ(invocar(nombre, "{}").error(), "NO ATENDIDA") << "[" << nombre << "]";
}

TEST(Despacho, RitmoVigilanteGuardaLaBandera) {
  // The flag starts true so the call with false is seen to change it.
  VIGILANTE_ACTIVO = true;
  auto r = invocar("ritmo_vigilante", R"({"activa":false})");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->is_null());
  EXPECT_FALSE(VIGILANTE_ACTIVO);
  // A missing key, a string, null and a number are all refused, and the error names the key.
  for (const char* malo : {"{}", R"({"activa":"true"})", R"({"activa":null})", R"({"activa":1})"}) {
    auto e = invocar("ritmo_vigilante", malo);
    ASSERT_FALSE(e) << malo;
    EXPECT_NE(e.error().find("`activa`"), std::string::npos);
    // Each refused call is checked against the flag, which must still be false from the accepted
    // call above.
    EXPECT_FALSE(VIGILANTE_ACTIVO) << "a refused call must not touch the flag";
  }
  ASSERT_TRUE(invocar("ritmo_vigilante", R"({"activa":true})"));
  EXPECT_TRUE(VIGILANTE_ACTIVO);
}

struct CasoArgumentos {
  const char* comando;
  const char* args;
  // When set, the error must name this key in backticks and also the command.
  const char* clave_rechazada;  // nullptr: the arguments read fine
};

class ReglasDeArgumentos : public testing::TestWithParam<CasoArgumentos> {};

// Reaching the body proves the arguments were read: it answers a value or
// an error of its own, never the argument error, which names the command
// and the key.
TEST_P(ReglasDeArgumentos, ComoDiceLaTabla) {
  apoyo::HogarTemporal hogar;  // bodies already built use the user's folders
  // Bodies that reach the back end find nobody listening on loopback.
  fs::create_directories(hogar.ruta() / "config" / "work.brenik.morvasta");
  // Port 9 on loopback is where the back-end requests are sent.
  apoyo::escribir_archivo(hogar.ruta() / "config" / "work.brenik.morvasta" / "configuracion.json",
                          R"({"urlBackend":"http://127.0.0.1:9"})");
  // Bodies that run the phone tool or open the browser find stand-ins that
  // fail: a real adb would start a server, a real opener a browser.
  fs::path programas = hogar.ruta() / "programas";
  fs::create_directories(programas);
  for (const char* nombre : {"adb", "xdg-open"}) {
    apoyo::escribir_archivo(programas / nombre, "#!/bin/sh\nexit 1\n");
    // owner_all makes the scripts executable, so a lookup through PATH finds them.
    fs::permissions(programas / nombre, fs::perms::owner_all);
  }
  apoyo::VariableDeEntorno path("PATH", programas.string() + ":/usr/bin:/bin");
  const auto& c = GetParam();
  auto r = invocar(c.comando, c.args);
  if (c.clave_rechazada) {
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(std::string("`") + c.clave_rechazada + "`"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.comando), std::string::npos) << r.error();
  } else if (!r) {
    EXPECT_FALSE(r.error().starts_with("argumento ")) << r.error();
  }
}

// The cases show the reading rules: null counts as absent for an optional key, lineas must be a
// non-negative integer, strings are not converted to numbers, an object is refused for cuerpo, a
// number for negocioId is refused, and an array reads fine for a command without arguments.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReglasDeArgumentos,
    testing::Values(CasoArgumentos{"leer_bitacora", "{}", nullptr},
                    CasoArgumentos{"leer_bitacora", R"({"lineas":null})", nullptr},
                    CasoArgumentos{"leer_bitacora", R"({"lineas":0})", nullptr},
                    CasoArgumentos{"leer_bitacora", R"({"lineas":-1})", "lineas"},
                    CasoArgumentos{"leer_bitacora", R"({"lineas":1.5})", "lineas"},
                    CasoArgumentos{"dar_de_alta", R"({"serial":"X","boleto":"b"})", nullptr},
                    CasoArgumentos{"dar_de_alta", R"({"serial":"X"})", "boleto"},
                    CasoArgumentos{"dar_de_alta", R"({"serial":"X","boleto":"b","permitirVarios":"si"})",
                                   "permitirVarios"},
                    CasoArgumentos{"peticion_api", R"({"ruta":"/api/x"})", nullptr},
                    CasoArgumentos{"peticion_api", R"({"ruta":null})", "ruta"},
                    CasoArgumentos{"peticion_api", R"({"ruta":"/api/x","cuerpo":{}})", "cuerpo"},
                    CasoArgumentos{"abrir_en_navegador", R"({"lat":-34.6,"lon":-58.4})", nullptr},
                    CasoArgumentos{"abrir_en_navegador", R"({"lat":"-34.6","lon":-58.4})", "lat"},
                    CasoArgumentos{"abrir_enlace", R"({})", "url"},
                    CasoArgumentos{"diario_registrar", R"({"nivel":"info","evento":"x"})", nullptr},
                    CasoArgumentos{"diario_registrar", R"({"nivel":"info","evento":"x","datos":null})", nullptr},
                    CasoArgumentos{"diario_registrar", R"({"nivel":"info"})", "evento"},
                    CasoArgumentos{"registrar_negocio", R"({"datos":null})", nullptr},
                    CasoArgumentos{"registrar_negocio", R"({})", "datos"},
                    CasoArgumentos{"iniciar_sesion", R"({"correo":"a@b","clave":"c","negocioId":null})", nullptr},
                    CasoArgumentos{"iniciar_sesion", R"({"correo":"a@b","clave":"c","negocioId":7})", "negocioId"},
                    CasoArgumentos{"cambiar_negocio", R"({"negocioId":7})", "negocioId"},
                    CasoArgumentos{"estado_asistente", R"({"serial":1})", "serial"},
                    CasoArgumentos{"version_del_programa", R"([1,2])", nullptr},
                    CasoArgumentos{"reintentar_exencion_de_ahorro", R"({"serial":"R58"})", nullptr}));

// A table of spies over the real dispatcher.
std::barrier<>* BARRERA = nullptr;
// Released by the long-task test; every blocking body waits on it.
std::shared_future<void> SUELTOS;
constexpr int LARGAS = 80;  // far more long bodies than pool workers
// Counts started bodies; the one that reaches LARGAS fulfils TODAS_EMPEZADAS.
std::atomic<int> EMPEZADAS = 0;
std::promise<void> TODAS_EMPEZADAS;

Resultado<registro> espera_a_la_otra(Entorno&, const Argumentos&) {
  BARRERA->arrive_and_wait();  // both tasks must be running at once to pass
  return registro("juntas");
}
Resultado<registro> bloquea(Entorno&, const Argumentos&) {
  if (++EMPEZADAS == LARGAS) TODAS_EMPEZADAS.set_value();
  SUELTOS.wait();
  return registro("larga");
}
Resultado<registro> corta(Entorno&, const Argumentos&) { return registro("corta"); }
// Throws, so the dispatcher's catch path can be checked.
Resultado<registro> revienta(Entorno&, const Argumentos&) { throw ErrorConUbicacion("reventó"); }

// Spy bodies run by the real dispatcher; the throwing body is registered twice, once for a queued
// path and once for the in-line path.
constexpr Comando ESPIAS[] = {
    {"espera", Modo::tarea, espera_a_la_otra},
    {"bloquea", Modo::tarea_larga, bloquea},
    {"corta", Modo::tarea, corta},
    {"revienta", Modo::tarea, revienta},
    {"revienta_en_linea", Modo::en_linea, revienta},
};

// Each body waits at a barrier for two parties, so both calls end only if the executor runs the
// two tasks at the same time.
TEST(Despacho, DosTareasCorrenALaVez) {
  std::barrier<> barrera(2);
  BARRERA = &barrera;
  // Each call blocks inside invocar, so the two must be issued from separate threads.
  auto a = std::async(std::launch::async, [] { return invocar("espera", "{}", ESPIAS); });
  auto b = std::async(std::launch::async, [] { return invocar("espera", "{}", ESPIAS); });
  EXPECT_EQ(*a.get(), "juntas");
  EXPECT_EQ(*b.get(), "juntas");
}

TEST(Despacho, LasLargasNoAcaparanElPool) {
  std::promise<void> soltar;
  // A shared future, so all 80 bodies can wait on the same release.
  SUELTOS = soltar.get_future().share();
  auto empezadas = TODAS_EMPEZADAS.get_future();
  apoyo::EntornoDePrueba entorno;
  std::vector<std::future<Resultado<registro>>> largas;
  // One async thread per call, because invocar blocks until its body answers.
  for (int i = 0; i < LARGAS; ++i)
    largas.push_back(std::async(std::launch::async, [] { return invocar("bloquea", "{}", ESPIAS); }));
  // Every long body runs, blocked, each on a thread of its own; then a short
  // task must still get a worker. Put on the pool, the long bodies would not
  // all start: the bound is only on that failing side.
  const bool todas = empezadas.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  EXPECT_TRUE(todas) << EMPEZADAS << " of " << LARGAS << " long bodies started";
  if (todas) {
    // Checked while every long body is still blocked, so this task can only have run on a worker
    // they left free.
    EXPECT_EQ(*invocar("corta", "{}", ESPIAS), "corta");
  }
  // Released only after the short task, so the long bodies held their threads throughout.
  soltar.set_value();
  for (auto& f : largas) EXPECT_EQ(*f.get(), "larga");
}

// The hook lambda captures nothing and records what it sees through this pointer.
DescripcionDeFallo* VISTO = nullptr;

TEST(Despacho, UnCuerpoQueRevientaIgualResponde) {
  DescripcionDeFallo visto;
  VISTO = &visto;
  // The previous hook is kept and put back at the end, so later tests see the hook as it was.
  auto anterior = instalar_gancho_de_fallo([](const DescripcionDeFallo& d) { *VISTO = d; });
  for (const char* nombre : {"revienta", "revienta_en_linea"}) {
    auto r = invocar(nombre, "{}", ESPIAS);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), error_interno());
    EXPECT_EQ(visto.que, "reventó");
    // The recorded location points into this file, where the spy body throws.
    EXPECT_NE(visto.donde.find("despacho_test.cpp:"), std::string::npos) << visto.donde;
  }
  instalar_gancho_de_fallo(anterior);
}

TEST(Despacho, RechazoNoRepiteNombresLargos) {
  std::string largo(500, 'x');
  EXPECT_LE(error_comando_desconocido(largo).size(), 100u);
  // A short name comes back whole after the prefix.
  EXPECT_EQ(error_comando_desconocido("Estado_adb"), "comando desconocido: Estado_adb");
}

}  // namespace
