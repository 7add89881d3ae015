// The runner against /bin/sh stand-ins for the tool.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "adb.hpp"
#include "apoyo.hpp"

namespace ejecutar_adb_test {

namespace fs = std::filesystem;

namespace {

using apoyo::RelojDePausas;

std::string mostrar(const ResultadoAdb& r) {
  auto salida = [](const SalidaAdb& s) {
    return "salida=[" + s.salida + "] errores=[" + s.errores + "] codigo=" + std::to_string(s.codigo);
  };
  if (r) return "SalidaAdb " + salida(*r);
  if (auto* c = std::get_if<ErrorAdbCodigo>(&r.error())) return "ErrorAdbCodigo " + salida(c->salida);
  return "otro error: " + describir_error_adb(r.error());
}

// A process that ended counts as gone even while it waits, as a zombie, for
// its new parent to reap it.
bool sigue_vivo(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string linea;
  if (!std::getline(f, linea)) return false;
  auto fin = linea.rfind(')');
  return fin != std::string::npos && fin + 2 < linea.size() && linea[fin + 2] != 'Z' && linea[fin + 2] != 'X';
}

// Gone, or bound to go: a SIGKILL is pending for it. (A SIGKILL is marked
// pending while kill() runs, so a process that still shows none after a
// kill was not its target.)
bool muerto_o_muriendo(pid_t pid) {
  if (!sigue_vivo(pid)) return true;
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string linea; std::getline(f, linea);) {
    if (!linea.starts_with("SigPnd:") && !linea.starts_with("ShdPnd:")) continue;
    if (std::stoull(linea.substr(linea.find(':') + 1), nullptr, 16) & (1ull << (SIGKILL - 1))) return true;
  }
  return !sigue_vivo(pid);
}

bool muere_pronto(pid_t pid) {
  return apoyo::esperar_hasta([pid] { return !sigue_vivo(pid); });
}

pid_t leer_pid(const fs::path& ruta) { return static_cast<pid_t>(std::stol(apoyo::leer_archivo(ruta))); }

void hacer_ejecutable(const fs::path& ruta, std::string_view cuerpo) {
  fs::create_directories(ruta.parent_path());
  apoyo::escribir_archivo(ruta, "#!/bin/sh\n" + std::string(cuerpo));
  fs::permissions(ruta, fs::perms::owner_all);
}

class EjecutarAdb : public ::testing::Test {
 protected:
  // The stand-in tool, where the program looks first.
  fs::path poner_adb(std::string_view cuerpo) {
    fs::path ruta = recursos / "adb" / "adb";
    hacer_ejecutable(ruta, cuerpo);
    return ruta;
  }

  apoyo::CarpetaTemporal tmp;
  fs::path recursos = tmp.ruta() / "recursos";
  ContextoAdb contexto{recursos, &reloj_del_sistema()};
  // Only the stand-ins, never a real adb, whatever the machine's settings.
  apoyo::VariableDeEntorno sin_serial{"ANDROID_SERIAL", std::nullopt};
};

// ---- Outcomes, table ----------------------------------------------------------

struct Caso {
  std::string nombre;
  std::string guion;
  std::vector<std::string> argumentos;
  ResultadoAdb esperado;
};

SalidaAdb salida(std::string out, std::string err, std::int32_t codigo) { return {out, err, codigo}; }
std::unexpected<ErrorAdb> codigo(std::string out, std::string err, std::int32_t c) {
  return std::unexpected(ErrorAdb{ErrorAdbCodigo{{out, err, c}}});
}

class Resultados : public EjecutarAdb, public ::testing::WithParamInterface<Caso> {};

TEST_P(Resultados, SegunComoTermina) {
  poner_adb(GetParam().guion);
  EXPECT_EQ(mostrar(ejecutar_adb(contexto, GetParam().argumentos, 30)), mostrar(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Resultados,
    ::testing::Values(
        Caso{"CeroSinSalida", "exit 0\n", {}, salida("", "", 0)},
        Caso{"UnoSinSalida", "exit 1\n", {}, codigo("", "", 1)},
        Caso{"TelefonoAusente",
             "echo \"error: device 'R58N123ABC' not found\" >&2\nexit 1\n",
             {},
             codigo("", "error: device 'R58N123ABC' not found\n", 1)},
        Caso{
            "AmbosFlujosYCodigo255", "echo fuera\necho dentro >&2\nexit 255\n", {}, codigo("fuera\n", "dentro\n", 255)},
        Caso{"MuertoPorUnaSenal", "kill -9 $$\n", {}, codigo("", "", 128 + SIGKILL)},
        Caso{"Utf8Invalido",
             "printf '\\377ok\\300\\n'; printf 'ñ\\342\\202' >&2\n",
             {},
             salida("\xEF\xBF\xBDok\xEF\xBF\xBD\n", "ñ\xEF\xBF\xBD", 0)},
        Caso{"ArgumentosIntactosSinShell",
             "for a in \"$@\"; do printf '[%s]' \"$a\"; done\n",
             {"-s", "R58N", "shell", "getprop x; echo @@ | grep -c 'Account {'", "", "$(touch nunca)"},
             salida("[-s][R58N][shell][getprop x; echo @@ | grep -c 'Account {'][][$(touch nunca)]", "", 0)}),
    [](const auto& info) { return info.param.nombre; });

// ---- Pipes ----------------------------------------------------------------------

TEST_F(EjecutarAdb, MuchoEnErroresAntesDeLaSalidaNoTraba) {
  poner_adb("head -c 1048576 /dev/zero | tr '\\0' e >&2\necho fin\n");
  auto r = ejecutar_adb(contexto, {}, 30);
  ASSERT_TRUE(r) << mostrar(r);
  EXPECT_EQ(r->salida, "fin\n");
  EXPECT_EQ(r->errores, std::string(1048576, 'e'));
}

TEST_F(EjecutarAdb, CadaFlujoSeRecortaPeroSeSigueLeyendo) {
  poner_adb("head -c " + std::to_string(TOPE_SALIDA_ADB + 1048576) + " /dev/zero | tr '\\0' s\necho fin >&2\n");
  auto r = ejecutar_adb(contexto, {}, 30);
  ASSERT_TRUE(r) << mostrar(r).substr(0, 200);
  EXPECT_EQ(r->salida.size(), TOPE_SALIDA_ADB);
  EXPECT_EQ(r->errores, "fin\n");
}

TEST_F(EjecutarAdb, UnNietoQueRetieneUnTuboNoLoTraba) {
  // The grandchild keeps stdout but not stderr.
  poner_adb("sleep 30 2>/dev/null &\necho $! > \"$1/nieto\"\necho hola\necho aviso >&2\n");
  RelojDePausas reloj;
  contexto.reloj = &reloj;
  auto r = ejecutar_adb(contexto, {tmp.ruta().string()}, 60);
  kill(leer_pid(tmp.ruta() / "nieto"), SIGKILL);
  EXPECT_EQ(mostrar(r), mostrar(salida("", "aviso\n", 0)));
  // The pauses start again at 4 ms once the child has ended; from there it
  // waited 3 s for the held stream, not more.
  const std::int64_t espera = reloj.desde_la_ultima(4);
  EXPECT_GE(espera, 3000);
  EXPECT_LT(espera, 3000 + 120);
}

TEST_F(EjecutarAdb, UnNietoConLosDosFlujosSeEsperaTresSegundosPorCadaUno) {
  poner_adb("sleep 30 &\necho $! > \"$1/nieto\"\necho hola\necho aviso >&2\n");
  RelojDePausas reloj;
  contexto.reloj = &reloj;
  auto r = ejecutar_adb(contexto, {tmp.ruta().string()}, 60);
  kill(leer_pid(tmp.ruta() / "nieto"), SIGKILL);
  EXPECT_EQ(mostrar(r), mostrar(salida("", "", 0)));
  // From the child's end: 3 s for stdout, then 3 s for stderr.
  const std::int64_t espera = reloj.desde_la_ultima(4);
  EXPECT_GE(espera, 6000);
  EXPECT_LT(espera, 6000 + 2 * 120);
}

TEST_F(EjecutarAdb, ConRelojFalsoLoQueDijoElHijoLlegaEntero) {
  // Here the wait after the end is over before the reading thread has seen
  // the pipes close: what the child wrote must still all arrive. The race
  // goes either way, so it is run a few times.
  poner_adb("head -c 100000 /dev/zero | tr '\\0' s\necho fin >&2\n");
  apoyo::RelojFalso reloj;
  contexto.reloj = &reloj;
  for (int i = 0; i < 20; ++i) {
    auto r = ejecutar_adb(contexto, {}, std::uint64_t{1} << 40);
    ASSERT_TRUE(r) << mostrar(r).substr(0, 200);
    ASSERT_EQ(r->salida, std::string(100000, 's'));
    ASSERT_EQ(r->errores, "fin\n");
  }
}

TEST_F(EjecutarAdb, LaEntradaEsElDispositivoNuloAunqueLaNuestraNoLoSea) {
  int guardada = dup(0);
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  ASSERT_EQ(write(tubo[1], "del host\n", 9), 9);
  dup2(tubo[0], 0);
  poner_adb("cat\n");
  auto r = ejecutar_adb(contexto, {}, 2);
  dup2(guardada, 0);
  for (int fd : {guardada, tubo[0], tubo[1]}) close(fd);
  EXPECT_EQ(mostrar(r), mostrar(salida("", "", 0)));
}

TEST_F(EjecutarAdb, ElHijoSoloHeredaSusTresFlujos) {
  int archivo = open((tmp.ruta() / "fuga").c_str(), O_CREAT | O_WRONLY, 0600);  // inheritable
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);  // inheritable too
  fs::path guion = poner_adb("ls -l /proc/$$/fd\n");
  auto r = ejecutar_adb(contexto, {}, 30);
  close(archivo);
  close(tubo[0]);
  close(tubo[1]);
  ASSERT_TRUE(r) << mostrar(r);

  std::istringstream lineas(r->salida);
  std::map<int, std::string> abiertos;
  for (std::string linea; std::getline(lineas, linea);) {
    auto flecha = linea.find(" -> ");
    if (flecha == std::string::npos) continue;
    auto antes = linea.substr(0, flecha);
    abiertos[std::stoi(antes.substr(antes.rfind(' ') + 1))] = linea.substr(flecha + 4);
  }
  EXPECT_EQ(abiertos[0], "/dev/null");
  EXPECT_TRUE(abiertos[1].starts_with("pipe:")) << abiertos[1];
  EXPECT_TRUE(abiertos[2].starts_with("pipe:")) << abiertos[2];
  for (const auto& [fd, destino] : abiertos) {  // beyond those, only the shell reading its script
    // libfaketime, preloaded to run the tests at another date
    // (herramientas/en_fecha.sh), opens its shared memory in every process:
    // the child's own, not one it inherited.
    if (destino.starts_with("/dev/shm/faketime_shm_")) continue;
    if (fd > 2) {
      EXPECT_EQ(fs::path(destino), guion) << fd;
    }
  }
}

// ---- Time limit -------------------------------------------------------------------

// What the child started (the server of a `start-server`) outlives its
// time-out.
TEST_F(EjecutarAdb, AlLimiteTerminaSoloAlHijo) {
  poner_adb("echo $$ > \"$1/hijo\"\nsleep 1000 >/dev/null 2>&1 &\necho $! > \"$1/nieto\"\necho empezado\nwait\n");
  auto r = ejecutar_adb(contexto, {tmp.ruta().string()}, 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(describir_error_adb(r.error()), "adb no respondio en 1 segundos");
  EXPECT_TRUE(es_conexion_perdida(describir_error_adb(r.error())));
  EXPECT_TRUE(muere_pronto(leer_pid(tmp.ruta() / "hijo")));
  const pid_t nieto = leer_pid(tmp.ruta() / "nieto");
  EXPECT_FALSE(muerto_o_muriendo(nieto)) << "the time-out ended the grandchild";
  kill(nieto, SIGKILL);
}

TEST_F(EjecutarAdb, ConRelojFalsoDoceSegundosPasanEnSeguida) {
  poner_adb("exec sleep 1000\n");
  apoyo::RelojFalso reloj;
  contexto.reloj = &reloj;
  auto r = ejecutar_adb(contexto, {}, 12);
  ASSERT_FALSE(r);
  EXPECT_EQ(describir_error_adb(r.error()), "adb no respondio en 12 segundos");
  // Pauses of 4 ms doubling up to 120 ms; cut in the first pass after 12 s.
  auto suenos = reloj.suenos();
  ASSERT_GE(suenos.size(), 6u);
  EXPECT_EQ(std::vector<std::int64_t>(suenos.begin(), suenos.begin() + 6),
            (std::vector<std::int64_t>{4, 8, 16, 32, 64, 120}));
  for (std::size_t i = 6; i < suenos.size(); ++i) EXPECT_EQ(suenos[i], 120);
  std::int64_t total = std::accumulate(suenos.begin(), suenos.end(), std::int64_t{0});
  EXPECT_GE(total, 12000);
  EXPECT_LT(total, 12000 + 120);
}

// ---- Waking on events ----------------------------------------------------------------

// Time that stands still, and each pause waits on its event as long as a test
// may take: a run that returns was woken by the child's exit and by its
// pipes' end, never by a pause running out.
class RelojDeAvisos : public Reloj {
 public:
  std::int64_t ahora_ms() const override { return 0; }
  std::int64_t monotono_ms() const override { return 0; }
  void dormir(std::chrono::milliseconds) override { ADD_FAILURE() << "a pause that no event can end"; }
  void dormir_atento(std::chrono::milliseconds, Aviso& aviso) override {
    {
      std::lock_guard l(m_);
      ++esperas_;
    }
    cambio_.notify_all();
    bool vino = aviso.esperar(apoyo::ESPERA_MAXIMA);
    std::lock_guard l(m_);
    avisos_.push_back(vino);
  }
  bool esperar_la_primera_espera() {
    std::unique_lock l(m_);
    return cambio_.wait_for(l, apoyo::ESPERA_MAXIMA, [&] { return esperas_ > 0; });
  }
  std::vector<bool> avisos() const {
    std::lock_guard l(m_);
    return avisos_;
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cambio_;
  int esperas_ = 0;
  std::vector<bool> avisos_;
};

TEST_F(EjecutarAdb, DespiertaAlTerminarElHijoYNoAlAcabarLaPausa) {
  // The child waits on a pipe that the test feeds only once the runner is
  // in a pause.
  fs::path seguir = tmp.ruta() / "seguir";
  ASSERT_EQ(mkfifo(seguir.c_str(), 0600), 0);
  poner_adb("read linea < \"$1\"\necho \"$linea\"\necho listo >&2\n");
  RelojDeAvisos reloj;
  contexto.reloj = &reloj;
  std::thread soltar([&] {
    if (reloj.esperar_la_primera_espera()) std::ofstream(seguir) << "hola\n";
  });
  auto r = ejecutar_adb(contexto, {seguir.string()}, 12);
  soltar.join();
  EXPECT_EQ(mostrar(r), mostrar(salida("hola\n", "listo\n", 0)));
  auto avisos = reloj.avisos();
  ASSERT_FALSE(avisos.empty());
  EXPECT_EQ(std::count(avisos.begin(), avisos.end(), false), 0) << "a pause ran out instead of ending at the event";
}

// ---- Environment ---------------------------------------------------------------------

TEST_F(EjecutarAdb, ApagaMdnsYHeredaElRestoDelEntorno) {
  apoyo::VariableDeEntorno heredada("MORVASTA_PRUEBA_HEREDADA", "sí");
  apoyo::VariableDeEntorno mdns("ADB_MDNS", "1");
  // env itself as the tool: it prints the list as it came, duplicates included.
  fs::create_directories(recursos / "adb");
  fs::create_symlink("/usr/bin/env", recursos / "adb" / "adb");
  auto r = ejecutar_adb(contexto, {}, 30);
  ASSERT_TRUE(r) << mostrar(r);
  std::istringstream lineas(r->salida);
  std::multiset<std::string> vistas;
  for (std::string linea; std::getline(lineas, linea);)
    if (linea.starts_with("ADB_MDNS") || linea.starts_with("MORVASTA_PRUEBA_")) vistas.insert(linea);
  EXPECT_EQ(vistas, (std::multiset<std::string>{"ADB_MDNS=0", "ADB_MDNS_OPENSCREEN=0", "MORVASTA_PRUEBA_HEREDADA=sí"}));
}

// ---- Finding the tool ------------------------------------------------------------------

class BuscarAdb : public EjecutarAdb {
 protected:
  BuscarAdb() {
    hacer_ejecutable(en_path / "adb", "echo del-path\n");
    hacer_ejecutable(actual / "adb", "echo carpeta-actual\n");
    fs::current_path(actual);
  }
  ~BuscarAdb() override { fs::current_path(anterior); }

  fs::path anterior = fs::current_path();
  fs::path en_path = tmp.ruta() / "bin";
  fs::path actual = tmp.ruta() / "actual";
};

TEST_F(BuscarAdb, LaIncluidaGanaAlPath) {
  poner_adb("echo incluida\n");
  apoyo::VariableDeEntorno path("PATH", en_path.string() + ":/usr/bin:/bin");
  auto r = ejecutar_adb(contexto, {}, 30);
  EXPECT_EQ(mostrar(r), mostrar(salida("incluida\n", "", 0)));
}

TEST_F(BuscarAdb, SinIncluidaUsaElPathPeroNuncaLaCarpetaActual) {
  apoyo::VariableDeEntorno path("PATH", "::.:actual:/no/existe:" + en_path.string() + ":/usr/bin:/bin");
  auto r = ejecutar_adb(contexto, {}, 30);
  EXPECT_EQ(mostrar(r), mostrar(salida("del-path\n", "", 0)));
  EXPECT_EQ(ruta_de_adb(contexto), en_path / "adb");
}

TEST_F(BuscarAdb, EnNingunLadoEsUnFalloDeEjecucion) {
  apoyo::VariableDeEntorno path("PATH", ":.:actual");
  contexto.recursos = fs::path();  // no resource folder known
  auto r = ejecutar_adb(contexto, {}, 30);
  ASSERT_FALSE(r);
  EXPECT_EQ(describir_error_adb(r.error()), "no se pudo ejecutar adb: adb: No such file or directory");
}

TEST_F(EjecutarAdb, LaIncluidaQueNoArrancaNoSeCambiaPorOtra) {
  fs::path ruta = poner_adb("echo nunca\n");
  fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write);
  auto r = ejecutar_adb(contexto, {}, 30);
  ASSERT_FALSE(r);
  EXPECT_EQ(describir_error_adb(r.error()), "no se pudo ejecutar adb: " + ruta.string() + ": Permission denied");
}

TEST_F(EjecutarAdb, ElAdbDelSistemaContestaSuVersion) {
  // No tool in the resources: Debian's adb from PATH, which answers
  // `version` by itself, without a server.
  auto r = ejecutar_adb(contexto, {"version"}, 12);
  ASSERT_TRUE(r) << mostrar(r);
  EXPECT_TRUE(r->salida.starts_with("Android Debug Bridge version ")) << r->salida;
}

// ---- Runs at once ------------------------------------------------------------------------

TEST_F(EjecutarAdb, CorridasSimultaneasNoSeMezclan) {
  poner_adb("echo \"$1\"\necho \"$1\" >&2\n");
  std::vector<std::thread> hilos;
  std::atomic<int> bien{0};
  for (int h = 0; h < 8; ++h)
    hilos.emplace_back([&, h] {
      for (int i = 0; i < 4; ++i) {
        std::string id = std::to_string(h) + "-" + std::to_string(i);
        if (mostrar(ejecutar_adb(contexto, {id}, 30)) == mostrar(salida(id + "\n", id + "\n", 0))) ++bien;
      }
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(bien, 32);
}

}  // namespace

}  // namespace ejecutar_adb_test
