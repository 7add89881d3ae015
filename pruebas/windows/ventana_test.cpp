// The Windows window without the WebView2 runtime: where it opens on its
// monitor, where the keys go when it gets the focus, and the error box
// shown when it cannot open.
#include <windows.h>

#include <gtest/gtest.h>

#include "aplicacion_webview2.hpp"
#include "colocacion.hpp"
#include "com_falso.hpp"
#include "ventana.hpp"

namespace {

using ventana::detalle::Rectangulo;

struct Colocacion {
  const char* pantalla;
  Rectangulo trabajo;
  unsigned ppp;
  Rectangulo esperada;
};

class ColocacionDeLaVentana : public testing::TestWithParam<Colocacion> {};

// 1100 x 720 logical pixels, no smaller than 900 x 600, centred.
TEST_P(ColocacionDeLaVentana, DentroDelAreaDeTrabajoDeSuMonitor) {
  const Colocacion& c = GetParam();
  EXPECT_EQ(ventana::detalle::colocar_ventana({1100, 720, 900, 600, true}, c.trabajo, c.ppp, {}), c.esperada)
      << c.pantalla;
}

INSTANTIATE_TEST_SUITE_P(
    Pantallas, ColocacionDeLaVentana,
    testing::Values(
        Colocacion{"1920x1080 at 100 %, taskbar below", {0, 0, 1920, 1040}, 96, {410, 160, 1510, 880}},
        Colocacion{"1020 px high at 150 %: taller than the area", {0, 0, 1920, 1020}, 144, {135, 0, 1785, 1020}},
        Colocacion{"1366x768 at 125 %: the minimum does not fit", {0, 0, 1366, 728}, 120, {0, 0, 1366, 750}},
        Colocacion{"a monitor left of the main one", {-1920, 0, 0, 1040}, 96, {-1510, 160, -410, 880}},
        Colocacion{"taskbar above", {0, 40, 1920, 1080}, 96, {410, 200, 1510, 920}},
        Colocacion{"4K at 200 %", {0, 0, 3840, 2080}, 192, {820, 320, 3020, 1760}},
        Colocacion{"2560x1440 at 175 %", {0, 0, 2560, 1400}, 168, {317, 70, 2242, 1330}}));

TEST(ColocacionDeLaVentana, SinCentrarSeQuedaDondeEstabaSalvoLoQueSaleDelArea) {
  Rectangulo trabajo{0, 0, 1920, 1040};
  EXPECT_EQ(ventana::detalle::colocar_ventana({1100, 720, 900, 600, false}, trabajo, 96, {100, 50, 200, 150}),
            (Rectangulo{100, 50, 1200, 770}));
  EXPECT_EQ(ventana::detalle::colocar_ventana({1100, 720, 900, 600, false}, trabajo, 96, {1500, 900, 1600, 1000}),
            (Rectangulo{820, 320, 1920, 1040}));
}

// A controller that counts the times it is asked to take the focus.
int veces_con_foco = 0;
HRESULT STDMETHODCALLTYPE tomar_foco(com_falso::Objeto*, int razon) {
  if (razon == 0) ++veces_con_foco;  // "programmatic": back to where the page had it
  return S_OK;
}
const com_falso::Tabla TABLA_DEL_CONTROLADOR =
    com_falso::tabla({{com_falso::MOVER_FOCO, reinterpret_cast<const void*>(&tomar_foco)}});
com_falso::Objeto controlador{TABLA_DEL_CONTROLADOR.data()};

struct Mensaje {
  const char* cuando;
  UINT mensaje;
  WPARAM w;
  int veces;
};

class FocoDeLaVentana : public testing::TestWithParam<Mensaje> {};

TEST_P(FocoDeLaVentana, LasTeclasVanALaPagina) {
  ventana::Contexto contexto{.activos = ventana::TablaDeActivos({}, {})};
  ventana::detalle::AplicacionWebView2 app(contexto, {}, {});
  auto marco = ventana::detalle::crear_marco(app);
  ASSERT_TRUE(marco) << marco.error();
  app.ventana = *marco;
  // Shown first, with no view yet: active and holding the focus itself, so
  // that only the message under test can hand it on.
  ShowWindow(app.ventana, SW_SHOWNORMAL);
  app.controlador = reinterpret_cast<ventana::webview2::ICoreWebView2Controller*>(&controlador);
  veces_con_foco = 0;
  SendMessageW(app.ventana, GetParam().mensaje, GetParam().w, 0);
  EXPECT_EQ(veces_con_foco, GetParam().veces) << GetParam().cuando;
  // Given up as a window never finished: its end posts no quit message.
  SetWindowLongPtrW(app.ventana, GWLP_USERDATA, 0);
  DestroyWindow(app.ventana);
}

INSTANTIATE_TEST_SUITE_P(
    Mensajes, FocoDeLaVentana,
    testing::Values(Mensaje{"the window gets the focus", WM_SETFOCUS, 0, 1},
                    Mensaje{"brought to the front (Alt+Tab, start)", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 1},
                    Mensaje{"brought to the front by a click", WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 1},
                    Mensaje{"another window comes to the front", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0},
                    Mensaje{"activated while minimised", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0}));

// A controller that counts the references held to it.
LONG referencias_al_controlador = 0;
ULONG STDMETHODCALLTYPE sumar_al_controlador(com_falso::Objeto*) { return ++referencias_al_controlador; }
ULONG STDMETHODCALLTYPE restar_al_controlador(com_falso::Objeto*) { return --referencias_al_controlador; }
const com_falso::Tabla TABLA_DEL_CONTROLADOR_CONTADO =
    com_falso::tabla({{com_falso::SUMAR, reinterpret_cast<const void*>(&sumar_al_controlador)},
                      {com_falso::SOLTAR, reinterpret_cast<const void*>(&restar_al_controlador)}});
com_falso::Objeto controlador_contado{TABLA_DEL_CONTROLADOR_CONTADO.data()};

// An environment that keeps the handler and answers only after the window's
// thread was told to quit while it waited.
void* manejador_sin_respuesta = nullptr;
HRESULT STDMETHODCALLTYPE crear_controlador_tarde(com_falso::Objeto*, HWND, void* manejador) {
  com_falso::sumar_referencia(manejador);
  manejador_sin_respuesta = manejador;
  PostQuitMessage(0);
  return S_OK;
}
const com_falso::Tabla TABLA_DEL_ENTORNO_TARDIO =
    com_falso::tabla({{com_falso::CREAR_CONTROLADOR, reinterpret_cast<const void*>(&crear_controlador_tarde)}});
com_falso::Objeto entorno_tardio{TABLA_DEL_ENTORNO_TARDIO.data()};

// The wait gives up on the quit; the runtime answers later and lets go of
// the handler later still. The handler is alive for both, and the
// controller it got, which nobody took, is let go with it.
TEST(EsperaDelMotor, UnaRespuestaDespuesDeDejarDeEsperarLlegaAUnManejadorVivo) {
  auto creado = ventana::detalle::crear_controlador(
      reinterpret_cast<ventana::webview2::ICoreWebView2Environment*>(&entorno_tardio), nullptr);
  EXPECT_FALSE(creado);
  ASSERT_NE(manejador_sin_respuesta, nullptr);
  EXPECT_EQ(com_falso::revisar_com(manejador_sin_respuesta, com_falso::IID_CONTROLADOR_CREADO), "cumple");
  EXPECT_EQ(com_falso::llamar(manejador_sin_respuesta, com_falso::INVOKE, S_OK, &controlador_contado), S_OK);
  EXPECT_EQ(referencias_al_controlador, 1) << "the answer kept by the handler";
  EXPECT_EQ(com_falso::soltar(manejador_sin_respuesta), 0u) << "the runtime's reference is the last";
  EXPECT_EQ(referencias_al_controlador, 0) << "the controller nobody took";
}

// The box is read and closed from inside its own thread, by a hook on
// the end of its WM_INITDIALOG (its texts are set by then): no waiting
// for a window to appear.
HHOOK gancho = nullptr;
std::wstring texto_visto, titulo_visto;

LRESULT CALLBACK al_iniciar_dialogo(int codigo, WPARAM w, LPARAM l) {
  auto* m = reinterpret_cast<CWPRETSTRUCT*>(l);
  if (codigo == HC_ACTION && m->message == WM_INITDIALOG) {
    wchar_t buf[1024];
    GetWindowTextW(m->hwnd, buf, 1024);
    titulo_visto = buf;
    GetDlgItemTextW(m->hwnd, 0xFFFF, buf, 1024);  // the box's text control
    texto_visto = buf;
    PostMessageW(m->hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(gancho, codigo, w, l);
}

TEST(CajaDeMensajeWindows, MuestraElTextoConAcentosYSeCierraConAceptar) {
  gancho = SetWindowsHookExW(WH_CALLWNDPROCRET, al_iniciar_dialogo, nullptr, GetCurrentThreadId());
  ASSERT_NE(gancho, nullptr);
  ventana::mostrar_error("Morvasta no pudo abrir su ventana.\n\nFalta el motor: ñandú, acción");
  UnhookWindowsHookEx(gancho);
  EXPECT_EQ(titulo_visto, L"Morvasta");
  EXPECT_EQ(texto_visto, L"Morvasta no pudo abrir su ventana.\n\nFalta el motor: ñandú, acción");
}

}  // namespace
