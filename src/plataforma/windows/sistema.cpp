// The system's and the web-view engine's own descriptions (Windows);
// compiled only in Windows builds.
#ifdef _WIN32
#include <windows.h>

#include "plataforma.hpp"
#include "utf8.hpp"
#include "windows_interno.hpp"

namespace fs = std::filesystem;

namespace plataforma {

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

}  // namespace plataforma
#endif
