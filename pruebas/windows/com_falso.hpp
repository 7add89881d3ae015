// Stand-ins for the WebView2 runtime's COM objects, for the window's tests.
// Each is a bare table of functions filled at the slots Microsoft's
// published WebView2.h gives, not through the program's own declarations:
// a slot the program got wrong calls the wrong function here and shows.
// Every slot the test does not look at answers S_OK and touches nothing.
#pragma once
#include <windows.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

namespace com_falso {

// Slots of the WebView2 interfaces these tests use (IUnknown's are 0 to 2).
inline constexpr std::size_t CONSULTAR = 0;               // IUnknown::QueryInterface
inline constexpr std::size_t SUMAR = 1;                   // IUnknown::AddRef
inline constexpr std::size_t SOLTAR = 2;                  // IUnknown::Release
inline constexpr std::size_t INVOKE = 3;                  // every handler
inline constexpr std::size_t CREAR_CONTROLADOR = 3;       // ICoreWebView2Environment
inline constexpr std::size_t MOVER_FOCO = 12;             // ICoreWebView2Controller::MoveFocus
inline constexpr std::size_t CERRAR = 24;                 // ICoreWebView2Controller::Close
inline constexpr std::size_t VISTA_DEL_CONTROLADOR = 25;  // ICoreWebView2Controller::get_CoreWebView2
inline constexpr std::size_t AJUSTES = 3;                 // ICoreWebView2::get_Settings
inline constexpr std::size_t NAVEGAR = 5;                 // ICoreWebView2::Navigate
inline constexpr std::size_t AL_NAVEGAR = 7;              // ICoreWebView2::add_NavigationStarting
inline constexpr std::size_t AL_NAVEGAR_EN_MARCO = 17;    // ICoreWebView2::add_FrameNavigationStarting
inline constexpr std::size_t AGREGAR_SCRIPT = 27;         // ICoreWebView2::AddScriptToExecuteOnDocumentCreated
inline constexpr std::size_t AL_RECIBIR_MENSAJE = 34;     // ICoreWebView2::add_WebMessageReceived
inline constexpr std::size_t AL_PEDIR_VENTANA = 44;       // ICoreWebView2::add_NewWindowRequested
inline constexpr std::size_t AL_CAMBIAR_TITULO = 46;      // ICoreWebView2::add_DocumentTitleChanged
inline constexpr std::size_t TITULO = 48;                 // ICoreWebView2::get_DocumentTitle
inline constexpr std::size_t AL_PEDIR_RECURSO = 55;       // ICoreWebView2::add_WebResourceRequested
inline constexpr std::size_t FILTRAR_RECURSOS = 57;       // ICoreWebView2::AddWebResourceRequestedFilter
inline constexpr std::size_t ORIGEN_DEL_MENSAJE = 3;      // ICoreWebView2WebMessageReceivedEventArgs::get_Source
inline constexpr std::size_t TEXTO_DEL_MENSAJE = 5;       // ...::TryGetWebMessageAsString
inline constexpr std::size_t SLOTS = 128;                 // more than any of them has

// The published interface IDs of the handlers the program hands over.
inline constexpr GUID IID_ENTORNO_CREADO =  // ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler
    {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr GUID IID_CONTROLADOR_CREADO =  // ICoreWebView2CreateCoreWebView2ControllerCompletedHandler
    {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr GUID IID_SCRIPT_AGREGADO =  // ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler
    {0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr GUID IID_NAVEGACION =  // ICoreWebView2NavigationStartingEventHandler
    {0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr GUID IID_VENTANA_PEDIDA =  // ICoreWebView2NewWindowRequestedEventHandler
    {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr GUID IID_MENSAJE_RECIBIDO =  // ICoreWebView2WebMessageReceivedEventHandler
    {0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID IID_TITULO_CAMBIADO =  // ICoreWebView2DocumentTitleChangedEventHandler
    {0xf5f2b923, 0x953e, 0x4042, {0x9f, 0x95, 0xf3, 0xa1, 0x18, 0xe1, 0xaf, 0xd4}};
inline constexpr GUID IID_RECURSO_PEDIDO =  // ICoreWebView2WebResourceRequestedEventHandler
    {0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
// An ID no object of the program implements.
inline constexpr GUID IID_AJENO = {0x6d6f7276, 0x6173, 0x7461, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

// A COM object of ours: its table first, as COM lays it out. Never freed
// (the tests' objects live as long as the process).
struct Objeto {
  const void* const* tabla;
};

inline HRESULT STDMETHODCALLTYPE consultar(Objeto* objeto, REFIID iid, void** salida) {
  if (iid == IID_IUnknown) {
    *salida = objeto;
    return S_OK;
  }
  *salida = nullptr;
  return E_NOINTERFACE;
}
inline ULONG STDMETHODCALLTYPE referencia(Objeto*) { return 1; }
inline HRESULT STDMETHODCALLTYPE sin_efecto(Objeto*) { return S_OK; }

using Tabla = std::array<const void*, SLOTS>;

// A table whose slots all do nothing but the ones given.
inline Tabla tabla(std::initializer_list<std::pair<std::size_t, const void*>> propias) {
  Tabla t;
  t.fill(reinterpret_cast<const void*>(&sin_efecto));
  t[0] = reinterpret_cast<const void*>(&consultar);
  t[1] = t[2] = reinterpret_cast<const void*>(&referencia);
  for (auto [slot, funcion] : propias) t[slot] = funcion;
  return t;
}

// Calls slot `slot` of a COM object the program handed over.
template <typename Retorno = HRESULT, typename... Argumentos>
Retorno llamar(void* objeto, std::size_t slot, Argumentos... argumentos) {
  using Funcion = Retorno(STDMETHODCALLTYPE*)(void*, Argumentos...);
  auto tabla = *static_cast<Funcion* const*>(objeto);
  return tabla[slot](objeto, argumentos...);
}
inline ULONG sumar_referencia(void* objeto) { return llamar<ULONG>(objeto, SUMAR); }
inline ULONG soltar(void* objeto) { return llamar<ULONG>(objeto, SOLTAR); }

// QueryInterface as the runtime calls it (the ID goes by address).
inline HRESULT consultar_a(void* objeto, const GUID* iid, void** salida) {
  return llamar<HRESULT, const GUID*, void**>(objeto, CONSULTAR, iid, salida);
}

// What a runtime may ask of an object the program handed over, checked
// against COM's rules: "cumple", or the first rule it breaks. It asks for
// the object's own ID and for IUnknown (each must answer with a reference
// added), for an ID it does not implement (E_NOINTERFACE and a null
// pointer) and with no place for the answer (E_POINTER), and the object's
// references come back to where they were.
inline std::string revisar_com(void* objeto, const GUID& propio) {
  auto referencias = [objeto] {
    ULONG n = sumar_referencia(objeto);
    soltar(objeto);
    return n - 1;
  };
  const ULONG antes = referencias();
  for (auto [iid, cual] : {std::pair{&propio, "su propio ID"}, std::pair{&IID_IUnknown, "IUnknown"}}) {
    void* salida = nullptr;
    if (FAILED(consultar_a(objeto, iid, &salida)) || !salida) return std::string("no responde a ") + cual;
    const ULONG con_la_respuesta = referencias();
    soltar(salida);
    if (con_la_respuesta != antes + 1) return std::string("no suma una referencia al responder a ") + cual;
  }
  void* ajeno = objeto;
  if (consultar_a(objeto, &IID_AJENO, &ajeno) != E_NOINTERFACE || ajeno)
    return "a un ID ajeno no contesta E_NOINTERFACE con un puntero nulo";
  if (consultar_a(objeto, &propio, nullptr) != E_POINTER) return "sin lugar para la respuesta no contesta E_POINTER";
  if (referencias() != antes) return "sus referencias no vuelven a su cuenta";
  return "cumple";
}

}  // namespace com_falso
