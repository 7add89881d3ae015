// Microsoft's WebView2 loader, loaded when the window is built: without it
// the program still starts and tells what is missing.
#include <windows.h>

#include <type_traits>
#include <utility>

#include "aplicacion_webview2.hpp"
#include "com.hpp"
#include "plataforma.hpp"

namespace ventana::detalle {
namespace {

using namespace webview2;

// The loader ships beside the program, so without it the installation is
// damaged, whatever the machine has. Neither text names the engine: no
// hint to install it follows them.
constexpr char FALTA_UN_ARCHIVO[] =
    "La instalación de Morvasta está dañada: falta uno de sus archivos. Volvé a instalar Morvasta.";
constexpr char UN_ARCHIVO_NO_SIRVE[] =
    "La instalación de Morvasta está dañada: uno de sus archivos no sirve. Volvé a instalar Morvasta.";

bool falta(DWORD error) {
  return error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A completion handler that keeps the answer (and a reference to the object
// made, when it is one) for the waiting loop. The runtime may keep it, and
// even answer, after the loop gave up waiting: an object made that nobody
// took is let go with the handler.
template <typename Interfaz, typename Objeto>
class Espera final : public ObjetoCom<Espera<Interfaz, Objeto>, Interfaz> {
  static constexpr bool ES_COM = std::is_base_of_v<IUnknown, std::remove_pointer_t<Objeto>>;

 public:
  ~Espera() {
    if constexpr (ES_COM)
      if (creado) creado->Release();
  }

  HRESULT STDMETHODCALLTYPE Invoke(HRESULT codigo, Objeto objeto) override {
    resultado = codigo;
    if constexpr (ES_COM) {
      if (SUCCEEDED(codigo) && objeto && !creado) {
        objeto->AddRef();
        creado = objeto;
      }
    }
    listo = true;
    return S_OK;
  }

  // Lets the thread's messages flow (the runtime answers through them)
  // until the answer came, or the thread is told to quit.
  void esperar() {
    MSG m;
    while (!listo && GetMessageW(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }

  // The object made, with its reference, now the caller's.
  Objeto tomar() { return std::exchange(creado, nullptr); }

  bool listo = false;
  HRESULT resultado = E_FAIL;

 private:
  Objeto creado = nullptr;
};

template <typename Interfaz, typename Objeto>
Referencia<Espera<Interfaz, Objeto>> nueva_espera() {
  return Referencia(new Espera<Interfaz, Objeto>);
}

}  // namespace

Resultado<ICoreWebView2Environment*> crear_entorno(const std::filesystem::path& datos) {
  std::filesystem::path programa = plataforma::ruta_ejecutable();
  if (programa.empty()) return fallo(FALTA_UN_ARCHIVO);
  // By its full path: a bare name would be looked up in the current
  // folder too.
  HMODULE cargador =
      LoadLibraryExW((programa.parent_path() / L"WebView2Loader.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!cargador) return fallo(falta(GetLastError()) ? FALTA_UN_ARCHIVO : UN_ARCHIVO_NO_SIRVE);
  auto crear = reinterpret_cast<CrearEntorno>(
      reinterpret_cast<void*>(GetProcAddress(cargador, "CreateCoreWebView2EnvironmentWithOptions")));
  if (!crear) return fallo(UN_ARCHIVO_NO_SIRVE);

  auto espera = nueva_espera<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, ICoreWebView2Environment*>();
  // Ours until the environment answers: the loader may read it until then.
  Referencia opciones(crear_opciones_de_entorno());
  HRESULT r = crear(nullptr, datos.empty() ? nullptr : datos.c_str(), opciones.get(), espera.get());
  if (FAILED(r)) return fallo("No se pudo iniciar el WebView2 Runtime: " + texto_de_hresult(r));
  espera->esperar();
  if (!espera->listo) return fallo("El WebView2 Runtime no respondió.");
  ICoreWebView2Environment* creado = espera->tomar();
  if (FAILED(espera->resultado) || !creado)
    return fallo("No se pudo iniciar el WebView2 Runtime: " + texto_de_hresult(espera->resultado));
  return creado;
}

Resultado<ICoreWebView2Controller*> crear_controlador(ICoreWebView2Environment* entorno, HWND ventana) {
  auto espera = nueva_espera<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, ICoreWebView2Controller*>();
  HRESULT r = entorno->CreateCoreWebView2Controller(ventana, espera.get());
  if (FAILED(r)) return fallo("No se pudo crear la vista de WebView2: " + texto_de_hresult(r));
  espera->esperar();
  ICoreWebView2Controller* creado = espera->listo ? espera->tomar() : nullptr;
  if (FAILED(espera->resultado) || !creado)
    return fallo("No se pudo crear la vista de WebView2: " + texto_de_hresult(espera->resultado));
  return creado;
}

Resultado<void> agregar_script_al_crear_documento(ICoreWebView2* vista, std::string_view script) {
  auto espera = nueva_espera<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, LPCWSTR>();
  HRESULT r = vista->AddScriptToExecuteOnDocumentCreated(ancho(script).c_str(), espera.get());
  if (SUCCEEDED(r)) {
    espera->esperar();
    r = espera->listo ? espera->resultado : E_ABORT;
  }
  if (FAILED(r)) return fallo("No se pudo preparar la vista de WebView2: " + texto_de_hresult(r));
  return {};
}

std::string texto_de_hresult(HRESULT r) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "0x%08lX", static_cast<unsigned long>(r));
  std::string texto = mensaje_de_windows(static_cast<unsigned long>(r));
  return std::string("HRESULT ") + numero + (texto.empty() ? "" : ": " + texto);
}

bool es_del_origen(std::wstring_view uri) {
  std::wstring origen = ancho(ORIGEN);
  return uri.starts_with(origen) && uri.size() > origen.size() && uri[origen.size()] == L'/';
}

}  // namespace ventana::detalle
