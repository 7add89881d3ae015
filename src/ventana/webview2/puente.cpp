// The page's messages: host-command calls by name with exactly one reply,
// window operations, and events to the page.
#include <atomic>
#include <memory>
#include <thread>

#include "aplicacion_webview2.hpp"
#include "mensaje.hpp"

namespace ventana::detalle {
namespace {

// One pending reply; the first answer wins.
struct Respuesta {
  AplicacionWebView2* app;
  json id;
  std::atomic<bool> hecha{false};

  void enviar(const Resultado<registro>& resultado) {
    if (hecha.exchange(true)) return;
    registro sobre;
    sobre["tipo"] = "respuesta";
    sobre["id"] = id;
    sobre["ok"] = resultado.has_value();
    if (resultado) sobre["valor"] = *resultado;
    else sobre["error"] = resultado.error();
    app->enviar_a_la_pagina(volcar(sobre));
  }
};

void atender(AplicacionWebView2& app, const std::shared_ptr<Respuesta>& respuesta, const json& mensaje) {
  atender_mensaje(
      mensaje, app, app.ganchos, [&app](const std::string& accion) { return operar_ventana(app, accion); },
      [respuesta](Resultado<registro> r) { respuesta->enviar(r); });
}

// A page message as read, on whichever thread read it. The number its
// answer goes back under is taken even from a refused message.
struct Leido {
  std::wstring origen;
  Resultado<json> mensaje;
  std::optional<json> id;
};

Leido leer_de_la_pagina(std::wstring origen, std::wstring_view texto) {
  if (texto.size() > MENSAJE_MAXIMO) return {std::move(origen), fallo("mensaje ilegible o demasiado grande"), {}};
  const std::string t = angosto(texto);
  Leido l{std::move(origen), leer_mensaje(t), {}};
  if (l.mensaje) {
    if (l.mensaje->contains("id")) l.id = (*l.mensaje)["id"];
  } else if (auto sobre = leer_json(t); sobre && sobre->is_object() && sobre->contains("id")) {
    l.id = (*sobre)["id"];
  }
  return l;
}

void atender_leido(AplicacionWebView2& app, const Leido& l) {
  // Calls are taken only from our own page; a message without a number
  // cannot be answered and is dropped.
  if (!l.id) return;
  auto respuesta = std::make_shared<Respuesta>(&app, *l.id);
  if (!es_del_origen(l.origen)) {
    respuesta->enviar(fallo("origen no permitido"));
    return;
  }
  if (!l.mensaje) {
    respuesta->enviar(fallo(l.mensaje.error()));
    return;
  }
  atender(app, respuesta, *l.mensaje);
}

}  // namespace

// Runs on the window thread, for each message of the page.
void recibir_de_la_pagina(AplicacionWebView2& app, std::wstring origen, std::wstring texto) {
  if (texto.size() <= MENSAJE_GRANDE) {
    atender_leido(app, leer_de_la_pagina(std::move(origen), texto));
    return;
  }
  std::thread([&app, origen = std::move(origen), texto = std::move(texto)]() mutable {
    auto* leido = new Leido(leer_de_la_pagina(std::move(origen), texto));
    if (!PostMessageW(app.ventana, MENSAJE_LEIDO, 0, reinterpret_cast<LPARAM>(leido))) delete leido;
  }).detach();
}

void atender_mensaje_leido(AplicacionWebView2& app, LPARAM datos) {
  std::unique_ptr<Leido> leido(reinterpret_cast<Leido*>(datos));
  atender_leido(app, *leido);
}

void AplicacionWebView2::enviar_a_la_pagina(std::string texto) {
  // WebView2 is touched only on the window thread.
  auto* carga = new std::wstring(ancho(texto));
  if (!PostMessageW(ventana, MENSAJE_A_LA_PAGINA, 0, reinterpret_cast<LPARAM>(carga))) delete carga;
}

void AplicacionWebView2::emitir(std::string_view evento, const registro& datos) {
  registro sobre;
  sobre["tipo"] = "evento";
  sobre["nombre"] = evento;
  sobre["datos"] = volcar(datos);
  enviar_a_la_pagina(volcar(sobre));
}

}  // namespace ventana::detalle
