// The system's own answers, asked directly, as the Windows tests'
// expectations: real Windows words its messages (and picks some codes)
// otherwise than Wine, and the program must give whatever the system says.
// Never through the program's own conversions, so a fault there shows.
#pragma once
#include <windows.h>

#include <filesystem>
#include <string>

namespace sistema {

// The system's message for `codigo` in the user's language, without its
// final line break, in UTF-8 by the standard library's own conversion; ""
// when the system has none.
inline std::string mensaje(DWORD codigo) {
  wchar_t* texto = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring w = n && texto ? std::wstring(texto, n) : std::wstring();
  if (texto) LocalFree(texto);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
  std::u8string u = std::filesystem::path(w).u8string();
  return std::string(u.begin(), u.end());
}

// The code CreateDirectoryW gives for `carpeta`, which must be refused:
// 0 (and the folder removed again) when the system made it.
inline DWORD codigo_al_crear(const std::filesystem::path& carpeta) {
  if (CreateDirectoryW(carpeta.c_str(), nullptr)) {
    RemoveDirectoryW(carpeta.c_str());
    return 0;
  }
  return GetLastError();
}

}  // namespace sistema
