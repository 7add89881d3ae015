// The window on WebView2 (Windows): a frameless Win32 window holding one
// WebView2 controller. Internal to ventana.
#pragma once
#include <windows.h>

#include <string>

#include "interfaces.hpp"
#include "navegacion.hpp"
#include "texto_windows.hpp"
#include "ventana.hpp"

namespace ventana::detalle {

// Carried to the window thread: a message text for the page, the one
// call of the ready hook, and a large page message read on another thread.
inline constexpr UINT MENSAJE_A_LA_PAGINA = WM_APP + 1;
inline constexpr UINT MENSAJE_LISTA = WM_APP + 2;
inline constexpr UINT MENSAJE_LEIDO = WM_APP + 3;

class AplicacionWebView2 final : public Aplicacion, public Entorno {
 public:
  AplicacionWebView2(Contexto contexto, Ganchos ganchos, Opciones opciones)
      : contexto(std::move(contexto)), ganchos(std::move(ganchos)), opciones(std::move(opciones)) {}

  int correr() override;
  Entorno& entorno() override { return *this; }
  void emitir(std::string_view evento, const registro& datos) override;

  // Hands `texto` to the page from any thread (posted to the window).
  void enviar_a_la_pagina(std::string texto);

  Contexto contexto;
  Ganchos ganchos;
  Opciones opciones;
  HWND ventana = nullptr;
  webview2::ICoreWebView2Environment* entorno_web = nullptr;
  webview2::ICoreWebView2Controller* controlador = nullptr;
  webview2::ICoreWebView2* vista = nullptr;
};

// UTF-8 and UTF-16, through the one conversion of the Windows layer.
inline std::wstring ancho(std::string_view t) { return a_utf16(t); }
inline std::string angosto(std::wstring_view w) { return a_utf8(w); }

// "HRESULT 0x…: system text".
std::string texto_de_hresult(HRESULT r);

// Whether an address belongs to the page's own origin.
bool es_del_origen(std::wstring_view uri);

// The page policy on the UTF-16 addresses WebView2's navigation events give.
bool navegacion_permitida(std::wstring_view uri, Marco marco);

// The environment's options (the engine's language), at one reference,
// the caller's.
webview2::ICoreWebView2EnvironmentOptions* crear_opciones_de_entorno();

// Loads WebView2Loader.dll from beside the program and creates the
// environment, waiting (with the window's messages flowing) until it
// answers. Fails with a text naming WebView2, or, when the loader is
// missing or is not the loader, with one saying the installation is damaged.
Resultado<webview2::ICoreWebView2Environment*> crear_entorno(const std::filesystem::path& datos);
// Creates the controller inside `ventana`, waiting in the same way.
Resultado<webview2::ICoreWebView2Controller*> crear_controlador(webview2::ICoreWebView2Environment* entorno,
                                                                HWND ventana);
// Has `script` run at the start of every document the view loads, waiting
// in the same way until the view has taken it. Fails with a text naming
// WebView2.
Resultado<void> agregar_script_al_crear_documento(webview2::ICoreWebView2* vista, std::string_view script);

// The frameless window (created hidden) and its window operations.
Resultado<HWND> crear_marco(AplicacionWebView2& app);
Resultado<registro> operar_ventana(AplicacionWebView2& app, const std::string& accion);
// Places the web view over the window's client area.
void ajustar_vista(AplicacionWebView2& app);

// One message of the page (a call or a window operation), on the window
// thread; `origen` is the address of the page that sent it. A large one is
// read on another thread and handled when MENSAJE_LEIDO brings it back
// (`atender_mensaje_leido`, with that message's LPARAM).
void recibir_de_la_pagina(AplicacionWebView2& app, std::wstring origen, std::wstring texto);
void atender_mensaje_leido(AplicacionWebView2& app, LPARAM datos);

// The page's message handler (calls, window operations), the navigation
// lock and the asset server, registered on the view.
Resultado<void> conectar_vista(AplicacionWebView2& app);

}  // namespace ventana::detalle
