#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ajustes_compilacion.hpp"
#include "apoyo.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"

namespace configuracion_test {

namespace fs = std::filesystem;

namespace {

const std::string PREDETERMINADA = "https://" + std::string(ajustes::HOST_BACKEND);
const SesionGuardada ANA{"tok-123", "u1", "n1", "ana@example.com"};

class ArchivoDeConfiguracion : public testing::Test {
 protected:
  fs::path ruta() const { return *ruta_configuracion(); }
  fs::path temporal() const { return ruta().parent_path() / "configuracion.json.tmp"; }
  apoyo::HogarTemporal hogar_;
};

mode_t permisos(const fs::path& p) {
  struct stat s {};
  return ::stat(p.c_str(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// ---- Loading ----------------------------------------------------------------

struct CasoCarga {
  const char* nombre;
  std::optional<std::string> contenido;  // nullopt: no file
  std::string url_backend;
  std::optional<SesionGuardada> sesion;
};

class CargaDeConfiguracion : public ArchivoDeConfiguracion, public testing::WithParamInterface<CasoCarga> {};

TEST_P(CargaDeConfiguracion, DaElRegistroEsperado) {
  const auto& caso = GetParam();
  if (caso.contenido) apoyo::escribir_archivo(ruta(), *caso.contenido);
  Configuracion config = cargar_configuracion(ruta());
  EXPECT_EQ(config.urlBackend, caso.url_backend) << caso.nombre;
  EXPECT_EQ(config.sesion, caso.sesion) << caso.nombre;
}

const std::string SESION_ANA = R"({"token":"tok-123","usuarioId":"u1","negocioId":"n1","correo":"ana@example.com"})";
const std::string DOMINIO(DOMINIO_PROPIO);

INSTANTIATE_TEST_SUITE_P(
    Casos, CargaDeConfiguracion,
    testing::Values(
        CasoCarga{"sin archivo", std::nullopt, PREDETERMINADA, std::nullopt},
        CasoCarga{"vacio", "", PREDETERMINADA, std::nullopt},
        CasoCarga{"completo", R"({"urlBackend":"https://a.example.com","sesion":)" + SESION_ANA + "}",
                  "https://a.example.com", ANA},
        CasoCarga{"espacios y barras", R"({"urlBackend":"  https://a.example.com///  "})", "https://a.example.com",
                  std::nullopt},
        CasoCarga{"con ruta", R"({"urlBackend":"https://a.example.com/base/"})", "https://a.example.com/base",
                  std::nullopt},
        CasoCarga{"localhost http", R"({"urlBackend":"http://localhost:8080"})", "http://localhost:8080", std::nullopt},
        CasoCarga{"127.0.0.1 http", R"({"urlBackend":"http://127.0.0.1"})", "http://127.0.0.1", std::nullopt},
        CasoCarga{"red privada http", R"({"urlBackend":"http://192.168.0.10","sesion":)" + SESION_ANA + "}",
                  PREDETERMINADA, ANA},
        CasoCarga{"con usuario", R"({"urlBackend":"https://u:p@a.example.com"})", PREDETERMINADA, std::nullopt},
        CasoCarga{"dominio propio", R"({"urlBackend":"https://)" + DOMINIO + R"(."})", PREDETERMINADA, std::nullopt},
        CasoCarga{"sesion nula", R"({"urlBackend":"https://a.example.com","sesion":null})", "https://a.example.com",
                  std::nullopt},
        CasoCarga{"miembros desconocidos",
                  R"({"otro":[1,{"x":2}],"sesion":)"
                  R"({"token":"t","usuarioId":"u","negocioId":"n","correo":"","extra":1}})",
                  PREDETERMINADA, SesionGuardada{"t", "u", "n", ""}},
        CasoCarga{"token de espacios",
                  R"({"urlBackend":"https://a.example.com","sesion":{"token":"   ",)"
                  R"("usuarioId":"u1","negocioId":"n1","correo":""}})",
                  "https://a.example.com", std::nullopt},
        CasoCarga{"token con salto de linea",
                  R"({"sesion":{"token":"abc\r\nX-Otra: 1",)"
                  R"("usuarioId":"u1","negocioId":"n1","correo":""}})",
                  PREDETERMINADA, std::nullopt},
        // Anything not exactly as written loses the address and the session.
        CasoCarga{"sesion sin correo",
                  R"({"urlBackend":"https://a.example.com","sesion":{"token":"t",)"
                  R"("usuarioId":"u1","negocioId":"n1"}})",
                  PREDETERMINADA, std::nullopt},
        CasoCarga{"usuarioId numerico", R"({"sesion":{"token":"t","usuarioId":1,"negocioId":"n","correo":""}})",
                  PREDETERMINADA, std::nullopt},
        CasoCarga{"sesion lista", R"({"urlBackend":"https://a.example.com","sesion":[]})", PREDETERMINADA,
                  std::nullopt},
        CasoCarga{"urlBackend numero", R"({"urlBackend":5})", PREDETERMINADA, std::nullopt},
        CasoCarga{"texto tras la llave", R"({"urlBackend":"https://a.example.com"} x)", PREDETERMINADA, std::nullopt},
        CasoCarga{"espacio tras la llave", "{\"urlBackend\":\"https://a.example.com\"}\n \t", "https://a.example.com",
                  std::nullopt},
        CasoCarga{"miembro repetido", R"({"urlBackend":"https://a.example.com","urlBackend":"https://b.example.com"})",
                  PREDETERMINADA, std::nullopt},
        CasoCarga{"repetido en la sesion",
                  R"({"sesion":{"token":"t","token":"u","usuarioId":"u1",)"
                  R"("negocioId":"n1","correo":""}})",
                  PREDETERMINADA, std::nullopt},
        CasoCarga{"no es objeto", R"(["https://a.example.com"])", PREDETERMINADA, std::nullopt},
        CasoCarga{"utf8 invalido",
                  "{\"urlBackend\":\"https://a.example.com\",\"sesion\":{\"token\":\"t\","
                  "\"usuarioId\":\"u\",\"negocioId\":\"n\",\"correo\":\"\xff\"}}",
                  PREDETERMINADA, std::nullopt},
        CasoCarga{"truncado", R"({"urlBackend":"https://a.exa)", PREDETERMINADA, std::nullopt}),
    [](const auto& info) {
      std::string nombre = info.param.nombre;
      std::replace_if(
          nombre.begin(), nombre.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return nombre;
    });

TEST_F(ArchivoDeConfiguracion, CargarNoEscribeNada) {
  Configuracion config = cargar_configuracion(ruta());
  EXPECT_EQ(config.urlBackend, PREDETERMINADA);
  EXPECT_TRUE(fs::is_directory(ruta().parent_path()));
  EXPECT_FALSE(fs::exists(ruta()));
}

// What a text means is remembered between loads: every edit, a removal and
// a return to an earlier text are still seen by the very next load.
TEST_F(ArchivoDeConfiguracion, CadaCargaVeElArchivoComoEstaAhora) {
  const std::string CON_ANA = R"({"urlBackend":"https://a.example.com","sesion":)" + SESION_ANA + "}";
  struct Paso {
    std::optional<std::string> contenido;  // nullopt: no file
    std::string url_backend;
    std::optional<SesionGuardada> sesion;
  };
  const Paso pasos[] = {
      {CON_ANA, "https://a.example.com", ANA},
      {R"({"urlBackend":"https://b.example.com"})", "https://b.example.com", std::nullopt},
      {std::nullopt, PREDETERMINADA, std::nullopt},
      {CON_ANA, "https://a.example.com", ANA},
      {CON_ANA + " x", PREDETERMINADA, std::nullopt},
      {CON_ANA, "https://a.example.com", ANA},
  };
  for (const auto& paso : pasos) {
    if (paso.contenido) apoyo::escribir_archivo(ruta(), *paso.contenido);
    else fs::remove(ruta());
    Configuracion config = cargar_configuracion(ruta());
    EXPECT_EQ(config.urlBackend, paso.url_backend) << paso.contenido.value_or("(sin archivo)");
    EXPECT_EQ(config.sesion, paso.sesion) << paso.contenido.value_or("(sin archivo)");
  }
}

TEST_F(ArchivoDeConfiguracion, RutaEnLaCarpetaDeConfiguracion) {
  EXPECT_EQ(ruta(), hogar_.ruta() / "config" / "work.brenik.morvasta" / "configuracion.json");
  apoyo::VariableDeEntorno sin_xdg("XDG_CONFIG_HOME", std::nullopt);
  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  ASSERT_FALSE(ruta_configuracion());
  EXPECT_TRUE(ruta_configuracion().error().starts_with("no se pudo ubicar la carpeta de configuracion: "));
  EXPECT_EQ(ruta_configuracion_o_error().error(),
            R"({"error":"configuracion","mensaje":"No se pudo preparar la conexión con el servidor. )"
            R"(Cerrá Morvasta y volvé a abrirla."})");
  EXPECT_FALSE(cargar_configuracion_app());
}

// The folder's path and the system's own words, nothing else around them.
TEST_F(ArchivoDeConfiguracion, UnaCarpetaQueNoSePuedeCrearDiceCualYPorQue) {
  apoyo::VariableDeEntorno bajo_un_archivo("XDG_CONFIG_HOME", (hogar_.ruta() / "archivo").string());
  apoyo::escribir_archivo(hogar_.ruta() / "archivo", "x");
  const fs::path carpeta = hogar_.ruta() / "archivo" / "work.brenik.morvasta";
  const std::string esperado =
      "no se pudo crear " + carpeta.string() + ": " + std::make_error_code(std::errc::not_a_directory).message();
  ASSERT_FALSE(ruta_configuracion());
  EXPECT_EQ(ruta_configuracion().error(), esperado);
  EXPECT_EQ(cargar_configuracion_app().error(), esperado);
  EXPECT_EQ(ruta_configuracion_o_error().error(), errores::CONFIGURACION.texto());
  // Saving into it says the same.
  EXPECT_EQ(guardar_configuracion(carpeta / "configuracion.json", Configuracion{}).error(), esperado);
}

// ---- Saving -----------------------------------------------------------------

TEST_F(ArchivoDeConfiguracion, GuardaConSangriaDeDosYSoloParaElUsuario) {
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}));
  EXPECT_EQ(apoyo::leer_archivo(ruta()),
            "{\n"
            "  \"urlBackend\": \"https://a.example.com\",\n"
            "  \"sesion\": {\n"
            "    \"token\": \"tok-123\",\n"
            "    \"usuarioId\": \"u1\",\n"
            "    \"negocioId\": \"n1\",\n"
            "    \"correo\": \"ana@example.com\"\n"
            "  }\n"
            "}");
  EXPECT_EQ(permisos(ruta()), 0600);
  EXPECT_FALSE(fs::exists(temporal()));

  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", std::nullopt}));
  EXPECT_EQ(apoyo::leer_archivo(ruta()), "{\n  \"urlBackend\": \"https://a.example.com\"\n}");
}

TEST_F(ArchivoDeConfiguracion, UnArchivoAbiertoDeMasQuedaSoloParaElUsuario) {
  apoyo::escribir_archivo(ruta(), "{}");
  apoyo::escribir_archivo(temporal(), "restos de un corte de luz");
  fs::permissions(ruta(), fs::perms::all);
  fs::permissions(temporal(), fs::perms::all);
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}));
  EXPECT_EQ(permisos(ruta()), 0600);
  EXPECT_FALSE(fs::exists(temporal()));
  EXPECT_EQ(cargar_configuracion(ruta()).sesion, ANA);
}

TEST_F(ArchivoDeConfiguracion, LaDireccionEditadaSeNormalizaAlGuardar) {
  apoyo::escribir_archivo(ruta(), R"({"urlBackend":"  https://a.example.com//  ","x":1})");
  Configuracion config = cargar_configuracion(ruta());
  config.sesion = ANA;
  ASSERT_TRUE(guardar_configuracion(ruta(), config));
  Configuracion otra = cargar_configuracion(ruta());
  EXPECT_EQ(otra.urlBackend, "https://a.example.com");
  EXPECT_EQ(otra.sesion, ANA);
  EXPECT_EQ(apoyo::leer_archivo(ruta()).find("\"x\""), std::string::npos);
}

// Linux lets a file be moved over an open one, so a folder in its place is
// what makes every move fail here.
TEST_F(ArchivoDeConfiguracion, TresMovidasFallidasDejanTodoComoEstaba) {
  fs::create_directories(ruta() / "ocupado");
  apoyo::RelojFalso reloj;
  auto guardado = guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}, reloj);
  ASSERT_FALSE(guardado);
  EXPECT_TRUE(guardado.error().starts_with("no se pudo guardar " + ruta().string() + ": ")) << guardado.error();
  EXPECT_EQ(reloj.suenos(), (std::vector<std::int64_t>{60, 60, 60}));
  EXPECT_FALSE(fs::exists(temporal()));
  EXPECT_TRUE(fs::is_directory(ruta() / "ocupado"));
}

TEST_F(ArchivoDeConfiguracion, UnaEscrituraCortadaConservaElArchivoAnterior) {
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}));
  const std::string anterior = apoyo::leer_archivo(ruta());
  // A child whose files may not grow past 16 bytes: the write fails midway.
  pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limite{16, 16};
    setrlimit(RLIMIT_FSIZE, &limite);
    auto guardado = guardar_configuracion(ruta(), Configuracion{"https://b.example.com", std::nullopt});
    bool esperado = !guardado && guardado.error().starts_with("no se pudo escribir " + temporal().string() + ": ");
    _exit(esperado ? 0 : 1);
  }
  int estado = 0;
  ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_EQ(apoyo::leer_archivo(ruta()), anterior);
  EXPECT_FALSE(fs::exists(temporal()));
}

// A clock whose first pause tells the parent and then never ends: the save
// stands still between writing its copy and moving it.
class RelojQueSeDetiene : public Reloj {
 public:
  explicit RelojQueSeDetiene(int aviso) : aviso_(aviso) {}
  std::int64_t ahora_ms() const override { return 0; }
  std::int64_t monotono_ms() const override { return 0; }
  void dormir(std::chrono::milliseconds) override {
    (void)!::write(aviso_, "x", 1);
    for (;;) ::pause();
  }

 private:
  int aviso_;
};

TEST_F(ArchivoDeConfiguracion, UnGuardadoMatadoNoDejaSuCopiaTrasElSiguiente) {
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}));
  const SesionGuardada nueva{"tok-nuevo", "u1", "n2", "ana@example.com"};
  // The move fails while a folder holds the name, so the save waits there.
  const fs::path aparte = hogar_.ruta() / "aparte.json";
  fs::rename(ruta(), aparte);
  fs::create_directories(ruta() / "ocupado");
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    RelojQueSeDetiene reloj(tubo[1]);
    (void)guardar_configuracion(ruta(), Configuracion{"https://a.example.com", nueva}, reloj);
    _exit(1);
  }
  char c = 0;
  ASSERT_EQ(::read(tubo[0], &c, 1), 1);
  ::kill(hijo, SIGKILL);
  ASSERT_EQ(waitpid(hijo, nullptr, 0), hijo);
  ::close(tubo[0]);
  ::close(tubo[1]);
  ASSERT_NE(apoyo::leer_archivo(temporal()).find("tok-nuevo"), std::string::npos) << "what a killed save leaves";

  fs::remove_all(ruta());
  fs::rename(aparte, ruta());
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", std::nullopt}));
  EXPECT_FALSE(fs::exists(temporal()));
  EXPECT_EQ(cargar_configuracion(ruta()).sesion, std::nullopt);
}

TEST_F(ArchivoDeConfiguracion, NoEscribeAtravesDeUnEnlaceNiBorraLoAjeno) {
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}));
  const fs::path ajeno = hogar_.ruta() / "ajeno.txt";
  apoyo::escribir_archivo(ajeno, "de otro");
  fs::create_symlink(ajeno, temporal());
  EXPECT_FALSE(guardar_configuracion(ruta(), Configuracion{"https://b.example.com", std::nullopt}));
  EXPECT_EQ(apoyo::leer_archivo(ajeno), "de otro");
  EXPECT_TRUE(fs::is_symlink(temporal()));
  EXPECT_EQ(cargar_configuracion(ruta()).sesion, ANA);

  fs::remove(temporal());
  fs::create_directory(temporal());
  EXPECT_FALSE(guardar_configuracion(ruta(), Configuracion{"https://b.example.com", std::nullopt}));
  EXPECT_TRUE(fs::is_directory(temporal()));
  EXPECT_EQ(cargar_configuracion(ruta()).sesion, ANA);
}

TEST_F(ArchivoDeConfiguracion, SinCarpetaPosibleFalla) {
  const fs::path archivo = hogar_.ruta() / "archivo";
  apoyo::escribir_archivo(archivo, "x");
  auto guardado = guardar_configuracion(archivo / "sub" / "configuracion.json", Configuracion{});
  ASSERT_FALSE(guardado);
  EXPECT_TRUE(guardado.error().starts_with("no se pudo crear " + (archivo / "sub").string() + ": "));
}

// ---- The session under the lock ---------------------------------------------

struct Huella {
  ino_t inodo;
  timespec modificado;
};
Huella huella(const fs::path& p) {
  struct stat s {};
  ::stat(p.c_str(), &s);
  return {s.st_ino, s.st_mtim};
}

TEST_F(ArchivoDeConfiguracion, OlvidarSoloLaSesionDeEseToken) {
  ASSERT_TRUE(guardar_configuracion(ruta(), Configuracion{"https://a.example.com", ANA}));
  const std::string antes = apoyo::leer_archivo(ruta());
  Huella h = huella(ruta());

  olvidar_sesion(ruta(), "otro-token");
  olvidar_sesion(ruta(), "tok-12");
  Huella despues = huella(ruta());
  EXPECT_EQ(apoyo::leer_archivo(ruta()), antes);
  EXPECT_EQ(despues.inodo, h.inodo);
  EXPECT_TRUE(despues.modificado.tv_sec == h.modificado.tv_sec && despues.modificado.tv_nsec == h.modificado.tv_nsec);

  olvidar_sesion(ruta(), "tok-123");
  Configuracion config = cargar_configuracion(ruta());
  EXPECT_FALSE(config.sesion);
  EXPECT_EQ(config.urlBackend, "https://a.example.com");
}

TEST_F(ArchivoDeConfiguracion, OlvidarSinSesionNoEscribe) {
  olvidar_sesion(ruta(), "tok-123");
  EXPECT_FALSE(fs::exists(ruta()));
}

TEST_F(ArchivoDeConfiguracion, ReemplazarDevuelveLaAnterior) {
  auto primera = reemplazar_sesion(ruta(), ANA);
  ASSERT_TRUE(primera);
  EXPECT_FALSE(*primera);
  SesionGuardada beto{"tok-456", "u2", "n1", ""};
  EXPECT_EQ(reemplazar_sesion(ruta(), beto).value(), ANA);
  EXPECT_EQ(reemplazar_sesion(ruta(), std::nullopt).value(), beto);
  EXPECT_FALSE(cargar_configuracion(ruta()).sesion);
  fs::remove(ruta());
  EXPECT_FALSE(reemplazar_sesion(ruta(), std::nullopt).value());
  EXPECT_FALSE(fs::exists(ruta()));
}

TEST_F(ArchivoDeConfiguracion, ReemplazarQueNoSeGuardaConservaLaAnterior) {
  ASSERT_TRUE(reemplazar_sesion(ruta(), ANA));
  fs::create_directory(temporal());
  auto resultado = reemplazar_sesion(ruta(), SesionGuardada{"tok-456", "u2", "n1", ""});
  ASSERT_FALSE(resultado);
  EXPECT_TRUE(resultado.error().starts_with("no se pudo escribir "));
  EXPECT_EQ(cargar_configuracion(ruta()).sesion, ANA);
}

// Every session put in is either handed back as replaced exactly once or
// is the one left saved: no change is lost, none seen twice.
TEST_F(ArchivoDeConfiguracion, CambiosConcurrentesNoSePierden) {
  constexpr int HILOS = 16, VECES = 8;
  std::vector<std::vector<std::string>> reemplazadas(HILOS);
  std::vector<std::thread> hilos;
  for (int h = 0; h < HILOS; ++h) {
    hilos.emplace_back([&, h] {
      for (int v = 0; v < VECES; ++v) {
        std::string token = "t" + std::to_string(h) + "-" + std::to_string(v);
        auto anterior = reemplazar_sesion(ruta(), SesionGuardada{token, "u", "n", ""});
        if (anterior && *anterior) reemplazadas[h].push_back((*anterior)->token);
        else if (!anterior) reemplazadas[h].push_back("fallo: " + anterior.error());
      }
    });
  }
  for (auto& hilo : hilos) hilo.join();

  std::vector<std::string> vistas;
  for (const auto& lista : reemplazadas) vistas.insert(vistas.end(), lista.begin(), lista.end());
  auto final_ = cargar_configuracion(ruta()).sesion;
  ASSERT_TRUE(final_);
  vistas.push_back(final_->token);
  std::sort(vistas.begin(), vistas.end());
  std::vector<std::string> puestas;
  for (int h = 0; h < HILOS; ++h)
    for (int v = 0; v < VECES; ++v) puestas.push_back("t" + std::to_string(h) + "-" + std::to_string(v));
  std::sort(puestas.begin(), puestas.end());
  EXPECT_EQ(vistas, puestas);
}

// ---- Tokens -----------------------------------------------------------------

TEST(TokenValido, SoloCaracteresDeB64token) {
  for (const char* bueno : {"abc", "A-b.c_d~e+f/g", "abc==", "eyJhbGciOi.J9.x-_"})
    EXPECT_TRUE(es_token_valido(bueno)) << bueno;
  for (const char* malo : {"", "=", "==abc", "ab=c", "a b", " abc", "abc\r\nX: y", "a\"b", "a,b", "\xC3\xB1"})
    EXPECT_FALSE(es_token_valido(malo)) << malo;
  EXPECT_FALSE(es_token_valido(std::string("ab\0c", 4)));
}

}  // namespace

}  // namespace configuracion_test
