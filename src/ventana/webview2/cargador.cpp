// Microsoft's WebView2 loader, loaded when the window is built: without it
// the program still starts and tells what is missing.
#include <windows.h>

#include <functional>

#include "aplicacion_webview2.hpp"

namespace ventana::detalle {
namespace {

using namespace webview2;

// A completion handler that keeps the answer for the waiting loop.
template <typename Interfaz, typename Objeto>
class Espera final : public Interfaz {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objeto) override {
    if (iid == IID_IUnknown) {
      *objeto = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    *objeto = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++referencias_; }
  ULONG STDMETHODCALLTYPE Release() override { return --referencias_; }  // lives on the caller's stack
  HRESULT STDMETHODCALLTYPE Invoke(HRESULT codigo, Objeto* objeto) override {
    resultado = codigo;
    if (SUCCEEDED(codigo) && objeto) {
      objeto->AddRef();
      creado = objeto;
    }
    listo = true;
    return S_OK;
  }

  // Lets the thread's messages flow (the runtime answers through them)
  // until the answer came.
  void esperar() {
    MSG m;
    while (!listo && GetMessageW(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }

  bool listo = false;
  HRESULT resultado = E_FAIL;
  Objeto* creado = nullptr;

 private:
  ULONG referencias_ = 1;
};

std::filesystem::path carpeta_del_programa() {
  wchar_t ruta[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, ruta, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return {};
  return std::filesystem::path(std::wstring(ruta, n)).parent_path();
}

}  // namespace

Resultado<ICoreWebView2Environment*> crear_entorno(const std::filesystem::path& datos) {
  // By its full path: a bare name would be looked up in the current
  // folder too.
  std::filesystem::path dll = carpeta_del_programa() / L"WebView2Loader.dll";
  HMODULE cargador = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!cargador)
    return fallo("No se pudo cargar el cargador de WebView2 (" + angosto(dll.wstring()) + "): " +
                 texto_de_hresult(HRESULT_FROM_WIN32(GetLastError())));
  auto crear = reinterpret_cast<CrearEntorno>(
      reinterpret_cast<void*>(GetProcAddress(cargador, "CreateCoreWebView2EnvironmentWithOptions")));
  if (!crear) return fallo("El cargador de WebView2 no ofrece CreateCoreWebView2EnvironmentWithOptions.");

  Espera<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, ICoreWebView2Environment> espera;
  // Ours until the environment answers: the loader may read it until then.
  ICoreWebView2EnvironmentOptions* opciones = crear_opciones_de_entorno();
  HRESULT r = crear(nullptr, datos.empty() ? nullptr : datos.c_str(), opciones, &espera);
  if (SUCCEEDED(r)) espera.esperar();
  opciones->Release();
  if (FAILED(r)) return fallo("No se pudo iniciar el WebView2 Runtime: " + texto_de_hresult(r));
  if (!espera.listo) return fallo("El WebView2 Runtime no respondió.");
  if (FAILED(espera.resultado) || !espera.creado)
    return fallo("No se pudo iniciar el WebView2 Runtime: " + texto_de_hresult(espera.resultado));
  return espera.creado;
}

Resultado<ICoreWebView2Controller*> crear_controlador(ICoreWebView2Environment* entorno, HWND ventana) {
  Espera<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, ICoreWebView2Controller> espera;
  HRESULT r = entorno->CreateCoreWebView2Controller(ventana, &espera);
  if (FAILED(r)) return fallo("No se pudo crear la vista de WebView2: " + texto_de_hresult(r));
  espera.esperar();
  if (!espera.listo || FAILED(espera.resultado) || !espera.creado)
    return fallo("No se pudo crear la vista de WebView2: " + texto_de_hresult(espera.resultado));
  return espera.creado;
}

std::wstring ancho(std::string_view t) {
  if (t.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, t.data(), static_cast<int>(t.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, t.data(), static_cast<int>(t.size()), w.data(), n);
  return w;
}

std::string angosto(std::wstring_view w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string t(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), t.data(), n, nullptr, nullptr);
  return t;
}

std::string texto_de_hresult(HRESULT r) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "0x%08lX", static_cast<unsigned long>(r));
  wchar_t* texto = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, static_cast<DWORD>(r), 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring w = n && texto ? std::wstring(texto, n) : std::wstring();
  if (texto) LocalFree(texto);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
  return std::string("HRESULT ") + numero + (w.empty() ? "" : ": " + angosto(w));
}

bool es_del_origen(std::wstring_view uri) {
  std::wstring origen = ancho(ORIGEN);
  return uri.starts_with(origen) && uri.size() > origen.size() && uri[origen.size()] == L'/';
}

}  // namespace ventana::detalle
