// Starting programs, the shell's open operation and PATH (Windows);
// compiled only in Windows builds.
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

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

}  // namespace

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
