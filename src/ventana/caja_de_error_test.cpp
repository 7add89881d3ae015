// The box shown when the window cannot open, on the real display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

#include "ventana.hpp"

namespace {

// What the box showed, filled in by the idle callback before the box closes.
struct Vista {
  std::string titulo;
  std::string texto;
  GtkMessageType tipo = GTK_MESSAGE_OTHER;
};

// Runs inside the box's own loop: reads the box and presses its OK.
gboolean leer_y_aceptar(gpointer datos) {
  auto* vista = static_cast<Vista*>(datos);
  GList* ventanas = gtk_window_list_toplevels();
  GtkWidget* caja = nullptr;
  for (GList* v = ventanas; v && !caja; v = v->next)
    if (GTK_IS_MESSAGE_DIALOG(v->data) && gtk_widget_get_visible(GTK_WIDGET(v->data))) caja = GTK_WIDGET(v->data);
  g_list_free(ventanas);
  // The box is not visible yet, so the callback stays scheduled and runs again on a later idle.
  if (!caja) return G_SOURCE_CONTINUE;
  gchar* texto = nullptr;
  // The message type is read straight into the enum field.
  g_object_get(caja, "text", &texto, "message-type", &vista->tipo, nullptr);
  vista->texto = texto ? texto : "";
  g_free(texto);
  vista->titulo = gtk_window_get_title(GTK_WINDOW(caja)) ? gtk_window_get_title(GTK_WINDOW(caja)) : "";
  // Answering OK closes the box and lets mostrar_error return.
  gtk_dialog_response(GTK_DIALOG(caja), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

TEST(CajaDeError, MuestraElTextoConAcentosYSeCierraConAceptar) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
  Vista vista;
  // Scheduled before mostrar_error blocks, so it runs inside the box's own loop.
  g_idle_add(leer_y_aceptar, &vista);
  ventana::mostrar_error("Morvasta no pudo abrir su ventana.\n\nFalta el motor: ñandú, acción");
  EXPECT_EQ(vista.titulo, "Morvasta");
  EXPECT_EQ(vista.texto, "Morvasta no pudo abrir su ventana.\n\nFalta el motor: ñandú, acción");
  EXPECT_EQ(vista.tipo, GTK_MESSAGE_ERROR);
}

}  // namespace
