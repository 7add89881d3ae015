// The file lock shared between processes (Windows); compiled only in
// Windows builds.
#ifdef _WIN32
#include <windows.h>

#include "plataforma.hpp"

namespace fs = std::filesystem;

namespace plataforma {

CerrojoDeArchivo::CerrojoDeArchivo(const fs::path& ruta) {
  HANDLE h =
      CreateFileW(ruta.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  OVERLAPPED ov{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov)) {
    CloseHandle(h);
    return;
  }
  manija_ = reinterpret_cast<std::intptr_t>(h);
}

CerrojoDeArchivo::~CerrojoDeArchivo() {
  // Closing the handle releases the lock.
  if (manija_ != -1) CloseHandle(reinterpret_cast<HANDLE>(manija_));
}

}  // namespace plataforma
#endif
