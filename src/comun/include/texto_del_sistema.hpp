// Paths and system error texts as the program's UTF-8. On Windows a path
// made from a narrow string, or written as one, goes through the ANSI code
// page ("José" in UTF-8 would name "JosÃ©"), and std::error_code::message()
// is written in that code page too ("Conexi\xF3n"); these never do.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The path named by UTF-8 text; an invalid sequence names U+FFFD.
std::filesystem::path ruta_desde_utf8(std::string_view utf8);

// The path as UTF-8 text; what the system's name holds that is not valid
// Unicode (an unpaired surrogate, bytes that are not UTF-8) becomes U+FFFD.
std::string utf8_de_ruta(const std::filesystem::path& ruta);

// The system's description of an error, in UTF-8, without a final line
// break.
std::string texto_de_error(const std::error_code& error);
