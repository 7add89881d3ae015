/*
 * Answers each request of the morvasta scheme from the asset table. servir_activo refuses methods
 * other than GET and HEAD, and paths outside the page's origin or not in the table. It takes the
 * content from the assets decoded ahead of start-up, else from the table. responder then wraps the
 * body in a stream, with its status, type and the context's security policy.
 */
#include <cstring>

#include "aplicacion_gtk.hpp"

namespace ventana::detalle {
namespace {

void responder(WebKitURISchemeRequest* pedido, int estado, const char* razon, std::string cuerpo, std::string_view tipo,
               const std::string& politica) {
  // The body is moved to the heap so its bytes stay valid for as long as GBytes holds them; the
  // lambda deletes the string when the last reference to the bytes is dropped.
  auto* copia = new std::string(std::move(cuerpo));
  GBytes* bytes = g_bytes_new_with_free_func(
      copia->data(), copia->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, copia);
  GInputStream* flujo = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* respuesta =
      webkit_uri_scheme_response_new(flujo, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(respuesta, estado, razon);
  webkit_uri_scheme_response_set_content_type(respuesta, std::string(tipo).c_str());
  // The header set replaces what set_content_type stored, so the type goes
  // in here too; without it nosniff would block the style sheet.
  SoupMessageHeaders* cabeceras = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(cabeceras, "Content-Type", std::string(tipo).c_str());
  soup_message_headers_append(cabeceras, "Content-Security-Policy", politica.c_str());
  soup_message_headers_append(cabeceras, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(respuesta, cabeceras);
  webkit_uri_scheme_request_finish_with_response(pedido, respuesta);
  g_object_unref(respuesta);
  g_object_unref(flujo);
  g_bytes_unref(bytes);
}

}  // namespace

void servir_activo(WebKitURISchemeRequest* pedido, gpointer datos) {
  auto* app = static_cast<AplicacionGtk*>(datos);
  const std::string& politica = app->contexto.politica_de_seguridad;
  const char* metodo = webkit_uri_scheme_request_get_http_method(pedido);
  // A null method is let through like a GET.
  if (metodo && std::strcmp(metodo, "GET") != 0 && std::strcmp(metodo, "HEAD") != 0) {
    responder(pedido, 405, "Method Not Allowed", "", "text/plain", politica);
    return;
  }
  const char* uri = webkit_uri_scheme_request_get_uri(pedido);
  const char* ruta = webkit_uri_scheme_request_get_path(pedido);
  // A URI of another origin, or a null path, skips the table lookup and ends as 404.
  const Activo* activo = es_del_origen(uri) && ruta ? app->contexto.activos.buscar(ruta) : nullptr;
  if (!activo) {
    responder(pedido, 404, "Not Found", "", "text/plain", politica);
    return;
  }
  auto primero = app->primeros.tomar(ruta);
  // An asset decoded in advance is used when primeros has it for this path; otherwise the table
  // produces it, and an empty result gives 500.
  auto contenido = primero ? std::move(*primero) : app->contexto.activos.contenido(*activo);
  if (!contenido) {
    responder(pedido, 500, "Internal Server Error", "", "text/plain", politica);
    return;
  }
  responder(pedido, 200, "OK", std::move(*contenido), activo->tipo, politica);
}

}  // namespace ventana::detalle
