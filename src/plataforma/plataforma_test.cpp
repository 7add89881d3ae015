/*
 * Tests the Linux platform layer through its public functions. It covers the per-user folders
 * chosen from XDG variables and HOME, and the downloads folder read from a variable or from
 * user-dirs.dirs. It also covers creating a file only when none exists, the resource folder,
 * random bytes, launching without a shell, threads with a chosen stack and name, a lock between
 * processes, local sockets and the system description. Each test builds its own temporary home or
 * folder and sets environment variables through apoyo helpers, so the expected paths are computed
 * from that home.
 */
#include "plataforma.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <system_error>
#include <thread>

#include "apoyo.hpp"

namespace fs = std::filesystem;

namespace {

// The temporary home puts the configuration base at its "config" subfolder and the data base at
// "datos", as the expected paths show. Only the local folder is checked on disk, since the
// configuration call only computes a path.
TEST(Carpetas, SiguenLasVariablesXdgYSeCrean) {
  apoyo::HogarTemporal hogar;
  auto config = plataforma::ruta_de_carpeta_configuracion();
  auto local = plataforma::carpeta_local();
  ASSERT_TRUE(config && local);
  EXPECT_EQ(*config, hogar.ruta() / "config" / "work.brenik.morvasta");
  EXPECT_EQ(*local, hogar.ruta() / "datos" / "work.brenik.morvasta");
  EXPECT_TRUE(fs::is_directory(*local));
}

// The configuration path is pure computation. Nothing appears on disk, and even a parent that is a
// regular file, so the folder could never be made, still yields a path.
TEST(Carpetas, LaRutaDeLaConfiguracionNoCreaNada) {
  apoyo::HogarTemporal hogar;
  auto sin_crear = plataforma::ruta_de_carpeta_configuracion();
  ASSERT_TRUE(sin_crear);
  EXPECT_EQ(*sin_crear, hogar.ruta() / "config" / "work.brenik.morvasta");
  EXPECT_FALSE(fs::exists(*sin_crear));
  // Known, though it cannot be made.
  apoyo::VariableDeEntorno bajo_un_archivo("XDG_CONFIG_HOME", (hogar.ruta() / "archivo" / "config").string());
  apoyo::escribir_archivo(hogar.ruta() / "archivo", "x");
  auto ruta = plataforma::ruta_de_carpeta_configuracion();
  ASSERT_TRUE(ruta);
  EXPECT_EQ(*ruta, hogar.ruta() / "archivo" / "config" / "work.brenik.morvasta");
}

// Pointing XDG_DATA_HOME at a regular file makes the creation fail with ENOTDIR. The error reads
// "no se pudo crear <folder>: " followed by the system's message for that code.
TEST(Carpetas, UnaCarpetaQueNoSePuedeCrearFallaConElTextoDelSistema) {
  apoyo::HogarTemporal hogar;
  apoyo::VariableDeEntorno bajo_un_archivo("XDG_DATA_HOME", (hogar.ruta() / "archivo").string());
  apoyo::escribir_archivo(hogar.ruta() / "archivo", "x");
  auto local = plataforma::carpeta_local();
  ASSERT_FALSE(local);
  EXPECT_EQ(local.error(), "no se pudo crear " + (hogar.ruta() / "archivo" / "work.brenik.morvasta").string() + ": " +
                               std::make_error_code(std::errc::not_a_directory).message());
}

// A relative XDG_CONFIG_HOME is ignored in favour of HOME/.config. The inner block ends that
// override; then unsetting both HOME and XDG_DATA_HOME leaves no base at all, so carpeta_local
// fails.
TEST(Carpetas, VariableRelativaSeIgnoraYSinHogarFalla) {
  apoyo::HogarTemporal hogar;
  {
    apoyo::VariableDeEntorno relativa("XDG_CONFIG_HOME", "relativa");
    auto config = plataforma::ruta_de_carpeta_configuracion();
    ASSERT_TRUE(config);
    EXPECT_EQ(*config, hogar.ruta() / ".config" / "work.brenik.morvasta");
  }
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  apoyo::VariableDeEntorno sin_xdg("XDG_DATA_HOME", std::nullopt);
  EXPECT_FALSE(plataforma::carpeta_local());
}

// ---- Downloads folder ------------------------------------------------------------

struct CasoDescargas {
  const char* nombre;
  std::optional<std::string> variable;   // XDG_DOWNLOAD_DIR; "@" stands for the home
  std::optional<std::string> user_dirs;  // the file's text; nullopt: no file
  // Compared with home / esperada; an empty value compares with the home itself.
  std::string esperada;                  // under the home; "": the home itself
};

class CarpetaDescargas : public testing::TestWithParam<CasoDescargas> {};

// Each case sets or unsets XDG_DOWNLOAD_DIR and optionally writes config/user-dirs.dirs under the
// temporary home, then expects home / esperada.
TEST_P(CarpetaDescargas, SigueLaConvencionDeCarpetasDelUsuario) {
  const auto& caso = GetParam();
  apoyo::HogarTemporal hogar;
  std::optional<std::string> variable = caso.variable;
  // "@/Bajadas" becomes "<home>/Bajadas", an absolute value known only at run time. "Bajadas"
  // without "@" stays relative.
  if (variable && variable->starts_with('@')) *variable = hogar.ruta().string() + variable->substr(1);
  apoyo::VariableDeEntorno descargas("XDG_DOWNLOAD_DIR", variable);
  if (caso.user_dirs) {
    fs::create_directories(hogar.ruta() / "config");
    apoyo::escribir_archivo(hogar.ruta() / "config" / "user-dirs.dirs", *caso.user_dirs);
  }
  auto carpeta = plataforma::carpeta_descargas();
  ASSERT_TRUE(carpeta) << carpeta.error();
  EXPECT_EQ(*carpeta, caso.esperada.empty() ? hogar.ruta() : hogar.ruta() / caso.esperada);
}

// The cases trace precedence. An absolute variable beats the file, and a relative one does not
// count. In the file the last valid line wins, even indented or with spaces around "=". Commented
// lines, relative values and "$HOMEX" do not count. With nothing valid the result is
// home/Downloads, and "$HOME" alone gives the home.
INSTANTIATE_TEST_SUITE_P(
    Casos, CarpetaDescargas,
    testing::Values(
        CasoDescargas{"variable", "@/Bajadas", "XDG_DOWNLOAD_DIR=\"$HOME/Otra\"\n", "Bajadas"},
        CasoDescargas{"archivo_del_usuario", std::nullopt,
                      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
                      "XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n",
                      "Descargas"},
        CasoDescargas{"variable_relativa_no_cuenta", "Bajadas", "XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n", "Descargas"},
        CasoDescargas{"la_ultima_vale", std::nullopt,
                      "XDG_DOWNLOAD_DIR=\"$HOME/Uno\"\n  XDG_DOWNLOAD_DIR = \"$HOME/Dos\"\n", "Dos"},
        CasoDescargas{"comentada_o_relativa_no_vale", std::nullopt,
                      "#XDG_DOWNLOAD_DIR=\"$HOME/Uno\"\nXDG_DOWNLOAD_DIR=\"Dos\"\nXDG_DOWNLOAD_DIR=\"$HOMEX/Tres\"\n",
                      "Downloads"},
        CasoDescargas{"sin_archivo", std::nullopt, std::nullopt, "Downloads"},
        CasoDescargas{"el_hogar_mismo", std::nullopt, "XDG_DOWNLOAD_DIR=\"$HOME\"\n", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// An absolute path in the file, its quotes and dollar escaped as the shell
// reads them inside double quotes.
TEST(CarpetaDescargasAbsoluta, SeLeeComoLaLeeriaElShell) {
  // The written text holds \" and \$ escapes. The expected name, Mis "bajadas" $1, shows the
  // backslashes dropped and $1 left unexpanded.
  apoyo::HogarTemporal hogar;
  apoyo::VariableDeEntorno descargas("XDG_DOWNLOAD_DIR", std::nullopt);
  fs::create_directories(hogar.ruta() / "config");
  apoyo::escribir_archivo(hogar.ruta() / "config" / "user-dirs.dirs",
                          "XDG_DOWNLOAD_DIR=\"" + hogar.ruta().string() + "/Mis \\\"bajadas\\\" \\$1\"\n");
  auto carpeta = plataforma::carpeta_descargas();
  ASSERT_TRUE(carpeta) << carpeta.error();
  EXPECT_EQ(*carpeta, hogar.ruta() / "Mis \"bajadas\" $1");
}

TEST(CarpetaDescargasAbsoluta, SinHogarNiVariableFalla) {
  apoyo::HogarTemporal hogar;
  // Without the variable and without HOME there is no base for a fallback, and no file is written,
  // so the call must fail.
  apoyo::VariableDeEntorno descargas("XDG_DOWNLOAD_DIR", std::nullopt);
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  EXPECT_FALSE(plataforma::carpeta_descargas());
}

// ---- New files -----------------------------------------------------------------------

TEST(ArchivoNuevo, NuncaReemplazaUnoQueExiste) {
  apoyo::CarpetaTemporal tmp;
  const fs::path ruta = tmp.ruta() / "a.csv";
  // The bool inside the result is true when the file was made and false when the path already
  // existed, leaving its contents as they were. A missing parent folder is an error instead.
  auto creado = plataforma::crear_archivo_nuevo(ruta, "uno");
  ASSERT_TRUE(creado && *creado);
  auto otra_vez = plataforma::crear_archivo_nuevo(ruta, "dos");
  ASSERT_TRUE(otra_vez);
  EXPECT_FALSE(*otra_vez);
  EXPECT_EQ(apoyo::leer_archivo(ruta), "uno");
  EXPECT_FALSE(plataforma::crear_archivo_nuevo(tmp.ruta() / "no-existe" / "a.csv", "x"));
}

TEST(Recursos, JuntoAlEjecutableNuncaLaCarpetaActual) {
  fs::path exe = plataforma::ruta_ejecutable();
  ASSERT_FALSE(exe.empty());
  // Expecting this test binary's own name shows the path is the running executable's, so resources
  // never depend on the current folder.
  EXPECT_EQ(exe.filename(), "plataforma_test");
  EXPECT_EQ(plataforma::carpeta_recursos(), exe.parent_path() / "recursos");
}

// Two 32-byte draws. Equal results by chance have probability 2^-256, so a match means the buffer
// was not filled.
TEST(Aleatorio, LlenaYCambia) {
  std::array<std::byte, 32> a{}, b{};
  ASSERT_TRUE(plataforma::bytes_aleatorios(a));
  ASSERT_TRUE(plataforma::bytes_aleatorios(b));
  EXPECT_NE(a, b);
}

TEST(Lanzar, CadaArgumentoLlegaIntactoSinShell) {
  apoyo::CarpetaTemporal tmp;
  fs::path salida = tmp.ruta() / "argv";
  // The recorder prints each argument on its own line.
  fs::path grabador = tmp.ruta() / "grabador";
  // The script writes to SALIDA.tmp and then renames it, so esperar_archivo never reads a
  // half-written list.
  apoyo::escribir_archivo(grabador,
                          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$SALIDA.tmp\" && "
                          "mv \"$SALIDA.tmp\" \"$SALIDA\"\n");
  // owner_all includes the execute bit the script needs to be started directly.
  fs::permissions(grabador, fs::perms::owner_all);
  apoyo::VariableDeEntorno var("SALIDA", salida.string());
  // A shell would split these on "&", ";" and spaces, run $(...) and expand "*". The test expects
  // all five back verbatim, one per line.
  std::vector<std::string> args = {"https://x.example/?a=1&b=2", "$(touch /tmp/nunca)", "a;b", "con espacio", "*"};
  ASSERT_TRUE(plataforma::lanzar_programa(grabador.string(), args));
  EXPECT_EQ(apoyo::esperar_archivo(salida), "https://x.example/?a=1&b=2\n$(touch /tmp/nunca)\na;b\ncon espacio\n*\n");
}

TEST(Lanzar, ElHijoSoloHeredaLosTresFlujos) {
  apoyo::CarpetaTemporal tmp;
  fs::path salida = tmp.ruta() / "fds";
  // Opened without O_CLOEXEC, so it would survive exec unless the launcher closes it in the child.
  int abierto = open("/dev/null", O_RDONLY);  // deliberately inheritable
  ASSERT_GE(abierto, 0);
  // $$ is the child shell's PID, so the listing shows the descriptors the child holds.
  ASSERT_TRUE(plataforma::lanzar_programa("/bin/sh", {"-c", "ls /proc/$$/fd > " + salida.string() + ".tmp; mv " +
                                                                salida.string() + ".tmp " + salida.string()}));
  std::string fds = apoyo::esperar_archivo(salida);
  // Closed only after the listing is read, so the number cannot be reused by another open in
  // between.
  close(abierto);
  // 0, 1, 2 and the descriptor ls itself opens on the listed folder, at most.
  EXPECT_EQ(fds.find(std::to_string(abierto) + "\n"), std::string::npos) << fds;
}

TEST(Lanzar, ProgramaInexistenteFalla) {
  EXPECT_FALSE(plataforma::lanzar_programa("/no/existe/programa", {}));
  EXPECT_FALSE(plataforma::lanzar_programa("morvasta-programa-que-no-existe", {}));
}

}  // namespace

namespace {

// Stores the stack size the thread library reports for the running thread into the size_t that
// datos points to.
void medir_pila(void* datos) {
  pthread_attr_t atributos;
  pthread_getattr_np(pthread_self(), &atributos);
  pthread_attr_getstacksize(&atributos, static_cast<std::size_t*>(datos));
  pthread_attr_destroy(&atributos);
}

TEST(Hilo, CorreConLaPilaPedidaYEspera) {
  std::size_t pila = 0;
  // Both 8 MiB and 1 MiB must be reported exactly, so the requested size is applied rather than a
  // default.
  ASSERT_TRUE(plataforma::correr_en_hilo("prueba", 8u << 20, medir_pila, &pila));
  EXPECT_EQ(pila, 8u << 20);
  ASSERT_TRUE(plataforma::correr_en_hilo("prueba", 1u << 20, medir_pila, &pila));
  EXPECT_EQ(pila, 1u << 20);
}

void leer_nombre(void* datos) {
  // 16 bytes hold Linux's 15-byte name limit plus its NUL.
  char texto[16] = {};
  pthread_getname_np(pthread_self(), texto, sizeof texto);
  *static_cast<std::string*>(datos) = texto;
}

// Linux keeps 15 bytes of a name; a longer one is cut, not refused.
TEST(Hilo, LlevaSuNombre) {
  for (const auto& [dado, visto] :
       {std::pair{"contexto", "contexto"}, std::pair{"un-nombre-bien-largo", "un-nombre-bien-"}}) {
    std::string nombre;
    ASSERT_TRUE(plataforma::correr_en_hilo(dado, 1u << 20, leer_nombre, &nombre));
    EXPECT_EQ(nombre, visto);
  }
}

}  // namespace

namespace {

// util-linux's flock(1) is the other process.
std::string quien_tiene(const fs::path& archivo) {
  // flock -n gives up at once when the lock is held. It prints "libre" when it took the lock, else
  // "tomado".
  return apoyo::salida_de("flock -n '" + archivo.string() + "' -c 'echo libre' || echo tomado");
}

// The lock is released by the destructor at the end of the inner block, which the second check
// observes.
TEST(Cerrojo, OtroProcesoNoLoTomaHastaQueSeSuelta) {
  apoyo::CarpetaTemporal tmp;
  fs::path archivo = tmp.ruta() / "x.lock";
  {
    plataforma::CerrojoDeArchivo cerrojo(archivo);
    ASSERT_TRUE(cerrojo.tomado());
    EXPECT_EQ(quien_tiene(archivo), "tomado\n");
  }
  EXPECT_EQ(quien_tiene(archivo), "libre\n");
}

TEST(Cerrojo, SinCarpetaNoTomaNada) {
  apoyo::CarpetaTemporal tmp;
  // The missing folder keeps the lock file from being created. The object is still constructed and
  // simply reports not holding the lock.
  plataforma::CerrojoDeArchivo cerrojo(tmp.ruta() / "no" / "x.lock");
  EXPECT_FALSE(cerrojo.tomado());
}

// A connection of our own under a limit: to a listener it connects and
// carries bytes both ways; to a port nobody holds it is refused.
TEST(Sockets, ConectarAUnPuertoQueEscuchaYAUnoCerrado) {
  auto escucha = plataforma::EscuchaLocal::abrir(4);
  ASSERT_TRUE(escucha);
  auto puerto = escucha->puerto();
  ASSERT_TRUE(puerto);
  auto intento = plataforma::ConexionLocal::conectar(*puerto, std::chrono::milliseconds(5000));
  ASSERT_EQ(intento.tipo, plataforma::IntentoDeConexion::Tipo::conectada) << intento.error;
  auto aceptada = escucha->aceptar();
  ASSERT_TRUE(aceptada && *aceptada);
  intento.conexion->enviar("hola");
  std::array<char, 16> buf{};
  auto r = (*aceptada)->recibir(buf);
  ASSERT_EQ(r.tipo, plataforma::Recepcion::Tipo::datos);
  EXPECT_EQ(std::string_view(buf.data(), r.bytes), "hola");
  // Closing the listener frees the port, so the second attempt must come back as rechazada rather
  // than a timeout or another failure.
  escucha->cerrar();
  EXPECT_EQ(plataforma::ConexionLocal::conectar(*puerto, std::chrono::milliseconds(5000)).tipo,
            plataforma::IntentoDeConexion::Tipo::rechazada);
}

TEST(Sistema, DescripcionYVersionDelMotor) {
  // Both texts must equal the trimmed output of uname -sr and of pkg-config for webkit2gtk-4.1.
  EXPECT_EQ(plataforma::descripcion_del_sistema(), std::string(recortar(apoyo::salida_de("uname -sr"))));
  EXPECT_EQ(plataforma::version_del_webview(),
            std::string(recortar(apoyo::salida_de("pkg-config --modversion webkit2gtk-4.1"))));
}

}  // namespace
