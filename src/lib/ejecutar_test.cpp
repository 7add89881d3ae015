/*
 * Checks the start-up path against fakes: the failure text and its WebView hint, ejecutar's exit
 * codes, the context thread and the order of state registration, the order and journal effects of
 * arranque_app's steps, and the fixed security policy and window context. Prueba hands out a
 * Fabrica whose lambdas point back into it, so each Prueba must outlive the ejecutar call that
 * uses its Fabrica. Tests that touch the global DIARIO_ACTIVO set it to true first.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>

#include "actualizacion.hpp"
#include "ajustes_compilacion.hpp"
#include "apoyo.hpp"
#include "diario.hpp"
#include "lib.hpp"

namespace {

struct CasoMensaje {
  const char* error;
  bool con_pista;
};

class MensajeDeArranque : public testing::TestWithParam<CasoMensaje> {};

TEST_P(MensajeDeArranque, PistaSoloSiNombraAlWebView) {
  auto m = mensaje_de_arranque_fallido(GetParam().error);
  std::string base = std::string("Morvasta no pudo abrir su ventana.\n\n") + GetParam().error;
  if (GetParam().con_pista) {
    EXPECT_EQ(m, base +
                     "\n\nFalta el WebView2 Runtime de Microsoft, que es el motor con el que "
                     "Morvasta dibuja su ventana. Se instala desde:\n" +
                     std::string(ajustes::URL_DESCARGA_WEBVIEW));
  } else {
    EXPECT_EQ(m, base);
  }
}

// The hint is added only on an exact-case "webview" or "WebView" match, so "WEBVIEW" and "Webview"
// get none, and the empty error gives the bare first sentence with its blank line.
INSTANTIATE_TEST_SUITE_P(Tabla, MensajeDeArranque,
                         testing::Values(CasoMensaje{"failed to create WebView2 environment", true},
                                         CasoMensaje{"the webview could not start", true},
                                         CasoMensaje{"WEBVIEW missing", false}, CasoMensaje{"Webview missing", false},
                                         CasoMensaje{"No se pudo abrir la pantalla", false}, CasoMensaje{"", false}));

// A fake application that records that its loop ran.
class AppFalsa : public ventana::Aplicacion, public Entorno {
 public:
  explicit AppFalsa(bool* corrio) : corrio_(corrio) {}
  // This 0 is what ejecutar returns, so the tests' EXPECT_EQ(..., 0) also checks that the loop's
  // code is passed through as the exit code.
  int correr() override {
    *corrio_ = true;
    return 0;
  }
  Entorno& entorno() override { return *this; }
  void emitir(std::string_view, const registro&) override {}

 private:
  bool* corrio_;
};

struct Prueba {
  std::vector<std::string> cajas;
  bool corrio = false;
  // Receives what ejecutar writes instead of stderr, so salida_de_errores can read it back.
  std::FILE* errores = std::tmpfile();

  Fabrica fabrica() {
    Fabrica f;
    f.construir_contexto = [] { return ventana::Contexto{"Morvasta", "2.2.0", "x", {}, "", {{}, {}}, {}, false}; };
    f.construir_aplicacion = [this](ventana::Contexto,
                                    ventana::Ganchos) -> Resultado<std::unique_ptr<ventana::Aplicacion>> {
      return std::unique_ptr<ventana::Aplicacion>(new AppFalsa(&corrio));
    };
    f.mostrar_error = [this](std::string_view t) { cajas.emplace_back(t); };
    f.errores = errores;
    return f;
  }
  // Flushes first so buffered writes reach the file, then rewinds and reads to the end in 512-byte
  // chunks.
  std::string salida_de_errores() {
    std::fflush(errores);
    std::rewind(errores);
    std::string s;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, errores)) > 0) s.append(buf, n);
    return s;
  }
};

TEST(Ejecutar, ConstruyeYCorreElBucle) {
  Prueba p;
  EXPECT_EQ(ejecutar(p.fabrica()), 0);
  EXPECT_TRUE(p.corrio);
  EXPECT_TRUE(p.cajas.empty());
}

// The install finds the update a check kept hours earlier only if both
// commands share one state, there from the start and empty.
TEST(Ejecutar, RegistraElPendienteVacioAntesDeConstruir) {
  Prueba p;
  Fabrica f = p.fabrica();
  bool visto = false;
  f.construir_contexto = [&visto] {
    // Runs inside construir_contexto, so it shows registrar_pendiente happened before the context
    // thread started and that the state holds nothing yet.
    visto = pendiente_registrado() != nullptr && !pendiente_registrado()->copiar();
    return ventana::Contexto{"Morvasta", "2.2.0", "x", {}, "", {{}, {}}, {}, false};
  };
  EXPECT_EQ(ejecutar(f), 0);
  EXPECT_TRUE(visto);
}

// The context is built on a thread of its own, named for that job, with
// an 8 MiB stack.
TEST(Ejecutar, ElContextoSeConstruyeEnSuHiloConNombre) {
  Prueba p;
  Fabrica f = p.fabrica();
  std::string nombre;
  std::size_t pila = 0;
  f.construir_contexto = [&] {
    // Linux thread names hold at most 15 bytes plus the terminator, hence 16; "contexto" fits
    // whole.
    char texto[16] = {};
    pthread_getname_np(pthread_self(), texto, sizeof texto);
    nombre = texto;
    pthread_attr_t atributos;
    pthread_getattr_np(pthread_self(), &atributos);
    pthread_attr_getstacksize(&atributos, &pila);
    pthread_attr_destroy(&atributos);
    return ventana::Contexto{"Morvasta", "2.2.0", "x", {}, "", {{}, {}}, {}, false};
  };
  EXPECT_EQ(ejecutar(f), 0);
  EXPECT_EQ(nombre, "contexto");
  // 8u << 20 is 8 × 1,048,576 = 8,388,608 bytes.
  EXPECT_EQ(pila, 8u << 20);
}

TEST(Ejecutar, SiLaAplicacionNoSeConstruyeAvisaYSaleConUno) {
  Prueba p;
  Fabrica f = p.fabrica();
  f.construir_aplicacion = [](ventana::Contexto, ventana::Ganchos) -> Resultado<std::unique_ptr<ventana::Aplicacion>> {
    // The text names WebView, so the expected message carries the download hint; it must appear
    // once on errores, followed by a newline, and once in the box.
    return fallo("failed to create WebView2 environment");
  };
  EXPECT_EQ(ejecutar(f), 1);
  std::string esperado = mensaje_de_arranque_fallido("failed to create WebView2 environment");
  EXPECT_EQ(p.salida_de_errores(), esperado + "\n");
  ASSERT_EQ(p.cajas.size(), 1u);
  EXPECT_EQ(p.cajas[0], esperado);
  EXPECT_FALSE(p.corrio);
}

TEST(Ejecutar, SiElContextoFallaSaleCon101SinCaja) {
  Prueba p;
  Fabrica f = p.fabrica();
  // The throw happens on the context thread, where construir_en_su_hilo catches it, so ejecutar
  // returns 101 after one stderr line and shows no box.
  f.construir_contexto = []() -> ventana::Contexto { throw std::runtime_error("roto"); };
  EXPECT_EQ(ejecutar(f), 101);
  EXPECT_TRUE(p.cajas.empty());
  EXPECT_FALSE(p.corrio);
  std::string errores = p.salida_de_errores();
  EXPECT_EQ(std::count(errores.begin(), errores.end(), '\n'), 1) << errores;
}

struct Registro {
  std::vector<std::string> pasos;
  PasosDeArranque pasos_que_anotan() {
    // Each step is a lambda that appends its name and keeps this, so the Registro must outlive
    // arranque_app's calls of the steps.
    auto anotar = [this](const char* n) { return [this, n] { pasos.emplace_back(n); }; };
    return {anotar("aviso"),  anotar("info"),  anotar("app.arranque"),
            anotar("gancho"), anotar("envio"), anotar("vigilante")};
  }
};

TEST(Arranque, ConCredencialEnOrden) {
  Registro r;
  DIARIO_ACTIVO = true;
  // The leading spaces and trailing newline are trimmed away, leaving a non-empty credential, so
  // all six steps run in field order.
  arranque_app("  0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n", r.pasos_que_anotan());
  EXPECT_EQ(r.pasos, (std::vector<std::string>{"aviso", "info", "app.arranque", "gancho", "envio", "vigilante"}));
  EXPECT_TRUE(DIARIO_ACTIVO);
}

TEST(Arranque, SinCredencialApagaElDiarioYSoloVigila) {
  // Empty and whitespace-only credentials count as none: the journal goes off and only the watcher
  // step runs.
  for (const char* credencial : {"", "   ", "\t\n"}) {
    Registro r;
    DIARIO_ACTIVO = true;
    arranque_app(credencial, r.pasos_que_anotan());
    EXPECT_EQ(r.pasos, (std::vector<std::string>{"vigilante"}));
    EXPECT_FALSE(DIARIO_ACTIVO);
  }
  // DIARIO_ACTIVO is process-wide; restoring it keeps later tests from starting with the journal
  // off.
  DIARIO_ACTIVO = true;
}

// The program's own journal steps: nothing without a credential; with one,
// the wake-up signal, the program information and the start entry.
TEST(Arranque, PasosDelDiario) {
  apoyo::HogarTemporal hogar;
  apoyo::EntornoDePrueba entorno;
  auto instalacion = hogar.ruta() / "config" / "work.brenik.morvasta" / "instalacion.txt";
  auto spool = hogar.ruta() / "datos" / "work.brenik.morvasta" / "logs" / "diario-pendiente.ndjson";
  // The watcher would run the real adb client: its own tests start it
  // against the simulated phones.
  auto sin_vigilante = [&entorno] {
    PasosDeArranque pasos = pasos_del_programa(entorno);
    EXPECT_TRUE(pasos.iniciar_vigilante);
    // An empty step is skipped by arranque_app; the EXPECT above still checks that
    // pasos_del_programa provided it.
    pasos.iniciar_vigilante = nullptr;
    return pasos;
  };
  DIARIO_ACTIVO = true;
  // Without a credential nothing of the journal may appear: no upload signal, no install file, no
  // spool.
  arranque_app("", sin_vigilante());
  EXPECT_FALSE(DIARIO_ACTIVO);
  EXPECT_EQ(aviso_de_envio(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(instalacion));
  EXPECT_FALSE(std::filesystem::exists(spool));

  // The upload thread and the hook are theirs to test; here they must only be there.
  DIARIO_ACTIVO = true;
  PasosDeArranque pasos = sin_vigilante();
  EXPECT_TRUE(pasos.instalar_gancho_de_fallo);
  EXPECT_TRUE(pasos.iniciar_envio_del_diario);
  pasos.instalar_gancho_de_fallo = nullptr;
  pasos.iniciar_envio_del_diario = nullptr;
  // With the hook and the upload thread emptied, only the signal, the program info and the start
  // entry run against the temporary home.
  arranque_app("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", pasos);
  EXPECT_NE(aviso_de_envio(), nullptr);
  EXPECT_EQ(apoyo::leer_archivo(instalacion), INFO_PROGRAMA().instalacion);
  std::string linea = apoyo::leer_archivo(spool);
  // The spool line must begin with these members in this order up to seq, whose value is not
  // checked, and it must be the only line.
  EXPECT_TRUE(linea.starts_with(R"({"datos":null,"evento":"app.arranque","nivel":"info","seq":)")) << linea;
  EXPECT_EQ(std::count(linea.begin(), linea.end(), '\n'), 1);
}

TEST(Contexto, PoliticaDeSeguridadExacta) {
  // The policy is compared whole, so any change to a directive or to the back-end host must also
  // change this text.
  EXPECT_EQ(politica_de_seguridad(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' "
            "data:; font-src 'self'; object-src 'none'; base-uri 'self'; form-action 'none'; "
            "frame-ancestors 'none'; connect-src 'self' https://" +
                std::string(ajustes::HOST_BACKEND));
  auto c = contexto_generado();
  // The window is 1100×720 with a 900×600 minimum and the label "main", and the page's /index.html
  // must be among the assets.
  EXPECT_EQ(c.ventana.ancho, 1100);
  EXPECT_EQ(c.ventana.alto, 720);
  EXPECT_EQ(c.ventana.ancho_minimo, 900);
  EXPECT_EQ(c.ventana.alto_minimo, 600);
  EXPECT_EQ(c.ventana.etiqueta, "main");
  EXPECT_NE(c.activos.buscar("/index.html"), nullptr);
}

}  // namespace
