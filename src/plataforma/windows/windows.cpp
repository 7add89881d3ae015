// Windows implementations; compiled only in Windows builds.
#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

#include "plataforma.hpp"
#include "utf8.hpp"
#include "windows_interno.hpp"

namespace fs = std::filesystem;

namespace plataforma {

namespace {

// One argument as the C runtime splits a command line back (quotes and
// the backslashes before them escaped), so it arrives unchanged.
std::wstring citar(const std::wstring& a) {
  if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos) return a;
  std::wstring s = L"\"";
  for (auto it = a.begin();; ++it) {
    std::size_t barras = 0;
    while (it != a.end() && *it == L'\\') {
      ++it;
      ++barras;
    }
    if (it == a.end()) {
      s.append(barras * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      s.append(barras * 2 + 1, L'\\');
      s.push_back(L'"');
    } else {
      s.append(barras, L'\\');
      s.push_back(*it);
    }
  }
  s.push_back(L'"');
  return s;
}

}  // namespace

std::wstring linea_de_ordenes(const std::wstring& programa, const std::vector<std::string>& argumentos) {
  std::wstring linea = citar(programa);
  for (const auto& a : argumentos) linea += L" " + citar(a_utf16(a));
  return linea;
}

namespace {

std::wstring carpeta_del_sistema(UINT (*consultar)(LPWSTR, UINT)) {
  UINT largo = consultar(nullptr, 0);  // the length it needs, its final NUL included
  if (largo == 0) return {};
  std::wstring ruta(largo, L'\0');
  UINT n = consultar(ruta.data(), largo);
  if (n == 0 || n >= largo) return {};
  ruta.resize(n);
  return ruta;
}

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

// The program's own folder inside a known folder, created with its parents.
Resultado<fs::path> carpeta_del_programa(REFKNOWNFOLDERID id, const wchar_t* nombre_de_prueba) {
  auto base = carpeta_conocida(id, nombre_de_prueba);
  if (!base) return fallo(base.error());
  fs::path carpeta = *base / ID_APLICACION;
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (ec) return fallo("No se pudo crear la carpeta " + utf8_de_ruta(carpeta));
  return carpeta;
}

}  // namespace

Resultado<fs::path> carpeta_configuracion() { return carpeta_del_programa(FOLDERID_RoamingAppData, L"Roaming"); }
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

Resultado<void> bytes_aleatorios(std::span<std::byte> destino) {
  if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(destino.data()), static_cast<ULONG>(destino.size()),
                      BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
    return fallo("El sistema no entregó números aleatorios.");
  return {};
}

namespace {

// The shell's open operation on `archivo`, with `parametros` when given.
// Some handlers are COM objects, so the shell wants COM on this thread,
// single-threaded; an already initialised thread keeps its mode.
Resultado<void> abrir_por_el_shell(const std::wstring& archivo, const wchar_t* parametros) {
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{sizeof(info)};
  info.fMask = SEE_MASK_NOASYNC;  // the call may come from a thread that ends soon
  info.lpVerb = L"open";
  info.lpFile = archivo.c_str();
  info.lpParameters = parametros;
  info.nShow = SW_SHOWNORMAL;
  BOOL abierto = ShellExecuteExW(&info);
  DWORD error = abierto ? 0 : GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (!abierto) return fallo(texto_de_error(error));
  return {};
}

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

Resultado<void> iniciar_instalador(const std::string& lanzador, const std::string& programa,
                                   const std::vector<std::string>& argumentos) {
  std::wstring archivo, parametros;
  auto agregar = [&](const std::string& a) {
    if (!parametros.empty()) parametros += L" ";
    parametros += citar(a_utf16(a));
  };
  if (!lanzador.empty()) {
    archivo = a_utf16(lanzador);
    agregar(programa);
  } else if (programa == "msiexec") {
    // By its full path: a bare name would be looked up in the current folder first.
    std::wstring sistema = carpeta_del_sistema(GetSystemDirectoryW);
    if (sistema.empty()) return fallo("No se encontró la carpeta del sistema.");
    archivo = sistema + L"\\msiexec.exe";
  } else {
    archivo = a_utf16(programa);
  }
  for (const auto& a : argumentos) agregar(a);
  // The shell's open operation, not CreateProcess: a setup executable that
  // asks for administrator rights needs the elevation prompt.
  return abrir_por_el_shell(archivo, parametros.c_str());
}

Resultado<void> lanzar_programa(const std::string& programa, const std::vector<std::string>& argumentos) {
  // A bare name is looked up on PATH here: CreateProcess would try the
  // program's and the current folder first.
  fs::path ruta = ruta_desde_utf8(programa);
  if (!ruta.is_absolute()) {
    auto hallada = buscar_en_path(programa);
    if (!hallada) return fallo(programa + ": " + texto_de_error(ERROR_FILE_NOT_FOUND));
    ruta = *hallada;
  }
  std::wstring linea = linea_de_ordenes(ruta.wstring(), argumentos);
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(ruta.c_str(), linea.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                      &pi))
    return fallo(programa + ": " + texto_de_error(GetLastError()));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return {};
}

Resultado<void> mostrar_en_carpeta(const fs::path& archivo) {
  // By its full path: a bare name would be looked up in the program's and
  // the current folder first.
  std::wstring windows = carpeta_del_sistema(GetWindowsDirectoryW);
  if (windows.empty()) return fallo("No se encontró la carpeta de Windows.");
  return lanzar_programa(a_utf8(windows + L"\\explorer.exe"), {"/select," + utf8_de_ruta(archivo)});
}

namespace {

bool es_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A "%" that starts no %XX escape written as "%25", the same address for
// any URL reader: the shell puts the address into its handler's command
// line and may expand %NAME% there (Wine does).
std::string sin_variables(std::string_view direccion) {
  std::string salida;
  for (std::size_t i = 0; i < direccion.size(); ++i) {
    bool escape =
        direccion[i] == '%' && i + 2 < direccion.size() && es_hex(direccion[i + 1]) && es_hex(direccion[i + 2]);
    salida += direccion[i] == '%' && !escape ? std::string("%25") : std::string(1, direccion[i]);
  }
  return salida;
}

}  // namespace

Resultado<void> abrir_con_el_sistema(std::string_view direccion) {
  // The shell's open operation with the address as the file: no command
  // interpreter reads it, so "&", "|" or "^" in it stay plain text.
  return abrir_por_el_shell(a_utf16(sin_variables(direccion)), nullptr);
}

std::optional<std::string> descripcion_del_sistema() {
  std::wstring sistema = carpeta_del_sistema(GetSystemDirectoryW);
  if (sistema.empty()) return std::nullopt;
  PedidoDeEjecucion pedido{fs::path(sistema) / L"cmd.exe", {"/c", "ver"}};
  pedido.limite_s = 30;
  auto r = ejecutar_capturando(pedido, reloj_del_sistema());
  if (!r || r->tiempo_agotado) return std::nullopt;
  // cmd writes in the console's OEM code page ("Versión" on Spanish systems).
  const std::string& bytes = r->salida;
  int n = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring ancho(n, L'\0');
  MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), ancho.data(), n);
  std::string texto(recortar(a_utf8(ancho)));
  if (texto.empty()) return std::nullopt;
  return texto;
}

// Microsoft's WebView2 loader ships beside the program and is loaded when
// needed, by its full path: without it the program still starts and says
// what is missing.
std::optional<std::string> version_del_webview() {
  fs::path exe = ruta_ejecutable();
  if (exe.empty()) return std::nullopt;
  HMODULE cargador =
      LoadLibraryExW((exe.parent_path() / L"WebView2Loader.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!cargador) return std::nullopt;
  using Consulta = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);
  auto consultar = reinterpret_cast<Consulta>(
      reinterpret_cast<void*>(GetProcAddress(cargador, "GetAvailableCoreWebView2BrowserVersionString")));
  LPWSTR version = nullptr;
  std::optional<std::string> texto;
  if (consultar && SUCCEEDED(consultar(nullptr, &version)) && version) texto = a_utf8(version);
  CoTaskMemFree(version);
  FreeLibrary(cargador);
  return texto;
}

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

#ifdef _WIN32
namespace plataforma {

void preparar_proceso() {
  // Sharp text on scaled monitors; the window sizes itself per monitor.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

Resultado<void> correr_en_hilo(std::size_t pila, void (*trabajo)(void*), void* datos) {
  struct Paquete {
    void (*trabajo)(void*);
    void* datos;
  } paquete{trabajo, datos};
  HANDLE hilo = CreateThread(
      nullptr, pila,
      [](LPVOID p) -> DWORD {
        auto* k = static_cast<Paquete*>(p);
        k->trabajo(k->datos);
        return 0;
      },
      &paquete, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!hilo) return fallo("No se pudo crear el hilo.");
  WaitForSingleObject(hilo, INFINITE);
  CloseHandle(hilo);
  return {};
}

}  // namespace plataforma
#endif

#ifdef _WIN32
namespace plataforma {

std::string nombre_de_programa(std::string_view base) { return std::string(base) + ".exe"; }

namespace {

// The folders of a PATH value as Windows reads them: split at ";", except
// inside double quotes, which are dropped ("C:\Program Files\x;y" is one).
std::vector<std::wstring> carpetas_de_path(std::wstring_view lista) {
  std::vector<std::wstring> carpetas(1);
  bool entre_comillas = false;
  for (wchar_t c : lista) {
    if (c == L'"') entre_comillas = !entre_comillas;
    else if (c == L';' && !entre_comillas) carpetas.emplace_back();
    else carpetas.back().push_back(c);
  }
  return carpetas;
}

}  // namespace

std::optional<fs::path> buscar_en_path(std::string_view nombre) {
  const wchar_t* path = _wgetenv(L"PATH");
  const fs::path archivo = ruta_desde_utf8(nombre);
  for (const fs::path carpeta : carpetas_de_path(path ? path : L"")) {
    if (!carpeta.is_absolute()) continue;  // never the current folder
    std::error_code ec;
    if (fs::is_regular_file(carpeta / archivo, ec)) return carpeta / archivo;
  }
  return std::nullopt;
}

}  // namespace plataforma
#endif
