// Helpers shared by the Windows files of plataforma; nothing outside
// src/plataforma/windows includes this.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// UTF-16 to UTF-8 and back; invalid sequences become U+FFFD.
std::string a_utf8(std::wstring_view w);
std::wstring a_utf16(std::string_view t);

// The system's text for an error code, in UTF-8, without the final
// line break; the number when the system has no text for it.
std::string texto_de_error(DWORD codigo);

// A command line that the C runtime splits back into exactly `programa`
// and `argumentos` (quotes and the backslashes before them escaped).
std::wstring linea_de_ordenes(const std::wstring& programa, const std::vector<std::string>& argumentos);

}  // namespace plataforma
#endif
