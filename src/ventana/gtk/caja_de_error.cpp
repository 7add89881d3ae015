/*
 * Shows the text in a modal error dialog and blocks until it is dismissed; when no display can be
 * opened, it returns without showing anything.
 */
#include <gtk/gtk.h>

#include <string>

#include "ventana.hpp"

namespace ventana {

void mostrar_error(std::string_view texto) {
  if (!gtk_init_check(nullptr, nullptr)) return;
  std::string copia(texto);
  GtkWidget* caja =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", copia.c_str());
  gtk_window_set_title(GTK_WINDOW(caja), "Morvasta");
  gtk_dialog_run(GTK_DIALOG(caja));
  gtk_widget_destroy(caja);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace ventana
