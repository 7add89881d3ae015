// Process set-up and a thread with a stack of its own (Windows); compiled
// only in Windows builds.
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "plataforma.hpp"
#include "texto_windows.hpp"

namespace plataforma {

void preparar_proceso() {
  // Sharp text on scaled monitors; the window sizes itself per monitor.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

namespace {

// SetThreadDescription came with Windows 10 1607 and mingw's headers do not
// declare it: looked up, and skipped where the system lacks it.
void nombrar_este_hilo(const std::wstring& nombre) {
  using Nombrar = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto nombrar = reinterpret_cast<Nombrar>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (nombrar) nombrar(GetCurrentThread(), nombre.c_str());
}

}  // namespace

Resultado<void> correr_en_hilo(std::string_view nombre, std::size_t pila, void (*trabajo)(void*), void* datos) {
  struct Paquete {
    void (*trabajo)(void*);
    void* datos;
    std::wstring nombre;
  } paquete{trabajo, datos, a_utf16(nombre)};
  HANDLE hilo = CreateThread(
      nullptr, pila,
      [](LPVOID p) -> DWORD {
        auto* k = static_cast<Paquete*>(p);
        nombrar_este_hilo(k->nombre);
        k->trabajo(k->datos);
        return 0;
      },
      &paquete, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!hilo) return fallo("No se pudo crear el hilo.");
  WaitForSingleObject(hilo, INFINITE);
  CloseHandle(hilo);
  return {};
}

}  // namespace plataforma
#endif
