// Private and new files and folders (Windows); compiled only in Windows builds.
#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <array>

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

bool es_carpeta(const fs::path& ruta) {
  DWORD atributos = GetFileAttributesW(ruta.c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates `carpeta` and the parents it lacks: 0, or the system's code for
// the first one that could not be made. The C library's mkdir would turn
// that code into an errno and its English text.
DWORD crear_con_padres(const fs::path& carpeta) {
  if (CreateDirectoryW(carpeta.c_str(), nullptr)) return 0;
  DWORD codigo = GetLastError();
  fs::path padre = carpeta.parent_path();
  // Only a parent that is not there at all is made, and never a drive's
  // root; one that is there (a file where a folder should be, say), or a
  // missing drive, leaves the system's first answer.
  if (codigo == ERROR_PATH_NOT_FOUND && padre.has_relative_path() &&
      GetFileAttributesW(padre.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (DWORD del_padre = crear_con_padres(padre); del_padre != 0) return del_padre;
    if (CreateDirectoryW(carpeta.c_str(), nullptr)) return 0;
    codigo = GetLastError();
  }
  return codigo == ERROR_ALREADY_EXISTS && es_carpeta(carpeta) ? 0 : codigo;
}

}  // namespace

Resultado<void> crear_carpeta_con_padres(const fs::path& carpeta) {
  if (DWORD codigo = crear_con_padres(carpeta); codigo != 0) return error_de_sistema(codigo);
  return {};
}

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
  if (DWORD codigo = crear_con_padres(dentro); codigo != 0) return error_de_sistema(codigo);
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
