// The frameless window: no system title bar (the page draws its own), yet
// it keeps the system's resizing, snapping, minimising and shadow.
#include <windows.h>
#include <dwmapi.h>
#include <windowsx.h>

#include <vector>

#include "aplicacion_webview2.hpp"
#include "colocacion.hpp"

namespace ventana::detalle {
namespace {

constexpr wchar_t CLASE[] = L"MorvastaVentana";

AplicacionWebView2* app_de(HWND h) {
  return reinterpret_cast<AplicacionWebView2*>(GetWindowLongPtrW(h, GWLP_USERDATA));
}

int escalar(int logico, HWND h) { return MulDiv(logico, static_cast<int>(GetDpiForWindow(h)), 96); }

// The strip around the page where the pointer resizes the window (the page
// covers everything else).
int borde(HWND h) { return IsZoomed(h) ? 0 : escalar(4, h); }

LRESULT donde(HWND h, LPARAM punto) {
  POINT p{GET_X_LPARAM(punto), GET_Y_LPARAM(punto)};
  ScreenToClient(h, &p);
  RECT r;
  GetClientRect(h, &r);
  int b = borde(h);
  if (b == 0) return HTCLIENT;
  bool izquierda = p.x < b, derecha = p.x >= r.right - b, arriba = p.y < b, abajo = p.y >= r.bottom - b;
  if (arriba && izquierda) return HTTOPLEFT;
  if (arriba && derecha) return HTTOPRIGHT;
  if (abajo && izquierda) return HTBOTTOMLEFT;
  if (abajo && derecha) return HTBOTTOMRIGHT;
  if (izquierda) return HTLEFT;
  if (derecha) return HTRIGHT;
  if (arriba) return HTTOP;
  if (abajo) return HTBOTTOM;
  return HTCLIENT;
}

void enviar_pendiente(AplicacionWebView2& app, LPARAM datos) {
  std::unique_ptr<std::wstring> texto(reinterpret_cast<std::wstring*>(datos));
  if (app.vista) app.vista->PostWebMessageAsString(texto->c_str());
}

LRESULT CALLBACK procesar(HWND h, UINT mensaje, WPARAM w, LPARAM l) {
  AplicacionWebView2* app = app_de(h);
  switch (mensaje) {
    case WM_NCCALCSIZE:
      if (w == TRUE) {
        // The whole window is client area; maximised, the system puts the
        // frame off screen, so the client keeps clear of it.
        if (IsZoomed(h)) {
          auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
          int marco = GetSystemMetricsForDpi(SM_CXSIZEFRAME, GetDpiForWindow(h)) +
                      GetSystemMetricsForDpi(SM_CXPADDEDBORDER, GetDpiForWindow(h));
          InflateRect(&p->rgrc[0], -marco, -marco);
        }
        return 0;
      }
      break;
    case WM_NCHITTEST:
      return donde(h, l);
    case WM_GETMINMAXINFO: {
      if (!app) break;
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      info->ptMinTrackSize.x = escalar(app->contexto.ventana.ancho_minimo, h);
      info->ptMinTrackSize.y = escalar(app->contexto.ventana.alto_minimo, h);
      return 0;
    }
    case WM_DPICHANGED: {
      const RECT* sugerido = reinterpret_cast<const RECT*>(l);
      SetWindowPos(h, nullptr, sugerido->left, sugerido->top, sugerido->right - sugerido->left,
                   sugerido->bottom - sugerido->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      if (app) ajustar_vista(*app);
      return 0;
    case WM_MOVE:
      if (app && app->controlador) app->controlador->NotifyParentWindowPositionChanged();
      return 0;
    // The page is all there is to type into: the keys go to it when the
    // window gets the focus and whenever it comes back to the front (at
    // start, after Alt+Tab), not only after a click on the page.
    case WM_SETFOCUS:
      if (app && app->controlador) {
        app->controlador->MoveFocus(webview2::COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (app && app->controlador && LOWORD(w) != WA_INACTIVE && !HIWORD(w)) {
        app->controlador->MoveFocus(webview2::COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        return 0;
      }
      break;
    case MENSAJE_A_LA_PAGINA:
      if (app) enviar_pendiente(*app, l);
      return 0;
    case MENSAJE_LISTA:
      if (app && app->ganchos.al_estar_lista) app->ganchos.al_estar_lista(*app);
      return 0;
    case MENSAJE_LEIDO:
      if (app) atender_mensaje_leido(*app, l);
      return 0;
    case WM_DESTROY:
      if (!app) return 0;  // a window given up while being built
      if (app->controlador) app->controlador->Close();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(h, mensaje, w, l);
}

// The 32 x 32 RGBA icon as a Windows icon (colour in BGRA, alpha kept).
HICON crear_icono(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != 32 * 32 * 4) return nullptr;
  std::vector<std::uint8_t> bgra(rgba.begin(), rgba.end());
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  HBITMAP color = CreateBitmap(32, 32, 1, 32, bgra.data());
  std::vector<std::uint8_t> ceros(32 * 32 / 8, 0);
  HBITMAP mascara = CreateBitmap(32, 32, 1, 1, ceros.data());
  ICONINFO info{TRUE, 0, 0, mascara, color};
  HICON icono = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mascara);
  return icono;
}

void colocar_en_su_monitor(HWND h, const AjustesDeVentana& a) {
  MONITORINFO monitor{sizeof monitor};
  RECT actual;
  if (!GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTOPRIMARY), &monitor) || !GetWindowRect(h, &actual)) return;
  auto rectangulo = [](const RECT& r) { return Rectangulo{r.left, r.top, r.right, r.bottom}; };
  Rectangulo r = colocar_ventana({a.ancho, a.alto, a.ancho_minimo, a.alto_minimo, a.centrada},
                                 rectangulo(monitor.rcWork), GetDpiForWindow(h), rectangulo(actual));
  SetWindowPos(h, nullptr, r.izquierda, r.arriba, r.derecha - r.izquierda, r.abajo - r.arriba,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

Resultado<HWND> crear_marco(AplicacionWebView2& app) {
  HINSTANCE instancia = GetModuleHandleW(nullptr);
  WNDCLASSEXW clase{sizeof clase};
  clase.style = CS_HREDRAW | CS_VREDRAW;
  clase.lpfnWndProc = procesar;
  clase.hInstance = instancia;
  clase.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  clase.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  clase.lpszClassName = CLASE;
  clase.hIcon = crear_icono(app.contexto.icono_rgba);
  if (!RegisterClassExW(&clase) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return fallo("No se pudo registrar la clase de la ventana: " +
                 texto_de_hresult(HRESULT_FROM_WIN32(GetLastError())));

  const AjustesDeVentana& a = app.contexto.ventana;
  DWORD estilo = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (!a.redimensionable) estilo &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  // Where the system puts a new window (the monitor it was started on),
  // then sized and placed for that monitor's scale and work area.
  HWND h = CreateWindowExW(0, CLASE, ancho(a.titulo).c_str(), estilo, CW_USEDEFAULT, CW_USEDEFAULT, a.ancho, a.alto,
                           nullptr, nullptr, instancia, nullptr);
  if (!h) return fallo("No se pudo crear la ventana: " + texto_de_hresult(HRESULT_FROM_WIN32(GetLastError())));
  SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&app));
  colocar_en_su_monitor(h, a);
  // A one-pixel glass edge gives the frameless window the system's shadow.
  MARGINS sombra{1, 1, 1, 1};
  DwmExtendFrameIntoClientArea(h, &sombra);
  // Not activated here: activated before its view exists, the window would
  // get no activation when shown, and the page would never get the keys.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return h;
}

void ajustar_vista(AplicacionWebView2& app) {
  if (!app.controlador) return;
  RECT r;
  GetClientRect(app.ventana, &r);
  int b = borde(app.ventana);
  InflateRect(&r, -b, -b);
  app.controlador->put_Bounds(r);
}

Resultado<registro> operar_ventana(AplicacionWebView2& app, const std::string& accion) {
  HWND h = app.ventana;
  if (accion == "minimizar") {
    ShowWindow(h, SW_MINIMIZE);
  } else if (accion == "alternarMaximizado") {
    ShowWindow(h, IsZoomed(h) ? SW_RESTORE : SW_MAXIMIZE);
  } else if (accion == "cerrar") {
    PostMessageW(h, WM_CLOSE, 0, 0);
  } else if (accion == "arrastrar") {
    // The press that asked for it is still down: the system moves the
    // window as if the title bar had been grabbed.
    ReleaseCapture();
    SendMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  } else {
    return fallo("operación de ventana no permitida: " + utf8_con_reemplazo(accion.substr(0, 64)));
  }
  return registro(nullptr);
}

}  // namespace ventana::detalle
