#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "aplicacion_gtk.hpp"
#include "mensaje.hpp"

namespace ventana::detalle {
namespace {

// The engine hands each call over in a script context of its own and lets
// go of it once handed. A reply is made in a context the engine holds at
// that moment: an answer given at once uses the call's own; a later one asks
// the page for a value and answers in that value's. A call only watches its
// context: held until a late answer, it was destroyed with the answer beside
// the engine's newer ones and took the window down.
class ContextoObservado {
 public:
  explicit ContextoObservado(JSCContext* c) { g_weak_ref_init(&ref_, c); }
  ~ContextoObservado() { g_weak_ref_clear(&ref_); }
  ContextoObservado(const ContextoObservado&) = delete;
  ContextoObservado& operator=(const ContextoObservado&) = delete;
  JSCContext* tomar() { return static_cast<JSCContext*>(g_weak_ref_get(&ref_)); }

 private:
  GWeakRef ref_;
};

// One pending reply. Replies and JS values may only be touched on the main
// thread, so `enviar` carries the envelope there; the first answer wins and
// takes the references along, so an answered call needs no second trip to
// the main loop to drop them.
struct Respuesta {
  WebKitScriptMessageReply* reply;
  WebKitWebView* vista;
  std::unique_ptr<ContextoObservado> contexto;
  std::atomic<bool> hecha{false};

  Respuesta(WebKitScriptMessageReply* r, WebKitWebView* v, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)),
        vista(WEBKIT_WEB_VIEW(g_object_ref(v))),
        contexto(std::make_unique<ContextoObservado>(c)) {}

  void enviar(const Resultado<registro>& resultado) {
    if (hecha.exchange(true)) return;
    auto* envio = new Envio{std::exchange(reply, nullptr), std::exchange(vista, nullptr), std::move(contexto),
                            sobre_de_respuesta(resultado)};
    g_main_context_invoke(nullptr, devolver, envio);
  }

  // Only a call never answered still holds its references here. The last
  // owner may be a worker thread; they are dropped on the main thread, where
  // WebKit expects them.
  ~Respuesta() {
    if (!reply) return;
    g_main_context_invoke(nullptr, devolver, new Envio{reply, vista, std::move(contexto), {}});
  }

 private:
  struct Envio {
    WebKitScriptMessageReply* reply;
    WebKitWebView* vista;
    std::unique_ptr<ContextoObservado> contexto;
    std::optional<std::string> texto;  // none: only release

    ~Envio() {
      webkit_script_message_reply_unref(reply);
      g_object_unref(vista);
    }
    void responder_en(JSCContext* c) {
      JSCValue* valor = jsc_value_new_string(c, texto->c_str());
      webkit_script_message_reply_return_value(reply, valor);
      g_object_unref(valor);
    }
  };

  static gboolean devolver(gpointer p) {
    std::unique_ptr<Envio> e(static_cast<Envio*>(p));
    if (!e->texto) return G_SOURCE_REMOVE;
    if (JSCContext* c = e->contexto->tomar()) {
      e->responder_en(c);
      g_object_unref(c);
      return G_SOURCE_REMOVE;
    }
    WebKitWebView* vista = e->vista;
    webkit_web_view_call_async_javascript_function(vista, "return null", -1, nullptr, nullptr, nullptr, nullptr,
                                                   con_contexto_actual, e.release());
    return G_SOURCE_REMOVE;
  }

  // A page that is gone leaves the reply unsent; WebKit then answers the
  // call itself, to nobody.
  static void con_contexto_actual(GObject* vista, GAsyncResult* resultado, gpointer p) {
    std::unique_ptr<Envio> e(static_cast<Envio*>(p));
    JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(vista), resultado, nullptr);
    if (!valor) return;
    e->responder_en(jsc_value_get_context(valor));
    g_object_unref(valor);
  }
};

Resultado<registro> operar_ventana(AplicacionGtk& app, const std::string& accion) {
  GtkWindow* w = GTK_WINDOW(app.ventana);
  if (accion == "minimizar") {
    gtk_window_iconify(w);
  } else if (accion == "alternarMaximizado") {
    if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
    else gtk_window_maximize(w);
  } else if (accion == "cerrar") {
    gtk_window_close(w);
  } else if (accion == "arrastrar") {
    const UltimaPulsacion& p = app.pulsacion;
    if (p.boton != 0) gtk_window_begin_move_drag(w, static_cast<gint>(p.boton), p.x, p.y, p.tiempo);
  } else {
    return fallo("operación de ventana no permitida: " + utf8_con_reemplazo(accion.substr(0, 64)));
  }
  return registro(nullptr);
}

void atender(AplicacionGtk& app, const std::shared_ptr<Respuesta>& respuesta, const json& mensaje) {
  atender_mensaje(
      mensaje, app, app.ganchos, [&app](const std::string& accion) { return operar_ventana(app, accion); },
      [respuesta](Resultado<registro> r) { respuesta->enviar(r); });
}

void atender_leido(AplicacionGtk& app, const std::shared_ptr<Respuesta>& respuesta, const Resultado<json>& mensaje) {
  if (!mensaje) respuesta->enviar(fallo(mensaje.error()));
  else atender(app, respuesta, *mensaje);
}

// Reads on another thread, then hands the message to the main loop.
void leer_aparte(AplicacionGtk& app, std::shared_ptr<Respuesta> respuesta, gchar* texto) {
  std::thread([&app, respuesta = std::move(respuesta), texto] {
    struct Leido {
      AplicacionGtk* app;
      std::shared_ptr<Respuesta> respuesta;
      Resultado<json> mensaje;
    };
    auto* leido = new Leido{&app, respuesta, leer_mensaje(texto)};
    g_free(texto);
    g_main_context_invoke(
        nullptr,
        [](gpointer p) -> gboolean {
          std::unique_ptr<Leido> l(static_cast<Leido*>(p));
          atender_leido(*l->app, l->respuesta, l->mensaje);
          return G_SOURCE_REMOVE;
        },
        leido);
  }).detach();
}

gboolean al_recibir(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* reply, gpointer datos) {
  auto* app = static_cast<AplicacionGtk*>(datos);
  auto respuesta = std::make_shared<Respuesta>(reply, app->vista, jsc_value_get_context(valor));
  // Calls are taken only while the view shows our own page.
  if (!es_del_origen(webkit_web_view_get_uri(app->vista))) {
    respuesta->enviar(fallo("origen no permitido"));
    return TRUE;
  }
  if (!jsc_value_is_string(valor)) {
    respuesta->enviar(fallo("mensaje no reconocido"));
    return TRUE;
  }
  gchar* texto = jsc_value_to_string(valor);
  if (std::strlen(texto) > MENSAJE_GRANDE) {
    leer_aparte(*app, std::move(respuesta), texto);
    return TRUE;
  }
  auto mensaje = leer_mensaje(texto);
  g_free(texto);
  atender_leido(*app, respuesta, mensaje);
  return TRUE;
}

}  // namespace

void conectar_puente(AplicacionGtk& app, WebKitUserContentManager* contenido) {
  webkit_user_content_manager_register_script_message_handler_with_reply(contenido, "morvasta", nullptr);
  g_signal_connect(contenido, "script-message-with-reply-received::morvasta", G_CALLBACK(al_recibir), &app);
}

void AplicacionGtk::emitir(std::string_view evento, const registro& datos) {
  struct Evento {
    AplicacionGtk* app;
    std::string nombre;
    std::string texto;
  };
  auto* e = new Evento{this, std::string(evento), volcar(datos)};
  g_main_context_invoke(
      nullptr,
      [](gpointer p) -> gboolean {
        std::unique_ptr<Evento> e(static_cast<Evento*>(p));
        // The payload travels as a string argument and is parsed by the
        // page: phone-supplied text never becomes script source.
        GVariantDict argumentos;
        g_variant_dict_init(&argumentos, nullptr);
        g_variant_dict_insert(&argumentos, "n", "s", e->nombre.c_str());
        g_variant_dict_insert(&argumentos, "d", "s", e->texto.c_str());
        webkit_web_view_call_async_javascript_function(e->app->vista, "window.__MORVASTA_INTERNOS__.__emitir(n, d)", -1,
                                                       g_variant_dict_end(&argumentos), nullptr, nullptr, nullptr,
                                                       nullptr, nullptr);
        return G_SOURCE_REMOVE;
      },
      e);
}

}  // namespace ventana::detalle
