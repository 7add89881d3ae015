// The user's known folders and the program's own (Windows); compiled only
// in Windows builds.
#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

#include "plataforma.hpp"
#include "utf8.hpp"
#include "windows_interno.hpp"

namespace fs = std::filesystem;

namespace plataforma {

std::wstring carpeta_del_sistema(UINT (*consultar)(LPWSTR, UINT)) {
  UINT largo = consultar(nullptr, 0);  // the length it needs, its final NUL included
  if (largo == 0) return {};
  std::wstring ruta(largo, L'\0');
  UINT n = consultar(ruta.data(), largo);
  if (n == 0 || n >= largo) return {};
  ruta.resize(n);
  return ruta;
}

namespace {

#ifdef MORVASTA_PRUEBAS
// Test builds: MORVASTA_PERFIL_DE_PRUEBA moves the user's folders into a
// folder of the test's own (the system's known folders cannot be moved
// for one process, as XDG variables move them on Linux).
std::optional<fs::path> carpeta_de_prueba(const wchar_t* nombre) {
  const wchar_t* raiz = _wgetenv(L"MORVASTA_PERFIL_DE_PRUEBA");
  if (!raiz || !*raiz) return std::nullopt;
  return fs::path(raiz) / nombre;
}
#endif

Resultado<fs::path> carpeta_conocida(REFKNOWNFOLDERID id, const wchar_t* nombre_de_prueba) {
#ifdef MORVASTA_PRUEBAS
  if (auto prueba = carpeta_de_prueba(nombre_de_prueba)) return *prueba;
#else
  (void)nombre_de_prueba;
#endif
  PWSTR ruta = nullptr;
  HRESULT r = SHGetKnownFolderPath(id, 0, nullptr, &ruta);
  fs::path carpeta = SUCCEEDED(r) && ruta ? fs::path(ruta) : fs::path();
  CoTaskMemFree(ruta);
  if (carpeta.empty()) return fallo("No se encontró la carpeta del usuario.");
  return carpeta;
}

// The program's own folder inside a known folder, not yet created.
Resultado<fs::path> ruta_del_programa(REFKNOWNFOLDERID id, const wchar_t* nombre_de_prueba) {
  auto base = carpeta_conocida(id, nombre_de_prueba);
  if (!base) return fallo(base.error());
  return *base / ID_APLICACION;
}

// That folder, created with its parents.
Resultado<fs::path> carpeta_del_programa(REFKNOWNFOLDERID id, const wchar_t* nombre_de_prueba) {
  auto carpeta = ruta_del_programa(id, nombre_de_prueba);
  if (!carpeta) return carpeta;
  if (auto creada = crear_carpeta(*carpeta); !creada) return fallo(creada.error());
  return carpeta;
}

}  // namespace

Resultado<fs::path> ruta_de_carpeta_configuracion() { return ruta_del_programa(FOLDERID_RoamingAppData, L"Roaming"); }
Resultado<fs::path> carpeta_local() { return carpeta_del_programa(FOLDERID_LocalAppData, L"Local"); }

Resultado<fs::path> carpeta_descargas() {
  auto carpeta = carpeta_conocida(FOLDERID_Downloads, L"Downloads");
  if (!carpeta) return fallo("No se encontró la carpeta Descargas.");
  return carpeta;
}

fs::path ruta_ejecutable() {
  // A program installed under a long path has a name longer than MAX_PATH:
  // the buffer grows until the whole name fits (a cut name fills it).
  constexpr std::size_t LARGO_MAXIMO = 32768;  // the longest path Windows names
  std::wstring ruta(256, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, ruta.data(), static_cast<DWORD>(ruta.size()));
    if (n == 0) return {};
    if (n < ruta.size()) {
      ruta.resize(n);
      return fs::path(std::move(ruta));
    }
    if (ruta.size() >= LARGO_MAXIMO) return {};
    ruta.resize(ruta.size() * 2);
  }
}

fs::path carpeta_recursos() {
  fs::path exe = ruta_ejecutable();
  return exe.empty() ? fs::path() : exe.parent_path() / "recursos";
}

}  // namespace plataforma
#endif
