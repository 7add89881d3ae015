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
//   cerrar          the controller was closed
// With WEBVIEW2_FALSO_RECHAZA it refuses one step of building the window
// once the controller exists: "vista" (the controller gives no view),
// "filtro" (the view refuses the asset filter with E_INVALIDARG) or
// "script" (the view answers the script with E_ACCESSDENIED). A message
// from the page is then already on its way: it comes when the program's
// thread reads its messages again (after the failed build, while the
// failure box is up), and goes to every handler still registered for it,
// noted "evento tardío WebMessageReceived" before each.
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
#include <string_view>
#include <utility>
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

bool rechaza(const wchar_t* paso) { return variable(L"WEBVIEW2_FALSO_RECHAZA") == paso; }

// A text handed back to the program, which frees it with CoTaskMemFree.
HRESULT copiar(std::wstring_view texto, LPWSTR* destino) {
  const std::size_t bytes = (texto.size() + 1) * sizeof(wchar_t);
  *destino = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*destino) return E_OUTOFMEMORY;
  CopyMemory(*destino, texto.data(), bytes - sizeof(wchar_t));
  (*destino)[texto.size()] = L'\0';
  return S_OK;
}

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

// Hands the event `evento` to every handler still registered for it, with
// `sender` and `argumentos`; `nota`, when given, is noted before each.
void avisar(const wchar_t* evento, void* sender, void* argumentos, const wchar_t* nota = nullptr) {
  const auto registrados = suscriptos;  // a handler may register or close
  for (const auto& [nombre, manejador] : registrados) {
    if (std::wstring_view(nombre) != evento) continue;
    if (nota) anotar(std::wstring(nota) + L" " + nombre);
    llamar(manejador, INVOKE, sender, argumentos);
  }
}

// ---- The view ----

void llega_un_mensaje_tarde();

void* script_pendiente = nullptr;  // its completion handler, until it answers

void CALLBACK responder_script(HWND, UINT, UINT_PTR temporizador, DWORD) {
  KillTimer(nullptr, temporizador);
  void* manejador = std::exchange(script_pendiente, nullptr);
  if (!manejador) return;
  bool rechazar = rechaza(L"script");
  anotar(rechazar ? L"script-rechazado" : L"script-listo");
  if (rechazar) llega_un_mensaje_tarde();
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

HRESULT STDMETHODCALLTYPE navegar(Objeto* vista, LPCWSTR uri) {
  // The page's document names itself before the line says it was asked for.
  avisar(L"DocumentTitleChanged", vista, nullptr);
  anotar(L"navegar " + std::wstring(uri ? uri : L""));
  soltar_todos(completados);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE dar_titulo(Objeto*, LPWSTR* titulo) { return copiar(L"Tienda Centro · Morvasta", titulo); }

HRESULT STDMETHODCALLTYPE filtrar_recursos(Objeto*, LPCWSTR, int) {
  if (!rechaza(L"filtro")) return S_OK;
  llega_un_mensaje_tarde();
  return E_INVALIDARG;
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
    {AL_CAMBIAR_TITULO, L"DocumentTitleChanged", &IID_TITULO_CAMBIADO},
};

// add_<event>(handler, token) for EVENTOS[I].
template <std::size_t I>
HRESULT STDMETHODCALLTYPE suscribir(Objeto*, void* manejador, INT64* marca) {
  recibir(suscriptos, EVENTOS[I].nombre, manejador, *EVENTOS[I].iid);
  *marca = static_cast<INT64>(suscriptos.size());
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
                                       {EVENTOS[5].slot, reinterpret_cast<const void*>(&suscribir<5>)},
                                       {TITULO, reinterpret_cast<const void*>(&dar_titulo)},
                                       {FILTRAR_RECURSOS, reinterpret_cast<const void*>(&filtrar_recursos)}});
Objeto vista{TABLA_DE_LA_VISTA.data()};

// ---- A page's message still on its way when the build fails ----

HRESULT STDMETHODCALLTYPE dar_origen(Objeto*, LPWSTR* origen) {
  return copiar(L"https://app.morvasta.invalid/index.html", origen);
}
// The page asks for a window operation, whose answer goes back to it.
HRESULT STDMETHODCALLTYPE dar_texto(Objeto*, LPWSTR* texto) {
  return copiar(LR"({"id":1,"op":"ventana","accion":"minimizar"})", texto);
}
const Tabla TABLA_DEL_MENSAJE = tabla({{ORIGEN_DEL_MENSAJE, reinterpret_cast<const void*>(&dar_origen)},
                                       {TEXTO_DEL_MENSAJE, reinterpret_cast<const void*>(&dar_texto)}});
Objeto mensaje_tardio{TABLA_DEL_MENSAJE.data()};

constexpr UINT MENSAJE_TARDIO = WM_APP;

LRESULT CALLBACK procesar_tardio(HWND h, UINT mensaje, WPARAM w, LPARAM l) {
  if (mensaje != MENSAJE_TARDIO) return DefWindowProcW(h, mensaje, w, l);
  avisar(L"WebMessageReceived", &vista, &mensaje_tardio, L"evento tardío");
  return 0;
}

// Posted to a window of the runtime's own, which outlives the program's:
// it comes when the thread reads its messages again, never inside the
// call that refused.
void llega_un_mensaje_tarde() {
  WNDCLASSW clase{};
  clase.lpfnWndProc = procesar_tardio;
  clase.hInstance = GetModuleHandleW(nullptr);
  clase.lpszClassName = L"WebView2FalsoTardio";
  RegisterClassW(&clase);
  HWND h = CreateWindowExW(0, clase.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, clase.hInstance, nullptr);
  PostMessageW(h, MENSAJE_TARDIO, 0, 0);
}

// ---- The controller and the environment ----

// The view's own window inside the program's, as the real runtime has one.
HWND ventana_de_la_vista = nullptr;

LRESULT CALLBACK procesar_vista(HWND h, UINT mensaje, WPARAM w, LPARAM l) {
  if (mensaje == WM_CHAR) anotar(L"tecla " + std::wstring(1, static_cast<wchar_t>(w)));
  return DefWindowProcW(h, mensaje, w, l);
}

HRESULT STDMETHODCALLTYPE dar_vista(Objeto*, Objeto** salida) {
  if (rechaza(L"vista")) {
    *salida = nullptr;
    llega_un_mensaje_tarde();
    return E_FAIL;
  }
  *salida = &vista;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE tomar_foco(Objeto*, int) {
  SetFocus(ventana_de_la_vista);
  return S_OK;
}

// The view is gone: its event handlers with it.
HRESULT STDMETHODCALLTYPE cerrar(Objeto*) {
  anotar(L"cerrar");
  soltar_todos(suscriptos);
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
  return copiar(L"0.0.0.0", version);
}
