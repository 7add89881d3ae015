/*
 * Reads a test script from a file and injects it into the top frame at document end. It registers
 * the prueba handler, which prints each message the script posts as one line of standard output.
 */
#include "guion_de_prueba.hpp"

#include <cstdio>

namespace ventana::detalle {

bool conectar_guion_de_prueba(WebKitUserContentManager* contenido, const std::string& archivo) {
  gchar* texto = nullptr;
  // When the file cannot be read, nothing is injected or registered.
  if (!g_file_get_contents(archivo.c_str(), &texto, nullptr, nullptr)) return false;
  WebKitUserScript* guion = webkit_user_script_new(texto, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  g_free(texto);
  webkit_user_content_manager_add_script(contenido, guion);
  webkit_user_script_unref(guion);
  webkit_user_content_manager_register_script_message_handler(contenido, "prueba");
  auto al_recibir = +[](WebKitUserContentManager*, WebKitJavascriptResult* resultado, gpointer) {
    char* linea = jsc_value_to_string(webkit_javascript_result_get_js_value(resultado));
    std::printf("%s\n", linea ? linea : "");
    // Flushed at once, so a reader of the pipe gets each line as it is posted.
    std::fflush(stdout);
    g_free(linea);
  };
  g_signal_connect(contenido, "script-message-received::prueba", G_CALLBACK(al_recibir), nullptr);
  return true;
}

}  // namespace ventana::detalle
