/*
 * This is the Windows side of the text layer: UTF-8 and UTF-16 convert through the system's
 * converters. Paths and system error texts go through UTF-16, so the ANSI code page is never
 * involved. Error texts come from FormatMessageW and are trimmed before conversion.
 */
#include <windows.h>

#include "texto_del_sistema.hpp"
#include "texto_windows.hpp"
#include "utf8.hpp"

std::wstring a_utf16(std::string_view utf8) {
  // A zero-length input makes the converter fail with 0, so empty text returns at once. Otherwise
  // the first call measures and the second writes into a buffer of that size.
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string a_utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string t(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), t.data(), n, nullptr, nullptr);
  return t;
}

std::string mensaje_de_windows(unsigned long codigo, void* modulo) {
  DWORD banderas = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  if (modulo) banderas |= FORMAT_MESSAGE_FROM_HMODULE;
  wchar_t* texto = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its pointer through the
  // argument, hence the cast of &texto and the LocalFree.
  DWORD n = FormatMessageW(banderas, modulo, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring w = n && texto ? std::wstring(texto, n) : std::wstring();
  if (texto) LocalFree(texto);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
  return a_utf8(w);
}

std::string texto_de_error(unsigned long codigo) {
  std::string texto = mensaje_de_windows(codigo);
  // A code with no text, say 4294967295, reads "error 4294967295".
  return texto.empty() ? "error " + std::to_string(codigo) : texto;
}

std::filesystem::path ruta_desde_utf8(std::string_view utf8) { return std::filesystem::path(a_utf16(utf8)); }

std::string utf8_de_ruta(const std::filesystem::path& ruta) { return a_utf8(ruta.native()); }

std::string texto_de_error(const std::error_code& error) {
  // The system's own codes in UTF-16, not in the ANSI code page
  // message() uses; the C library's (generic) texts are English ASCII.
  if (error.category() == std::system_category()) return texto_de_error(static_cast<unsigned long>(error.value()));
  return utf8_con_reemplazo(error.message());
}
