// Helpers shared by the Windows files of plataforma; nothing outside
// src/plataforma/windows includes this.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "texto_del_sistema.hpp"
#include "texto_windows.hpp"

namespace plataforma {

// A command line that the C runtime splits back into exactly `programa`
// and `argumentos` (quotes and the backslashes before them escaped).
std::wstring linea_de_ordenes(const std::wstring& programa, const std::vector<std::string>& argumentos);

// A system folder as `consultar` (GetSystemDirectoryW, GetWindowsDirectoryW)
// names it; empty when it cannot be had.
std::wstring carpeta_del_sistema(UINT (*consultar)(LPWSTR, UINT));

}  // namespace plataforma
#endif
