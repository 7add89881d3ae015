// The Windows side of plataforma, under Wine: known folders, processes
// (arguments, console, limits, output), the opener, loopback sockets and
// named threads.
// The child is eco.exe, built beside this test.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "apoyo.hpp"
#include "plataforma.hpp"
#include "texto_del_sistema.hpp"
#include "texto_windows.hpp"

namespace fs = std::filesystem;

namespace {

// eco.exe is found beside the running test executable, never through PATH.
fs::path eco() { return plataforma::ruta_ejecutable().parent_path() / "eco.exe"; }

// Runs eco.exe with a 60 s limit and one extra variable holding a space and "ñ", and returns what
// it printed, parsed as JSON. A failed run, or output that is not JSON, gives an empty json, which
// makes the callers' field checks fail. `fin`, when given, receives the whole finished run.
json correr_eco(const std::vector<std::string>& argumentos, plataforma::EjecucionTerminada* fin = nullptr) {
  plataforma::PedidoDeEjecucion p{eco(), argumentos, {{"ECO_VARIABLE", "con espacio y ñ"}}, 60};
  auto r = plataforma::ejecutar_capturando(p, reloj_del_sistema());
  // EXPECT rather than ASSERT: gtest's ASSERT returns void, which a function returning json cannot
  // do.
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
  if (!r) return json();
  if (fin) *fin = *r;
  return leer_json(r->salida).value_or(json());
}

TEST(CarpetasWindows, LasDelProgramaSeCreanDentroDeLasDelUsuario) {
  apoyo::HogarTemporal hogar;
  auto config = plataforma::ruta_de_carpeta_configuracion();
  auto local = plataforma::carpeta_local();
  auto descargas = plataforma::carpeta_descargas();
  ASSERT_TRUE(config && local && descargas);
  EXPECT_EQ(*config, hogar.ruta() / "Roaming" / "work.brenik.morvasta");
  EXPECT_EQ(*local, hogar.ruta() / "Local" / "work.brenik.morvasta");
  EXPECT_EQ(*descargas, hogar.ruta() / "Downloads");
  // Only the local folder is checked on disk: carpeta_local creates it, while the configuration
  // path is only computed (see LaRutaDeLaConfiguracionNoCreaNada).
  EXPECT_TRUE(fs::is_directory(*local));
}

TEST(CarpetasWindows, SinOverrideSonLasCarpetasConocidasDelSistema) {
  // With MORVASTA_PERFIL_DE_PRUEBA unset the folders come from the system; the full path varies
  // per machine, so only its last two names are compared.
  apoyo::VariableDeEntorno sin_override("MORVASTA_PERFIL_DE_PRUEBA", std::nullopt);
  auto config = plataforma::ruta_de_carpeta_configuracion();
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->filename(), "work.brenik.morvasta");
  EXPECT_EQ(config->parent_path().filename(), "Roaming");  // %APPDATA%
}

TEST(CarpetasWindows, UnaCarpetaQueNoSePuedeCrearFallaConElTextoDelSistema) {
  apoyo::CarpetaTemporal tmp;
  // A file named "Local" stands where the parent folder must go, so creating the program's folder
  // under it fails. The error must name the whole path in UTF-8 and end with the text
  // mensaje_de_windows gives for ERROR_PATH_NOT_FOUND.
  apoyo::escribir_archivo(tmp.ruta() / "Local", "un archivo donde iria la carpeta");
  apoyo::VariableDeEntorno perfil("MORVASTA_PERFIL_DE_PRUEBA", tmp.ruta().string());
  auto local = plataforma::carpeta_local();
  ASSERT_FALSE(local);
  EXPECT_EQ(local.error(), "no se pudo crear " + utf8_de_ruta(tmp.ruta() / "Local" / "work.brenik.morvasta") + ": " +
                               mensaje_de_windows(ERROR_PATH_NOT_FOUND));
}

TEST(CarpetasWindows, LaRutaDeLaConfiguracionNoCreaNada) {
  apoyo::CarpetaTemporal tmp;
  apoyo::VariableDeEntorno perfil("MORVASTA_PERFIL_DE_PRUEBA", tmp.ruta().string());
  auto ruta = plataforma::ruta_de_carpeta_configuracion();
  ASSERT_TRUE(ruta) << ruta.error();
  EXPECT_EQ(*ruta, tmp.ruta() / "Roaming" / "work.brenik.morvasta");
  // Asking for the configuration path leaves the disk untouched: the folder does not exist
  // afterwards.
  EXPECT_FALSE(fs::exists(*ruta));
}

void leer_nombre(void* datos) {
  using Leer = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  // GetThreadDescription is looked up at run time; when it is missing or fails, `datos` keeps its
  // value and the test then sees an empty name.
  auto leer = reinterpret_cast<Leer>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
  PWSTR nombre = nullptr;
  if (leer && SUCCEEDED(leer(GetCurrentThread(), &nombre)) && nombre) {
    *static_cast<std::wstring*>(datos) = nombre;
    // The description is allocated by the system and released with LocalFree.
    LocalFree(nombre);
  }
}

TEST(HiloWindows, LlevaSuNombre) {
  std::wstring nombre;
  // The name goes in as UTF-8 and must come back from the thread itself as UTF-16, with "ñ" as
  // U+00F1.
  ASSERT_TRUE(plataforma::correr_en_hilo("contexto ñ", 1u << 20, leer_nombre, &nombre));
  EXPECT_EQ(nombre, L"contexto \u00f1");
}

TEST(AzarWindows, LlenaElDestino) {
  std::array<std::byte, 64> a{}, b{};
  ASSERT_TRUE(plataforma::bytes_aleatorios(a));
  ASSERT_TRUE(plataforma::bytes_aleatorios(b));
  // Two 64-byte fills are compared: a buffer left untouched, or filled the same way twice, would
  // make them equal.
  EXPECT_NE(a, b);
}

class ArgumentosIntactos : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ArgumentosIntactos, LleganComoSeDieron) {
  std::vector<std::string> argumentos = GetParam();
  // eco.exe answers with the arguments it received under "args"; equality means each one survived
  // the command line's quoting.
  json salida = correr_eco(argumentos);
  EXPECT_EQ(salida["args"], json(argumentos));
}

// The cases hit the command-line rules: embedded and lone double quotes, an empty argument,
// trailing backslashes, a backslash before a quote, cmd.exe's special characters and %VAR%,
// non-ASCII text, a tab and surrounding spaces.
INSTANTIATE_TEST_SUITE_P(Casos, ArgumentosIntactos,
                         testing::Values(std::vector<std::string>{"uno", "dos tres"},
                                         std::vector<std::string>{"comillas \"adentro\"", "\"", ""},
                                         std::vector<std::string>{"barra al final\\", "\\\\servidor\\carpeta",
                                                                  "a\\\"b"},
                                         std::vector<std::string>{"& | < > ^ %PATH% !x!", "ñandú · Versión"},
                                         std::vector<std::string>{"tab\tadentro", "  espacios  "}));

TEST(ProcesosWindows, SinConsolaConLaVariableExtraYElCodigoDeSalida) {
  plataforma::EjecucionTerminada fin;
  // "salir 7" makes eco.exe end with code 7; it also reports whether it had a console and the
  // extra variable that correr_eco passes.
  json salida = correr_eco({"salir", "7"}, &fin);
  EXPECT_EQ(salida["consola"], false);
  EXPECT_EQ(salida["variable"], "con espacio y ñ");
  EXPECT_FALSE(fin.tiempo_agotado);
  EXPECT_EQ(fin.codigo, 7);
  EXPECT_EQ(fin.errores, "");
}

// "mucho" writes 1 MiB of "x" to stderr and ends stdout with 1 MiB of "x"; both must arrive whole.
TEST(ProcesosWindows, MuchaSalidaPorAmbosFlujosLlegaEnteraYElTopeLaCorta) {
  plataforma::PedidoDeEjecucion p{eco(), {"mucho"}, {}, 60};
  auto r = plataforma::ejecutar_capturando(p, reloj_del_sistema());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->errores, std::string(1u << 20, 'x'));
  EXPECT_TRUE(r->salida.ends_with(std::string(1u << 20, 'x')));
  // With a cap of 1000 bytes per stream only the first 1000 are kept, and the run still ends
  // normally with code 0.
  p.tope_por_flujo = 1000;
  r = plataforma::ejecutar_capturando(p, reloj_del_sistema());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->errores, std::string(1000, 'x'));
  EXPECT_EQ(r->codigo, 0);
}

TEST(ProcesosWindows, UnProgramaQueNoExisteFallaNombrandolo) {
  apoyo::CarpetaTemporal tmp;
  plataforma::PedidoDeEjecucion p{tmp.ruta() / "no-esta.exe", {}, {}, 60};
  auto r = plataforma::ejecutar_capturando(p, reloj_del_sistema());
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with((tmp.ruta() / "no-esta.exe").string() + ": ")) << r.error();
}

// Time passes only once the child has said who it is, so the limit can
// never strike before the child runs, however slow the machine.
class RelojTrasElArchivo : public apoyo::RelojFalso {
 public:
  explicit RelojTrasElArchivo(fs::path archivo) : archivo_(std::move(archivo)) {}
  // Polls every 5 ms until the child has written its pid file, and only then lets the fake clock
  // advance by `d`.
  void dormir(std::chrono::milliseconds d) override {
    while (!fs::exists(archivo_)) Sleep(5);
    RelojFalso::dormir(d);
  }

 private:
  fs::path archivo_;
};

// The file holds the pid as decimal text; std::stoul throws on anything else.
DWORD leer_pid(const fs::path& archivo) { return static_cast<DWORD>(std::stoul(apoyo::leer_archivo(archivo))); }

// What the child started (a bridge server, say) outlives its time-out.
TEST(ProcesosWindows, AlLimiteSeTerminaSoloElHijo) {
  apoyo::CarpetaTemporal tmp;
  fs::path archivo = tmp.ruta() / "pid", del_nieto = tmp.ruta() / "nieto";
  RelojTrasElArchivo reloj(archivo);
  // The arguments are the files where eco.exe writes its own pid and its grandchild's; the limit
  // is 12 s, and eco.exe is still running when it is reached.
  plataforma::PedidoDeEjecucion p{eco(), {"nieto", archivo.string(), del_nieto.string()}, {}, 12};
  auto r = plataforma::ejecutar_capturando(p, reloj);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->tiempo_agotado);
  EXPECT_EQ(r->salida, "");
  // OpenProcess fails once the pid is gone; if the process still opens, it must already be
  // signalled as ended.
  HANDLE hijo = OpenProcess(SYNCHRONIZE, FALSE, leer_pid(archivo));
  if (hijo) {  // still known: it must have ended
    EXPECT_EQ(WaitForSingleObject(hijo, 0), WAIT_OBJECT_0);
    CloseHandle(hijo);
  }
  HANDLE nieto = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, leer_pid(del_nieto));
  ASSERT_NE(nieto, nullptr);
  // The grandchild must still be running; the test ends it itself so that it does not outlive the
  // test.
  EXPECT_EQ(WaitForSingleObject(nieto, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the time-out ended the grandchild";
  TerminateProcess(nieto, 1);
  CloseHandle(nieto);
  // The fake clock is taken to start at 1'700'000'000'000 ms: at least the 12 s limit must have
  // passed on it.
  EXPECT_GE(reloj.monotono_ms() - 1'700'000'000'000, 12'000);
}

// A grandchild holds both streams: the run waits 3 s for stdout, then 3 s
// for stderr, and each counts as "".
TEST(ProcesosWindows, UnNietoConLosDosFlujosSeEsperaTresSegundosPorCadaUno) {
  apoyo::CarpetaTemporal tmp;
  fs::path del_nieto = tmp.ruta() / "nieto";
  apoyo::RelojDePausas reloj;
  // A limit of 2^40 s is never reached, so only the waits for the streams end the run.
  plataforma::PedidoDeEjecucion p{eco(), {"tubos", del_nieto.string()}, {}, std::uint64_t{1} << 40};
  auto r = plataforma::ejecutar_capturando(p, reloj);
  // The grandchild is ended before any ASSERT, so a failed run does not leave it running.
  HANDLE nieto = OpenProcess(PROCESS_TERMINATE, FALSE, leer_pid(del_nieto));
  if (nieto) {
    TerminateProcess(nieto, 1);
    CloseHandle(nieto);
  }
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->tiempo_agotado);
  EXPECT_EQ(r->codigo, 0);
  EXPECT_EQ(r->salida, "");
  EXPECT_EQ(r->errores, "");
  // The pauses start again at 4 ms once the child has ended.
  const std::int64_t espera = reloj.desde_la_ultima(4);
  EXPECT_GE(espera, 6000);
  EXPECT_LT(espera, 6000 + 2 * 120);
}

// A URL scheme of the test's own whose handler is eco.exe: what the
// handler receives is what the opener handed to the system.
class AbridorWindows : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(AbridorWindows, LaDireccionLlegaSinPasarPorUnInterprete) {
  // A scheme per process: tests running side by side share the registry.
  const std::string esquema = "morvasta-prueba-" + std::to_string(GetCurrentProcessId());
  // `direccion` is what the opener gets and `recibida` is what the handler must see; they differ
  // when a "%" is escaped.
  const std::string direccion = esquema + ":" + GetParam().first, recibida = esquema + ":" + GetParam().second;
  apoyo::CarpetaTemporal tmp;
  fs::path anotado = tmp.ruta() / "anotado.json";
  // Wine's HKEY_CLASSES_ROOT does not take in the user's own classes.
  std::wstring clave(esquema.begin(), esquema.end());
  std::wstring orden = L"\"" + eco().wstring() + L"\" anotar \"" + anotado.wstring() + L"\" \"%1\"";
  // An empty REG_SZ value: its size is one wchar_t, just the terminator.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, clave.c_str(), L"URL Protocol", REG_SZ, L"", sizeof(wchar_t)), 0);
  // The size is in bytes and counts the terminating null.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, (clave + L"\\shell\\open\\command").c_str(), nullptr, REG_SZ,
                            orden.c_str(), static_cast<DWORD>((orden.size() + 1) * sizeof(wchar_t))),
            0);
  auto abierto = plataforma::abrir_con_el_sistema(direccion);
  ASSERT_TRUE(abierto) << abierto.error();
  // The handler runs in a process of its own, so its note is waited for rather than read at once.
  json anotacion = leer_json(apoyo::esperar_archivo(anotado)).value_or(json());
  ASSERT_EQ(anotacion["args"].size(), 3u) << anotacion;
  EXPECT_EQ(anotacion["args"][2], recibida);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, clave.c_str());
}

// A "%" that starts no escape becomes "%25" (the same address), so no
// %NAME% is ever expanded on the way; escapes stay as they are. (Double
// quotes never get here: abrir_direccion refuses them.)
INSTANTIATE_TEST_SUITE_P(Casos, AbridorWindows,
                         testing::Values(std::pair<std::string, std::string>{"a&b|c^d<e> f", "a&b|c^d<e> f"},
                                         std::pair<std::string, std::string>{"x%PATH%y", "x%25PATH%25y"},
                                         std::pair<std::string, std::string>{"q=%41%2f%", "q=%41%2f%25"}));

TEST(SocketsWindows, UnaEsperaSinDatosTerminaAlLimiteYLuegoLleganLosDatos) {
  auto escucha = plataforma::EscuchaLocal::abrir(4);
  ASSERT_TRUE(escucha) << escucha.error();
  auto puerto = escucha->puerto();
  ASSERT_TRUE(puerto);
  // The client side uses plain Winsock on loopback, so only the listener and the accepted
  // connection are the platform's code.
  SOCKET cliente = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dir.sin_port = htons(*puerto);
  ASSERT_EQ(connect(cliente, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
  auto aceptada = escucha->aceptar();
  // aceptar's result holds an optional: the outer level carries errors, the inner one whether a
  // connection was there.
  ASSERT_TRUE(aceptada && *aceptada);
  plataforma::ConexionLocal conexion = std::move(**aceptada);
  ASSERT_TRUE(conexion.bloqueante());
  // With a 50 ms receive limit and nothing sent, recibir reports tiempo_agotado and the connection
  // stays usable. After the client sends, it returns the 4 bytes; after the client closes, it
  // reports fin.
  ASSERT_TRUE(conexion.limite_de_recepcion(std::chrono::milliseconds(50)));
  std::array<char, 16> buf{};
  EXPECT_EQ(conexion.recibir(buf).tipo, plataforma::Recepcion::Tipo::tiempo_agotado);
  send(cliente, "hola", 4, 0);
  auto r = conexion.recibir(buf);
  ASSERT_EQ(r.tipo, plataforma::Recepcion::Tipo::datos);
  EXPECT_EQ(std::string_view(buf.data(), r.bytes), "hola");
  closesocket(cliente);
  EXPECT_EQ(conexion.recibir(buf).tipo, plataforma::Recepcion::Tipo::fin);
}

TEST(SocketsWindows, SinBloqueoNoHayConexionPendiente) {
  auto escucha = plataforma::EscuchaLocal::abrir(4);
  ASSERT_TRUE(escucha);
  ASSERT_TRUE(escucha->sin_bloqueo());
  // In non-blocking mode with nothing pending, aceptar succeeds with an empty optional rather than
  // failing.
  auto ninguna = escucha->aceptar();
  ASSERT_TRUE(ninguna);
  EXPECT_FALSE(ninguna->has_value());
}

// A connection of our own under a limit: to a listener it connects and
// carries bytes both ways; to a port nobody holds it is refused.
TEST(SocketsWindows, ConectarAUnPuertoQueEscuchaYAUnoCerrado) {
  auto escucha = plataforma::EscuchaLocal::abrir(4);
  ASSERT_TRUE(escucha);
  auto puerto = escucha->puerto();
  ASSERT_TRUE(puerto);
  // The platform's own conectar is used here, limited to 5000 ms; what it sends must reach the
  // accepted side.
  auto intento = plataforma::ConexionLocal::conectar(*puerto, std::chrono::milliseconds(5000));
  ASSERT_EQ(intento.tipo, plataforma::IntentoDeConexion::Tipo::conectada) << intento.error;
  auto aceptada = escucha->aceptar();
  ASSERT_TRUE(aceptada && *aceptada);
  intento.conexion->enviar("hola");
  std::array<char, 16> buf{};
  auto r = (*aceptada)->recibir(buf);
  ASSERT_EQ(r.tipo, plataforma::Recepcion::Tipo::datos);
  EXPECT_EQ(std::string_view(buf.data(), r.bytes), "hola");
  // Once the listener is closed, nothing holds the port and the same connection attempt is
  // refused.
  escucha->cerrar();
  EXPECT_EQ(plataforma::ConexionLocal::conectar(*puerto, std::chrono::milliseconds(5000)).tipo,
            plataforma::IntentoDeConexion::Tipo::rechazada);
}

TEST(NombresWindows, ProgramasConExtensionYPathSoloAbsoluto) {
  EXPECT_EQ(plataforma::nombre_de_programa("adb"), "adb.exe");
  apoyo::CarpetaTemporal tmp;
  apoyo::escribir_archivo(tmp.ruta() / "herramienta.exe", "");
  // "relativa" is a relative PATH entry: it is skipped and the search goes on to the absolute
  // folder; with only that entry nothing is found.
  apoyo::VariableDeEntorno path("PATH", "relativa;" + tmp.ruta().string());
  EXPECT_EQ(plataforma::buscar_en_path("herramienta.exe"), tmp.ruta() / "herramienta.exe");
  apoyo::VariableDeEntorno solo_relativa("PATH", "relativa");
  EXPECT_EQ(plataforma::buscar_en_path("herramienta.exe"), std::nullopt);
}

struct Path {
  const char* valor;       // "{}" stands for the test's folder
  const char* encontrada;  // the folder the program is found in, or none
};

class PathDeWindows : public testing::TestWithParam<Path> {};

// Windows reads a PATH entry in double quotes as one folder, ";" and all.
TEST_P(PathDeWindows, LasEntradasEntreComillasCuentan) {
  apoyo::CarpetaTemporal tmp;
  for (const char* carpeta : {"simple", "con espacio", "a;b"}) {
    fs::create_directories(tmp.ruta() / carpeta);
    apoyo::escribir_archivo(tmp.ruta() / carpeta / "herramienta.exe", "");
  }
  std::string valor = GetParam().valor;
  for (std::size_t i; (i = valor.find("{}")) != std::string::npos;) valor.replace(i, 2, tmp.ruta().string());
  apoyo::VariableDeEntorno path("PATH", valor);
  auto hallada = plataforma::buscar_en_path("herramienta.exe");
  // A null `encontrada` means the program must not be found.
  if (GetParam().encontrada) EXPECT_EQ(hallada, tmp.ruta() / GetParam().encontrada / "herramienta.exe") << valor;
  else EXPECT_EQ(hallada, std::nullopt) << valor;
}

// The cases: an unquoted folder with a space; the same folder quoted; a quoted folder containing
// ";" after a skipped relative entry; a missing quoted folder that is skipped; a quoted relative
// entry that is skipped; and the whole list in one pair of quotes, which reads as a single
// relative folder and finds nothing.
INSTANTIATE_TEST_SUITE_P(Valores, PathDeWindows,
                         testing::Values(Path{"{}\\con espacio;{}\\simple", "con espacio"},
                                         Path{"\"{}\\con espacio\";{}\\simple", "con espacio"},
                                         Path{"relativa;\"{}\\a;b\";{}\\simple", "a;b"},
                                         Path{"\"{}\\no-esta\";\"{}\\a;b\"", "a;b"},
                                         Path{"\"relativa\";{}\\simple", "simple"},
                                         Path{"\"relativa;{}\\simple\"", nullptr}));

}  // namespace
