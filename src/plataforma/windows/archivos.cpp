// Private and new files and folders (Windows); compiled only in Windows builds.
#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "plataforma.hpp"
#include "utf8.hpp"
#include "windows_interno.hpp"

namespace fs = std::filesystem;

namespace plataforma {

namespace {

std::unexpected<std::string> error_de_sistema(DWORD codigo) { return fallo(texto_de_error(codigo)); }

// Writes all of `contenido`; 0, or the error code of the failed write.
DWORD escribir_todo(HANDLE h, std::string_view contenido) {
  for (std::size_t escrito = 0; escrito < contenido.size();) {
    DWORD n = 0;
    DWORD pedir = static_cast<DWORD>(std::min<std::size_t>(contenido.size() - escrito, 1 << 20));
    if (!WriteFile(h, contenido.data() + escrito, pedir, &n, nullptr) || n == 0) return GetLastError();
    escrito += n;
  }
  return 0;
}

}  // namespace

// The roaming profile's own access list already keeps other users out.
Resultado<void> escribir_archivo_privado(const fs::path& ruta, std::string_view contenido) {
  HANDLE h = CreateFileW(ruta.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return error_de_sistema(GetLastError());
  if (DWORD codigo = escribir_todo(h, contenido); codigo != 0) {
    CloseHandle(h);
    return error_de_sistema(codigo);
  }
  FlushFileBuffers(h);
  CloseHandle(h);
  return {};
}

Resultado<bool> crear_archivo_nuevo(const fs::path& ruta, std::string_view contenido) {
  HANDLE h = CreateFileW(ruta.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD codigo = GetLastError();
    if (codigo == ERROR_FILE_EXISTS || codigo == ERROR_ALREADY_EXISTS) return false;
    return error_de_sistema(codigo);
  }
  DWORD codigo = escribir_todo(h, contenido);
  CloseHandle(h);
  if (codigo != 0) {
    DeleteFileW(ruta.c_str());
    return error_de_sistema(codigo);
  }
  return true;
}

// The local profile's access list keeps other users out; the random name
// keeps this folder apart from any earlier one.
Resultado<fs::path> crear_carpeta_privada(const fs::path& dentro) {
  std::error_code ec;
  fs::create_directories(dentro, ec);
  if (ec) return fallo(texto_de_error(ec));
  for (int intento = 0; intento < 8; ++intento) {
    std::array<std::byte, 8> azar{};
    if (auto r = bytes_aleatorios(azar); !r) return fallo(r.error());
    std::wstring nombre;
    for (std::byte b : azar) {
      nombre += L"0123456789abcdef"[static_cast<unsigned>(b) >> 4];
      nombre += L"0123456789abcdef"[static_cast<unsigned>(b) & 15];
    }
    fs::path carpeta = dentro / nombre;
    if (CreateDirectoryW(carpeta.c_str(), nullptr)) return carpeta;
    if (DWORD codigo = GetLastError(); codigo != ERROR_ALREADY_EXISTS) return error_de_sistema(codigo);
  }
  return fallo("no se pudo crear una carpeta nueva en " + utf8_de_ruta(dentro));
}

}  // namespace plataforma
#endif
