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
//
// Like a strict runtime, it asks every handler the program hands over what
// COM lets a runtime ask (com_falso::revisar_com) and keeps a reference to
// it past its Invoke: the completion handlers' until the page is loaded,
// the event handlers' until the view is closed. When it lets go, its
// reference must be the last. In the file that WEBVIEW2_FALSO_COM names it
// notes, one line each, "<handler> <what revisar_com said>" when it gets a
// handler and "<handler> liberado" (or "<handler> sigue con N") when it
// lets go of it. A page whose document is titled "Tienda Centro ·
// Morvasta" tells the title's handler, if any, just before it is loaded.
#include <windows.h>

#include <string>
#include <vector>

#include "com_falso.hpp"

namespace {

using namespace com_falso;

std::wstring variable(const wchar_t* nombre) {
  wchar_t valor[2048];
  DWORD n = GetEnvironmentVariableW(nombre, valor, 2048);
  return n > 0 && n < 2048 ? std::wstring(valor, n) : std::wstring();
}

void anotar_en(const wchar_t* archivo, const std::wstring& linea) {
  std::wstring ruta = variable(archivo);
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

void anotar(const std::wstring& linea) { anotar_en(L"WEBVIEW2_FALSO_REGISTRO", linea); }

std::wstring ancho(const std::string& t) { return std::wstring(t.begin(), t.end()); }

// ---- The handlers the program hands over ----

struct Guardado {
  const wchar_t* nombre;
  void* manejador;
};
std::vector<Guardado> completados, suscriptos;

// Checks a handler just handed over and keeps a reference to it in `donde`.
void recibir(std::vector<Guardado>& donde, const wchar_t* nombre, void* manejador, const GUID& propio) {
  anotar_en(L"WEBVIEW2_FALSO_COM", std::wstring(nombre) + L" " + ancho(revisar_com(manejador, propio)));
  sumar_referencia(manejador);
  donde.push_back({nombre, manejador});
}

void soltar_todos(std::vector<Guardado>& guardados) {
  for (const auto& [nombre, manejador] : guardados) {
    const ULONG quedan = soltar(manejador);
    anotar_en(L"WEBVIEW2_FALSO_COM",
              std::wstring(nombre) + (quedan == 0 ? L" liberado" : L" sigue con " + std::to_wstring(quedan)));
  }
  guardados.clear();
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
}

HRESULT STDMETHODCALLTYPE agregar_script(Objeto*, LPCWSTR, void* manejador) {
  anotar(L"script");
  recibir(completados, L"script", manejador, IID_SCRIPT_AGREGADO);
  script_pendiente = manejador;
  // Answered from the thread's message loop, never from inside this call.
  SetTimer(nullptr, 0, 0, responder_script);
  return S_OK;
}

void* titulo_avisado = nullptr;  // the title's handler, when the program gave one

HRESULT STDMETHODCALLTYPE navegar(Objeto* vista, LPCWSTR uri) {
  // The page's document names itself before the line says it was asked for.
  if (titulo_avisado) llamar(titulo_avisado, INVOKE, vista, nullptr);
  anotar(L"navegar " + std::wstring(uri ? uri : L""));
  soltar_todos(completados);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE dar_titulo(Objeto*, LPWSTR* titulo) {
  static constexpr wchar_t TITULO_DE_LA_PAGINA[] = L"Tienda Centro · Morvasta";
  *titulo = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof TITULO_DE_LA_PAGINA));
  if (!*titulo) return E_OUTOFMEMORY;
  CopyMemory(*titulo, TITULO_DE_LA_PAGINA, sizeof TITULO_DE_LA_PAGINA);
  return S_OK;
}

// The events the program may follow: add_<event>'s slot, the event's name
// and its handler's ID.
struct Evento {
  std::size_t slot;
  const wchar_t* nombre;
  const GUID* iid;
};
constexpr Evento EVENTOS[] = {
    {AL_NAVEGAR, L"NavigationStarting", &IID_NAVEGACION},
    {AL_NAVEGAR_EN_MARCO, L"FrameNavigationStarting", &IID_NAVEGACION},
    {AL_RECIBIR_MENSAJE, L"WebMessageReceived", &IID_MENSAJE_RECIBIDO},
    {AL_PEDIR_VENTANA, L"NewWindowRequested", &IID_VENTANA_PEDIDA},
    {AL_PEDIR_RECURSO, L"WebResourceRequested", &IID_RECURSO_PEDIDO},
};

// add_<event>(handler, token) for EVENTOS[I].
template <std::size_t I>
HRESULT STDMETHODCALLTYPE suscribir(Objeto*, void* manejador, INT64* marca) {
  recibir(suscriptos, EVENTOS[I].nombre, manejador, *EVENTOS[I].iid);
  *marca = static_cast<INT64>(suscriptos.size());
  return S_OK;
}

HRESULT STDMETHODCALLTYPE avisar_titulo(Objeto*, void* manejador, INT64* marca) {
  sumar_referencia(manejador);
  titulo_avisado = manejador;
  *marca = 0;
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
                                       {AGREGAR_SCRIPT, reinterpret_cast<const void*>(&agregar_script)},
                                       {EVENTOS[0].slot, reinterpret_cast<const void*>(&suscribir<0>)},
                                       {EVENTOS[1].slot, reinterpret_cast<const void*>(&suscribir<1>)},
                                       {EVENTOS[2].slot, reinterpret_cast<const void*>(&suscribir<2>)},
                                       {EVENTOS[3].slot, reinterpret_cast<const void*>(&suscribir<3>)},
                                       {EVENTOS[4].slot, reinterpret_cast<const void*>(&suscribir<4>)},
                                       {AL_CAMBIAR_TITULO, reinterpret_cast<const void*>(&avisar_titulo)},
                                       {TITULO, reinterpret_cast<const void*>(&dar_titulo)}});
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

// The view is gone: its event handlers with it.
HRESULT STDMETHODCALLTYPE cerrar(Objeto*) {
  soltar_todos(suscriptos);
  if (titulo_avisado) soltar(std::exchange(titulo_avisado, nullptr));
  return S_OK;
}

const Tabla TABLA_DEL_CONTROLADOR = tabla({{VISTA_DEL_CONTROLADOR, reinterpret_cast<const void*>(&dar_vista)},
                                           {MOVER_FOCO, reinterpret_cast<const void*>(&tomar_foco)},
                                           {CERRAR, reinterpret_cast<const void*>(&cerrar)}});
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
  recibir(completados, L"controlador", manejador, IID_CONTROLADOR_CREADO);
  return llamar(manejador, INVOKE, S_OK, &controlador);
}

const Tabla TABLA_DEL_ENTORNO = tabla({{CREAR_CONTROLADOR, reinterpret_cast<const void*>(&crear_controlador)}});
Objeto entorno{TABLA_DEL_ENTORNO.data()};

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR, IUnknown*, void* manejador) {
  recibir(completados, L"entorno", manejador, IID_ENTORNO_CREADO);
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
