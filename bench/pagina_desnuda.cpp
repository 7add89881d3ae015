// The window rows' floors: a bare WebKitGTK window of the program's size
// showing one page served from a custom scheme, with the same painted hook
// as the program, and none of the program's code. Ends on SIGTERM.
// Usage:
//   pagina_desnuda                 a small sign-in page (the start-up floor)
//   pagina_desnuda --foco          the same page with its first field focused,
//                                  so its caret blinks (the sign-in idle floor)
//   pagina_desnuda --pagina FILE   serves FILE instead (the signed-in idle floor)
//   pagina_desnuda --api URL [TOKEN]
//       the proxy's floor: for each count read from a line of stdin, the page
//       sends that many requests in a row through a bare script-message
//       handler, which fetches URL + the page's route with libcurl (a new
//       handle each) and answers the body; prints the page's ms per request.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "aviso_de_pintado.hpp"
#include "pedido_curl.hpp"

namespace {

constexpr const char* PAGINA = R"HTML(<!doctype html>
<html lang="es"><head><meta charset="UTF-8"><title>Desnuda</title>
<style>body{font-family:sans-serif;display:grid;place-items:center;height:100vh;margin:0}
form{display:grid;gap:8px;width:320px}</style></head>
<body><div><form><h1>Entrá</h1><input type="email" placeholder="Correo"><input type="password"
placeholder="Contraseña"><button type="button">Entrar</button></form></div></body></html>)HTML";

// The proxy floor's page loop, alike to the program's measured loop.
constexpr const char* CORRER_JS = R"JS(
  const manejador = window.webkit.messageHandlers.pedir;
  const inicio = performance.now();
  for (let i = 0; i < n; i++) await manejador.postMessage("/api/negocio");
  return (performance.now() - inicio) / n;)JS";

struct Estado {
  std::string pagina = PAGINA;
  std::string url_api;
  std::string token;
  WebKitWebView* vista = nullptr;
};

void servir(WebKitURISchemeRequest* pedido, gpointer datos) {
  const std::string& pagina = static_cast<Estado*>(datos)->pagina;
  GBytes* bytes = g_bytes_new_static(pagina.data(), pagina.size());
  GInputStream* flujo = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(pedido, flujo, static_cast<gint64>(pagina.size()), "text/html");
  g_object_unref(flujo);
  g_bytes_unref(bytes);
}

gboolean al_pedir(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* reply, gpointer datos) {
  auto* estado = static_cast<Estado*>(datos);
  char* ruta = jsc_value_to_string(valor);
  std::string cuerpo;
  bool bien = banco::pedir(estado->url_api + ruta, estado->token, cuerpo);
  g_free(ruta);
  if (!bien) {
    webkit_script_message_reply_return_error_message(reply, "pedido fallido");
    return TRUE;
  }
  JSCValue* respuesta = jsc_value_new_string(jsc_value_get_context(valor), cuerpo.c_str());
  webkit_script_message_reply_return_value(reply, respuesta);
  g_object_unref(respuesta);
  return TRUE;
}

void al_terminar_ronda(GObject* vista, GAsyncResult* resultado, gpointer) {
  GError* error = nullptr;
  JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(vista), resultado, &error);
  if (!valor) {
    std::fprintf(stderr, "pagina_desnuda: %s\n", error->message);
    std::exit(1);
  }
  std::printf("%.3f\n", jsc_value_to_double(valor));
  std::fflush(stdout);
  g_object_unref(valor);
}

gboolean al_leer_orden(GIOChannel* canal, GIOCondition, gpointer datos) {
  auto* estado = static_cast<Estado*>(datos);
  gchar* linea = nullptr;
  if (g_io_channel_read_line(canal, &linea, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  GVariantDict argumentos;
  g_variant_dict_init(&argumentos, nullptr);
  g_variant_dict_insert(&argumentos, "n", "i", std::atoi(linea));
  g_free(linea);
  webkit_web_view_call_async_javascript_function(estado->vista, CORRER_JS, -1, g_variant_dict_end(&argumentos), nullptr,
                                                 nullptr, nullptr, al_terminar_ronda, nullptr);
  return G_SOURCE_CONTINUE;
}

bool leer_opciones(int argc, char** argv, Estado& estado) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--foco") {
      auto donde = estado.pagina.find("<input ");
      estado.pagina.insert(donde + 7, "autofocus ");
    } else if (a == "--pagina" && i + 1 < argc) {
      gchar* texto = nullptr;
      if (!g_file_get_contents(argv[++i], &texto, nullptr, nullptr)) return false;
      estado.pagina = texto;
      g_free(texto);
    } else if (a == "--api" && i + 1 < argc) {
      estado.url_api = argv[++i];
      if (i + 1 < argc) estado.token = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  static Estado estado;
  if (!leer_opciones(argc, argv, estado)) {
    std::fprintf(stderr, "uso: pagina_desnuda [--foco | --pagina ARCHIVO | --api URL [TOKEN]]\n");
    return 2;
  }
  static std::string aviso = std::getenv("MORVASTA_AVISO_DE_PINTADO") ? std::getenv("MORVASTA_AVISO_DE_PINTADO") : "";
  WebKitWebContext* contexto = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(contexto, "desnuda", servir, &estado, nullptr);
  WebKitUserContentManager* contenido = webkit_user_content_manager_new();
  if (!aviso.empty()) ventana::detalle::conectar_aviso_de_pintado(contenido, &aviso);
  if (!estado.url_api.empty()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    webkit_user_content_manager_register_script_message_handler_with_reply(contenido, "pedir", nullptr);
    g_signal_connect(contenido, "script-message-with-reply-received::pedir", G_CALLBACK(al_pedir), &estado);
    g_io_add_watch(g_io_channel_unix_new(0), G_IO_IN, al_leer_orden, &estado);
  }
  estado.vista = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager", contenido, nullptr));
  GtkWidget* ventana = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(ventana), 1100, 720);
  gtk_container_add(GTK_CONTAINER(ventana), GTK_WIDGET(estado.vista));
  g_signal_connect(ventana, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(ventana);
  webkit_web_view_load_uri(estado.vista, "desnuda://pagina/index.html");
  gtk_main();
  return 0;
}
