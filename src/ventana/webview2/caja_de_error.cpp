/*
 * Shows a text in a modal error box that has no owner window.
 */
#include <windows.h>

#include "texto_windows.hpp"
#include "ventana.hpp"

namespace ventana {

void mostrar_error(std::string_view texto) {
  MessageBoxW(nullptr, a_utf16(texto).c_str(), L"Morvasta", MB_ICONERROR | MB_OK);
}

}  // namespace ventana
