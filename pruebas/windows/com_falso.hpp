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
#include <utility>

namespace com_falso {

// Slots of the WebView2 interfaces these tests use (IUnknown's are 0 to 2).
inline constexpr std::size_t INVOKE = 3;                  // every completion handler
inline constexpr std::size_t CREAR_CONTROLADOR = 3;       // ICoreWebView2Environment
inline constexpr std::size_t MOVER_FOCO = 12;             // ICoreWebView2Controller::MoveFocus
inline constexpr std::size_t VISTA_DEL_CONTROLADOR = 25;  // ICoreWebView2Controller::get_CoreWebView2
inline constexpr std::size_t AJUSTES = 3;                 // ICoreWebView2::get_Settings
inline constexpr std::size_t NAVEGAR = 5;                 // ICoreWebView2::Navigate
inline constexpr std::size_t AGREGAR_SCRIPT = 27;         // ICoreWebView2::AddScriptToExecuteOnDocumentCreated
inline constexpr std::size_t SLOTS = 128;                 // more than any of them has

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
inline void sumar_referencia(void* objeto) { llamar<ULONG>(objeto, 1); }
inline void soltar(void* objeto) { llamar<ULONG>(objeto, 2); }

}  // namespace com_falso
