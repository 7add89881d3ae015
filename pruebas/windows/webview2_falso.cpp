// Stands in for Microsoft's WebView2Loader.dll with a runtime whose view
// shows nothing: enough for morvasta.exe to open its window under Wine. It
// notes the calls the tests look at, one line each, in the file that
// WEBVIEW2_FALSO_REGISTRO names:
//   script          the page's bridge script was handed to the view
//   script-listo    the view answered that it took it: always later, through
//                   the thread's messages, as the real runtime answers
//   navegar URI     the view was asked to load URI
//   tecla C         the view got the character C from the keyboard (it
//                   has the keys once asked to take the focus)
// With WEBVIEW2_FALSO_SCRIPT=rechazar the view answers the script with
// E_ACCESSDENIED.
#include <windows.h>

#include <string>

#include "com_falso.hpp"

namespace {

using namespace com_falso;

std::wstring variable(const wchar_t* nombre) {
  wchar_t valor[2048];
  DWORD n = GetEnvironmentVariableW(nombre, valor, 2048);
  return n > 0 && n < 2048 ? std::wstring(valor, n) : std::wstring();
}

void anotar(const std::wstring& linea) {
  std::wstring ruta = variable(L"WEBVIEW2_FALSO_REGISTRO");
  if (ruta.empty()) return;
  HANDLE h = CreateFileW(ruta.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  std::wstring texto = linea + L"\n";
  int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), bytes.data(), n, nullptr, nullptr);
  DWORD escritos = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr);
  CloseHandle(h);
}

// ---- The view ----

void* script_pendiente = nullptr;  // its completion handler, until it answers

void CALLBACK responder_script(HWND, UINT, UINT_PTR temporizador, DWORD) {
  KillTimer(nullptr, temporizador);
  void* manejador = std::exchange(script_pendiente, nullptr);
  if (!manejador) return;
  bool rechazar = variable(L"WEBVIEW2_FALSO_SCRIPT") == L"rechazar";
  anotar(rechazar ? L"script-rechazado" : L"script-listo");
  llamar(manejador, INVOKE, rechazar ? E_ACCESSDENIED : S_OK, rechazar ? nullptr : L"1");
  soltar(manejador);
}

HRESULT STDMETHODCALLTYPE agregar_script(Objeto*, LPCWSTR, void* manejador) {
  anotar(L"script");
  sumar_referencia(manejador);
  script_pendiente = manejador;
  // Answered from the thread's message loop, never from inside this call.
  SetTimer(nullptr, 0, 0, responder_script);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE navegar(Objeto*, LPCWSTR uri) {
  anotar(L"navegar " + std::wstring(uri ? uri : L""));
  return S_OK;
}

const Tabla TABLA_DE_AJUSTES = tabla({});
Objeto ajustes{TABLA_DE_AJUSTES.data()};

HRESULT STDMETHODCALLTYPE dar_ajustes(Objeto*, Objeto** salida) {
  *salida = &ajustes;
  return S_OK;
}

const Tabla TABLA_DE_LA_VISTA = tabla({{AJUSTES, reinterpret_cast<const void*>(&dar_ajustes)},
                                       {NAVEGAR, reinterpret_cast<const void*>(&navegar)},
                                       {AGREGAR_SCRIPT, reinterpret_cast<const void*>(&agregar_script)}});
Objeto vista{TABLA_DE_LA_VISTA.data()};

// ---- The controller and the environment ----

// The view's own window inside the program's, as the real runtime has one.
HWND ventana_de_la_vista = nullptr;

LRESULT CALLBACK procesar_vista(HWND h, UINT mensaje, WPARAM w, LPARAM l) {
  if (mensaje == WM_CHAR) anotar(L"tecla " + std::wstring(1, static_cast<wchar_t>(w)));
  return DefWindowProcW(h, mensaje, w, l);
}

HRESULT STDMETHODCALLTYPE dar_vista(Objeto*, Objeto** salida) {
  *salida = &vista;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE tomar_foco(Objeto*, int) {
  SetFocus(ventana_de_la_vista);
  return S_OK;
}

const Tabla TABLA_DEL_CONTROLADOR = tabla({{VISTA_DEL_CONTROLADOR, reinterpret_cast<const void*>(&dar_vista)},
                                           {MOVER_FOCO, reinterpret_cast<const void*>(&tomar_foco)}});
Objeto controlador{TABLA_DEL_CONTROLADOR.data()};

HRESULT STDMETHODCALLTYPE crear_controlador(Objeto*, HWND padre, void* manejador) {
  WNDCLASSW clase{};
  clase.lpfnWndProc = procesar_vista;
  clase.hInstance = GetModuleHandleW(nullptr);
  clase.lpszClassName = L"WebView2Falso";
  RegisterClassW(&clase);
  RECT r;
  GetClientRect(padre, &r);
  ventana_de_la_vista = CreateWindowExW(0, clase.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom,
                                        padre, nullptr, clase.hInstance, nullptr);
  return llamar(manejador, INVOKE, S_OK, &controlador);
}

const Tabla TABLA_DEL_ENTORNO = tabla({{CREAR_CONTROLADOR, reinterpret_cast<const void*>(&crear_controlador)}});
Objeto entorno{TABLA_DEL_ENTORNO.data()};

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR, IUnknown*, void* manejador) {
  return llamar(manejador, INVOKE, S_OK, &entorno);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
  static constexpr wchar_t FALSA[] = L"0.0.0.0";
  *version = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof FALSA));
  if (!*version) return E_OUTOFMEMORY;
  CopyMemory(*version, FALSA, sizeof FALSA);
  return S_OK;
}
