// Text between the program's UTF-8 and Windows' UTF-16: the one conversion
// of every Windows part of the program. Windows builds only.
#pragma once
#include <string>
#include <string_view>

// Every invalid sequence becomes U+FFFD.
std::wstring a_utf16(std::string_view utf8);
// Every unpaired surrogate becomes U+FFFD.
std::string a_utf8(std::wstring_view utf16);

// The system's text for an error code (from the message table of `modulo`,
// a module handle, when given), in UTF-8 without the final line break; ""
// when there is none.
std::string mensaje_de_windows(unsigned long codigo, void* modulo = nullptr);

// The system's text for an error code, or "error {codigo}" when it has none.
std::string texto_de_error(unsigned long codigo);
