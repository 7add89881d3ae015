// The Windows window without the WebView2 runtime: where the keys go when
// it gets the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include "aplicacion_webview2.hpp"
#include "com_falso.hpp"

namespace {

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

}  // namespace
