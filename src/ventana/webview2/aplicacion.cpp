/*
 * Builds the WebView2 window and runs it. `construir` starts COM in a single-threaded apartment,
 * then creates the hidden frame, the environment, the controller and the view, in that order.
 * `conectar_vista` then sets the view's settings, registers its event handlers and adds the bridge
 * script. `correr` shows the window, navigates to the page under ORIGEN and pumps messages until
 * the loop ends. The handlers hold a raw pointer to the AplicacionWebView2, and resource requests
 * under ORIGEN are answered from the application's asset store.
 */
#include <windows.h>
#include <shlwapi.h>

#include <functional>

#include "aplicacion_webview2.hpp"
#include "com.hpp"
#include "puente_js.hpp"

namespace ventana::detalle {
namespace {

using namespace webview2;

// A COM event handler around a function; owned by the view once added.
template <typename Interfaz, typename... Argumentos>
class Manejador final : public ObjetoCom<Manejador<Interfaz, Argumentos...>, Interfaz> {
 public:
  // The function's work is all the handler does; Invoke reports S_OK to the view whatever the
  // function did.
  explicit Manejador(std::function<void(Argumentos...)> fn) : fn_(std::move(fn)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Argumentos... argumentos) override {
    fn_(argumentos...);
    return S_OK;
  }

 private:
  std::function<void(Argumentos...)> fn_;
};

template <typename Args>
using ManejadorDe = Manejador<ManejadorDeEvento<Args>, ICoreWebView2*, Args*>;

// Registers `fn` with `agregar`; the view keeps its own reference.
template <typename Args, typename Agregar>
HRESULT suscribir(Agregar agregar, std::function<void(ICoreWebView2*, Args*)> fn) {
  // The handler starts at the one reference `new` gave it, and `agregar` has the view take its
  // own. This Referencia releases ours on return, so from then on only the view keeps the handler
  // alive.
  Referencia manejador(new ManejadorDe<Args>(std::move(fn)));
  // The token is dropped, so nothing here can remove the handler later.
  EventRegistrationToken marca{};
  return agregar(manejador.get(), &marca);
}

// Takes over a string the runtime allocated: it copies the string and then frees it with
// CoTaskMemFree. A null pointer gives an empty result, and freeing null is a no-op.
std::wstring tomar_texto(LPWSTR texto) {
  std::wstring copia = texto ? texto : L"";
  CoTaskMemFree(texto);
  return copia;
}

// Only the page's own origin may be shown, and inside a frame the page's
// inert documents; WebView2 asks for the window and for frames apart.
void decidir(ICoreWebView2NavigationStartingEventArgs* args, Marco marco) {
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  // Cancel is set only when the policy refuses; every other navigation goes ahead untouched.
  if (!navegacion_permitida(std::wstring_view(tomar_texto(uri)), marco)) args->put_Cancel(TRUE);
}

void servir_activo(AplicacionWebView2& app, ICoreWebView2WebResourceRequestedEventArgs* args) {
  ICoreWebView2WebResourceRequest* pedido = nullptr;
  // Without a request no response is put, and the handler simply returns.
  if (FAILED(args->get_Request(&pedido)) || !pedido) return;
  LPWSTR uri_crudo = nullptr, metodo_crudo = nullptr;
  pedido->get_Uri(&uri_crudo);
  pedido->get_Method(&metodo_crudo);
  // The request is released as soon as its URI and method have been copied out; only those two
  // strings are used after this.
  pedido->Release();
  std::wstring uri = tomar_texto(uri_crudo), metodo = tomar_texto(metodo_crudo);

  int estado = 200;
  const wchar_t* razon = L"OK";
  std::string cuerpo;
  std::string_view tipo = "text/plain";
  // Any method but GET or HEAD gets 405 with an empty body; HEAD is given the same body as GET.
  if (metodo != L"GET" && metodo != L"HEAD") {
    estado = 405, razon = L"Method Not Allowed";
  } else {
    // Example: for ORIGEN + L"/css/a.css?v=2#top" the origin's length is cut off, leaving
    // "/css/a.css?v=2#top". The next line trims that to "/css/a.css". An address outside the
    // origin gives an empty path and so a 404.
    std::wstring ruta = es_del_origen(uri) ? uri.substr(ancho(ORIGEN).size()) : L"";
    ruta = ruta.substr(0, ruta.find_first_of(L"?#"));
    const Activo* activo = ruta.empty() ? nullptr : app.contexto.activos.buscar(angosto(ruta));
    // The failure built here is never read, because a missing asset is caught as 404 first. Only a
    // found asset whose content cannot be read reaches 500.
    auto contenido = activo ? app.contexto.activos.contenido(*activo) : fallo("sin activo");
    if (!activo) {
      estado = 404, razon = L"Not Found";
    } else if (!contenido) {
      estado = 500, razon = L"Internal Server Error";
    } else {
      cuerpo = std::move(*contenido);
      tipo = activo->tipo;
    }
  }
  // Every answer, the errors included, carries the content type, the page's security policy and
  // nosniff.
  std::wstring cabeceras = L"Content-Type: " + ancho(tipo) + L"\r\nContent-Security-Policy: " +
                           ancho(app.contexto.politica_de_seguridad) + L"\r\nX-Content-Type-Options: nosniff";
  // The memory stream is made from the body bytes, and an empty body gives an empty stream.
  IStream* flujo = SHCreateMemStream(reinterpret_cast<const BYTE*>(cuerpo.data()), static_cast<UINT>(cuerpo.size()));
  ICoreWebView2WebResourceResponse* respuesta = nullptr;
  // If no response can be made, nothing is put on the request.
  if (SUCCEEDED(app.entorno_web->CreateWebResourceResponse(flujo, estado, razon, cabeceras.c_str(), &respuesta)) &&
      respuesta) {
    args->put_Response(respuesta);
    respuesta->Release();
  }
  // Our reference to the stream goes once the response has been created from it.
  if (flujo) flujo->Release();
}

}  // namespace

// Converts the address to UTF-8 and hands it to the overload that takes UTF-8.
bool navegacion_permitida(std::wstring_view uri, Marco marco) { return navegacion_permitida(angosto(uri), marco); }

Resultado<void> conectar_vista(AplicacionWebView2& app) {
  ICoreWebView2* v = app.vista;
  ICoreWebView2Settings* ajustes = nullptr;
  // If the settings cannot be read, the view keeps its defaults and setup goes on.
  if (SUCCEEDED(v->get_Settings(&ajustes)) && ajustes) {
    ajustes->put_IsScriptEnabled(TRUE);
    ajustes->put_IsWebMessageEnabled(TRUE);
    ajustes->put_IsStatusBarEnabled(FALSE);
    ajustes->put_AreDevToolsEnabled(app.contexto.herramientas_desarrollo ? TRUE : FALSE);
    // With host objects off, the page reaches native code only through web messages.
    ajustes->put_AreHostObjectsAllowed(FALSE);
    ajustes->Release();
  }
  AplicacionWebView2* a = &app;
  HRESULT r = S_OK;
  // Keeps the first failure: each registration is still attempted, but later codes never overwrite
  // an error. Example: S_OK, then E_FAIL, then S_OK leaves r at E_FAIL.
  auto sumar = [&](HRESULT h) {
    if (SUCCEEDED(r)) r = h;
  };
  sumar(suscribir<ICoreWebView2NavigationStartingEventArgs>(
      [v](auto* m, auto* t) { return v->add_NavigationStarting(m, t); },
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) { decidir(args, Marco::ventana); }));
  sumar(suscribir<ICoreWebView2NavigationStartingEventArgs>(
      [v](auto* m, auto* t) { return v->add_FrameNavigationStarting(m, t); },
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) { decidir(args, Marco::interior); }));
  // No new windows, ever.
  sumar(suscribir<ICoreWebView2NewWindowRequestedEventArgs>(
      [v](auto* m, auto* t) { return v->add_NewWindowRequested(m, t); },
      [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) { args->put_Handled(TRUE); }));
  sumar(suscribir<ICoreWebView2WebMessageReceivedEventArgs>(
      [v](auto* m, auto* t) { return v->add_WebMessageReceived(m, t); },
      [a](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
        LPWSTR origen = nullptr, texto = nullptr;
        args->get_Source(&origen);
        // A message that is not a string leaves texto null, and it arrives as an empty text.
        if (FAILED(args->TryGetWebMessageAsString(&texto))) texto = nullptr;
        recibir_de_la_pagina(*a, tomar_texto(origen), tomar_texto(texto));
      }));
  sumar(suscribir<ICoreWebView2WebResourceRequestedEventArgs>(
      [v](auto* m, auto* t) { return v->add_WebResourceRequested(m, t); },
      [a](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) { servir_activo(*a, args); }));
  // The window is named by its page, as the page's document title says;
  // the page has no call of its own to set it.
  sumar(suscribir<IUnknown>([v](auto* m, auto* t) { return v->add_DocumentTitleChanged(m, t); },
                            [a](ICoreWebView2* vista, IUnknown*) {
                              LPWSTR titulo = nullptr;
                              if (FAILED(vista->get_DocumentTitle(&titulo))) return;
                              std::wstring texto = tomar_texto(titulo);
                              // An empty title leaves the window's caption as it was.
                              if (!texto.empty()) SetWindowTextW(a->ventana, texto.c_str());
                            }));
  // Without this filter WebResourceRequested does not fire for the origin's addresses, and
  // servir_activo would never answer them.
  sumar(v->AddWebResourceRequestedFilter((ancho(ORIGEN) + L"/*").c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL));
  if (FAILED(r)) return fallo("No se pudo preparar la vista de WebView2: " + texto_de_hresult(r));
  // The page's first document must already find the bridge: the window
  // navigates only once the view has taken the script.
  return agregar_script_al_crear_documento(v, puente_js(CANAL_WEBVIEW2));
}

// The order matters: the window is shown first, then the view is sized to its client area and made
// visible, and only then does it navigate.
int AplicacionWebView2::correr() {
  ShowWindow(ventana, SW_SHOWNORMAL);
  UpdateWindow(ventana);
  ajustar_vista(*this);
  controlador->put_IsVisible(TRUE);
  vista->Navigate(ancho(std::string(ORIGEN) + "/" + contexto.ventana.url).c_str());
  // Posted after Navigate, so the ready hook runs from inside the loop below rather than before
  // it.
  PostMessageW(ventana, MENSAJE_LISTA, 0, 0);
  MSG m;
  // GetMessageW returns 0 on WM_QUIT and -1 on error; both end the loop, and correr returns 0
  // either way.
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}

}  // namespace ventana::detalle

namespace ventana {

using detalle::AplicacionWebView2;

Resultado<std::unique_ptr<Aplicacion>> construir(Contexto contexto, Ganchos ganchos, Opciones opciones) {
  // WebView2 wants a single-threaded apartment on the window thread.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // RPC_E_CHANGED_MODE means COM was already started on this thread in another model; it is
  // accepted and construction goes on.
  if (FAILED(com) && com != RPC_E_CHANGED_MODE)
    return fallo("No se pudo preparar COM para WebView2: " + detalle::texto_de_hresult(com));
  auto app = std::make_unique<AplicacionWebView2>(std::move(contexto), std::move(ganchos), std::move(opciones));
  auto ventana = detalle::crear_marco(*app);
  // No window exists yet, so this failure has nothing to tear down.
  if (!ventana) return fallo(ventana.error());
  app->ventana = *ventana;
  auto fracaso = [&](std::string texto) {
    // The view's handlers hold `app`, freed on return: the controller is
    // closed first, as WM_DESTROY closes it, so that no event it would
    // still fire reaches them.
    if (app->controlador) app->controlador->Close();
    // Gone without ending the thread's message loop: the failure box
    // still has to show on this thread.
    SetWindowLongPtrW(app->ventana, GWLP_USERDATA, 0);
    DestroyWindow(app->ventana);
    return fallo(std::move(texto));
  };
  auto entorno = detalle::crear_entorno(app->opciones.carpeta_datos);
  if (!entorno) return fracaso(entorno.error());
  app->entorno_web = *entorno;
  auto controlador = detalle::crear_controlador(app->entorno_web, app->ventana);
  if (!controlador) return fracaso(controlador.error());
  app->controlador = *controlador;
  // The view reference is stored in app->vista, which correr and the handlers use later.
  if (FAILED(app->controlador->get_CoreWebView2(&app->vista)) || !app->vista)
    return fracaso("No se pudo crear la vista de WebView2.");
  if (auto r = detalle::conectar_vista(*app); !r) return fracaso(r.error());
  // Ownership passes to the caller as the platform-neutral Aplicacion.
  return std::unique_ptr<Aplicacion>(std::move(app));
}

}  // namespace ventana
