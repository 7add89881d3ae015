#include "impresion_de_prueba.hpp"

#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <string>

#include "comun.hpp"

namespace ventana::detalle {
namespace {

// GTK names its file printer in the machine's language.
const char* impresora_de_archivo() { return g_dgettext("gtk30", "Print to File"); }

struct Trabajo {
  std::filesystem::path archivo;
  std::string falla;
};

void al_fallar(WebKitPrintOperation*, GError* error, gpointer datos) {
  static_cast<Trabajo*>(datos)->falla = error ? error->message : "sin motivo";
}

void al_terminar(WebKitPrintOperation*, gpointer datos) {
  const auto* t = static_cast<const Trabajo*>(datos);
  json linea = t->falla.empty() ? json{{"impresa", t->archivo.string()}}
                                : json{{"impresion_fallida", t->archivo.string()}, {"motivo", t->falla}};
  std::printf("%s\n", linea.dump().c_str());
  std::fflush(stdout);
}

// The print settings name the file printer and the file; the engine then
// shows its dialog with them.
gboolean al_imprimir(WebKitWebView*, WebKitPrintOperation* operacion, gpointer datos) {
  const auto* carpeta = static_cast<const std::filesystem::path*>(datos);
  static int cuenta = 0;
  auto* trabajo = new Trabajo{*carpeta / ("impresion-" + std::to_string(++cuenta) + ".pdf"), {}};
  GtkPrintSettings* ajustes = gtk_print_settings_new();
  gtk_print_settings_set_printer(ajustes, impresora_de_archivo());
  gchar* uri = g_filename_to_uri(trabajo->archivo.c_str(), nullptr, nullptr);
  gtk_print_settings_set(ajustes, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(ajustes, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(uri);
  webkit_print_operation_set_print_settings(operacion, ajustes);
  g_object_unref(ajustes);
  g_signal_connect(operacion, "failed", G_CALLBACK(al_fallar), trabajo);
  g_signal_connect_data(
      operacion, "finished", G_CALLBACK(al_terminar), trabajo,
      [](gpointer t, GClosure*) { delete static_cast<Trabajo*>(t); }, G_CONNECT_DEFAULT);
  return FALSE;
}

gboolean aceptar(gpointer dialogo) {
  if (gtk_widget_get_mapped(GTK_WIDGET(dialogo))) gtk_dialog_response(GTK_DIALOG(dialogo), GTK_RESPONSE_OK);
  g_object_unref(dialogo);
  return G_SOURCE_REMOVE;
}

// The dialog lists its printers as GTK's back ends report them; once it has
// chosen the file printer it is accepted, from the dialog's own loop (which
// runs only once the dialog waits for an answer).
void al_elegir_impresora(GtkPrintUnixDialog* dialogo, GParamSpec*, gpointer) {
  GtkPrinter* impresora = gtk_print_unix_dialog_get_selected_printer(dialogo);
  if (!impresora || g_strcmp0(gtk_printer_get_name(impresora), impresora_de_archivo()) != 0) return;
  if (g_object_get_data(G_OBJECT(dialogo), "morvasta-aceptado")) return;
  g_object_set_data(G_OBJECT(dialogo), "morvasta-aceptado", GINT_TO_POINTER(1));
  g_idle_add(aceptar, g_object_ref(dialogo));
}

gboolean al_mostrarse(GSignalInvocationHint*, guint, const GValue* valores, gpointer) {
  GObject* objeto = G_OBJECT(g_value_get_object(&valores[0]));
  if (!GTK_IS_PRINT_UNIX_DIALOG(objeto)) return TRUE;
  g_signal_connect(objeto, "notify::selected-printer", G_CALLBACK(al_elegir_impresora), nullptr);
  al_elegir_impresora(GTK_PRINT_UNIX_DIALOG(objeto), nullptr, nullptr);
  return TRUE;  // stays for the next dialog
}

}  // namespace

void conectar_impresion_a_archivo(WebKitWebView* vista, const std::filesystem::path* carpeta) {
  static const gulong gancho =
      g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, al_mostrarse, nullptr, nullptr);
  (void)gancho;
  g_signal_connect(vista, "print", G_CALLBACK(al_imprimir), const_cast<std::filesystem::path*>(carpeta));
}

}  // namespace ventana::detalle
