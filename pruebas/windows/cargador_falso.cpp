// Stands in for Microsoft's WebView2Loader.dll on a machine without the
// WebView2 runtime: both entry points answer what the real loader answers
// there, "file not found" (HRESULT 0x80070002), at once. Before that it
// reads the environment options as the real loader does (through their
// published interface) and, when CARGADOR_FALSO_INFORME names a file,
// writes there what it read, one "name=value" line each.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// ICoreWebView2EnvironmentOptions as WebView2.h's C binding lays it out.
struct OpcionesVtbl {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(void*, REFIID, void**);
  ULONG(STDMETHODCALLTYPE* AddRef)(void*);
  ULONG(STDMETHODCALLTYPE* Release)(void*);
  HRESULT(STDMETHODCALLTYPE* get_AdditionalBrowserArguments)(void*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* put_AdditionalBrowserArguments)(void*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* get_Language)(void*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* put_Language)(void*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* get_TargetCompatibleBrowserVersion)(void*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* put_TargetCompatibleBrowserVersion)(void*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* get_AllowSingleSignOnUsingOSPrimaryAccount)(void*, BOOL*);
  HRESULT(STDMETHODCALLTYPE* put_AllowSingleSignOnUsingOSPrimaryAccount)(void*, BOOL);
};
struct Opciones {
  const OpcionesVtbl* vtbl;
};

constexpr GUID IID_OPCIONES = {0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};

void escribir_texto(FILE* f, const char* nombre, HRESULT r, LPWSTR texto) {
  std::fprintf(f, "%s=%s", nombre, FAILED(r) ? "(falla)" : texto ? "" : "(nada)");
  if (SUCCEEDED(r) && texto) {
    char utf8[512];
    int n = WideCharToMultiByte(CP_UTF8, 0, texto, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::fputs(n > 0 ? utf8 : "(ilegible)", f);
  }
  std::fputc('\n', f);
  CoTaskMemFree(texto);
}

void informar(IUnknown* recibidas) {
  const char* ruta = std::getenv("CARGADOR_FALSO_INFORME");
  if (!ruta) return;
  FILE* f = std::fopen(ruta, "wb");
  if (!f) return;
  Opciones* o = nullptr;
  if (!recibidas || FAILED(recibidas->QueryInterface(IID_OPCIONES, reinterpret_cast<void**>(&o))) || !o) {
    std::fputs("opciones=(ninguna)\n", f);
    std::fclose(f);
    return;
  }
  LPWSTR texto = nullptr;
  HRESULT r = o->vtbl->get_AdditionalBrowserArguments(o, &texto);
  escribir_texto(f, "argumentos", r, texto);
  texto = nullptr;
  r = o->vtbl->get_Language(o, &texto);
  escribir_texto(f, "idioma", r, texto);
  texto = nullptr;
  r = o->vtbl->get_TargetCompatibleBrowserVersion(o, &texto);
  escribir_texto(f, "version", r, texto);
  BOOL sso = TRUE;
  r = o->vtbl->get_AllowSingleSignOnUsingOSPrimaryAccount(o, &sso);
  std::fprintf(f, "cuenta_del_sistema=%s\n", FAILED(r) ? "(falla)" : sso ? "si" : "no");
  o->vtbl->Release(o);
  std::fclose(f);
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR, IUnknown* opciones, IUnknown*) {
  informar(opciones);
  return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
  *version = nullptr;
  return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}
