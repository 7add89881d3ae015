// The options the loader reads when it creates the environment: only the
// language of the engine's own parts is ours.
#include <windows.h>

#include <cstring>
#include <string>

#include "aplicacion_webview2.hpp"
#include "com.hpp"

namespace ventana::detalle {
namespace {

using namespace webview2;

// The runtime the declared interfaces need at least: all of them come from
// the first SDKs (this is the product version of SDK 1.0.664.37).
constexpr wchar_t VERSION_MINIMA[] = L"87.0.664.37";

// A copy the caller frees with CoTaskMemFree, as COM hands strings out.
HRESULT copiar(const std::wstring& texto, LPWSTR* destino) {
  if (!destino) return E_POINTER;
  std::size_t bytes = (texto.size() + 1) * sizeof(wchar_t);
  *destino = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*destino) return E_OUTOFMEMORY;
  std::memcpy(*destino, texto.c_str(), bytes);
  return S_OK;
}

class OpcionesDeEntorno final : public ObjetoCom<OpcionesDeEntorno, ICoreWebView2EnvironmentOptions> {
 public:
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* valor) override {
    if (!valor) return E_POINTER;
    *valor = nullptr;
    return S_OK;
  }
  // Menus, dialogs, date fields and navigator.languages in Spanish,
  // whatever the machine's language.
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* valor) override { return copiar(ancho(IDIOMA), valor); }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* valor) override {
    return copiar(VERSION_MINIMA, valor);
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* permitir) override {
    if (!permitir) return E_POINTER;
    *permitir = FALSE;
    return S_OK;
  }
  // Fixed: nobody changes them.
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }
};

}  // namespace

ICoreWebView2EnvironmentOptions* crear_opciones_de_entorno() { return new OpcionesDeEntorno; }

}  // namespace ventana::detalle
