// The page's messages: host-command calls by name with exactly one reply,
// window operations, and events to the page.
#include <atomic>
#include <memory>

#include "aplicacion_webview2.hpp"

namespace ventana::detalle {
namespace {

// Page messages are capped: the largest legitimate one (a portfolio import
// body) is far below this.
constexpr std::size_t MENSAJE_MAXIMO = 32u << 20;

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
  const std::string op = mensaje.value("op", "");
  if (op == "ventana") {
    auto accion = mensaje.find("accion");
    respuesta->enviar(accion != mensaje.end() && accion->is_string()
                          ? operar_ventana(app, accion->get<std::string>())
                          : fallo("operación de ventana no permitida"));
    return;
  }
  if (op != "invocar" || !mensaje.contains("nombre") || !mensaje["nombre"].is_string()) {
    respuesta->enviar(fallo("mensaje no reconocido"));
    return;
  }
  std::string nombre = mensaje["nombre"].get<std::string>();
  Llamada llamada{nombre, mensaje.value("args", json::object()),
                  [respuesta](Resultado<registro> r) { respuesta->enviar(r); }};
  if (!app.ganchos.manejar || !app.ganchos.manejar(app, std::move(llamada)))
    respuesta->enviar(fallo(app.ganchos.rechazo ? app.ganchos.rechazo(nombre) : "comando desconocido"));
}

}  // namespace

// Runs on the window thread, for each message of the page.
void recibir_de_la_pagina(AplicacionWebView2& app, std::wstring_view origen, std::wstring_view texto) {
  // Calls are taken only from our own page; a message without a number
  // cannot be answered and is dropped.
  std::optional<json> mensaje;
  if (texto.size() <= MENSAJE_MAXIMO) mensaje = leer_json(angosto(texto));
  if (!mensaje || !mensaje->is_object() || !mensaje->contains("id")) return;
  auto respuesta = std::make_shared<Respuesta>(&app, (*mensaje)["id"]);
  if (!es_del_origen(origen)) {
    respuesta->enviar(fallo("origen no permitido"));
    return;
  }
  atender(app, respuesta, *mensaje);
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
