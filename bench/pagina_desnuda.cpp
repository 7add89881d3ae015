// The start-up floor: a bare WebKitGTK window of the program's size that
// paints one small sign-in page served from a custom scheme, with the same
// painted hook as the program. Ends on SIGTERM.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

#include "aviso_de_pintado.hpp"

namespace {

constexpr const char* PAGINA = R"HTML(<!doctype html>
<html lang="es"><head><meta charset="UTF-8"><title>Desnuda</title>
<style>body{font-family:sans-serif;display:grid;place-items:center;height:100vh;margin:0}
form{display:grid;gap:8px;width:320px}</style></head>
<body><div><form><h1>Entrá</h1><input type="email" placeholder="Correo"><input type="password"
placeholder="Contraseña"><button type="button">Entrar</button></form></div></body></html>)HTML";

void servir(WebKitURISchemeRequest* pedido, gpointer) {
  GInputStream* flujo = g_memory_input_stream_new_from_data(PAGINA, -1, nullptr);
  webkit_uri_scheme_request_finish(pedido, flujo, -1, "text/html");
  g_object_unref(flujo);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  static std::string aviso = std::getenv("MORVASTA_AVISO_DE_PINTADO") ? std::getenv("MORVASTA_AVISO_DE_PINTADO") : "";
  WebKitWebContext* contexto = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(contexto, "desnuda", servir, nullptr, nullptr);
  WebKitUserContentManager* contenido = webkit_user_content_manager_new();
  if (!aviso.empty()) ventana::detalle::conectar_aviso_de_pintado(contenido, &aviso);
  auto* vista = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager", contenido, nullptr));
  GtkWidget* ventana = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(ventana), 1100, 720);
  gtk_container_add(GTK_CONTAINER(ventana), GTK_WIDGET(vista));
  g_signal_connect(ventana, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(ventana);
  webkit_web_view_load_uri(vista, "desnuda://pagina/index.html");
  gtk_main();
  return 0;
}
