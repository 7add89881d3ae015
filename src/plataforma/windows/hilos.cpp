// Process set-up and a thread with a stack of its own (Windows); compiled
// only in Windows builds.
#ifdef _WIN32
#include <windows.h>

#include "plataforma.hpp"

namespace plataforma {

void preparar_proceso() {
  // Sharp text on scaled monitors; the window sizes itself per monitor.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

Resultado<void> correr_en_hilo(std::size_t pila, void (*trabajo)(void*), void* datos) {
  struct Paquete {
    void (*trabajo)(void*);
    void* datos;
  } paquete{trabajo, datos};
  HANDLE hilo = CreateThread(
      nullptr, pila,
      [](LPVOID p) -> DWORD {
        auto* k = static_cast<Paquete*>(p);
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
