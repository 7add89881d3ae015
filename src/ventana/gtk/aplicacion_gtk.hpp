#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "navegacion.hpp"
#include "primeros_activos.hpp"
#include "ventana.hpp"

namespace ventana::detalle {

// The last mouse press on the page, for starting a window drag.
struct UltimaPulsacion {
  guint boton = 0;
  gint x = 0, y = 0;
  guint32 tiempo = 0;
};

class AplicacionGtk final : public Aplicacion, public Entorno {
 public:
  AplicacionGtk(Contexto contexto, Ganchos ganchos, Opciones opciones, PrimerosActivos primeros)
      : contexto(std::move(contexto)),
        ganchos(std::move(ganchos)),
        opciones(std::move(opciones)),
        primeros(std::move(primeros)) {}

  int correr() override;
  Entorno& entorno() override { return *this; }
  void emitir(std::string_view evento, const registro& datos) override;

  Contexto contexto;
  Ganchos ganchos;
  Opciones opciones;
  GtkWidget* ventana = nullptr;
  WebKitWebView* vista = nullptr;
  WebKitWebContext* contexto_web = nullptr;
  UltimaPulsacion pulsacion;
  PrimerosActivos primeros;
};

// Serves one request of the morvasta scheme from the asset table.
void servir_activo(WebKitURISchemeRequest* pedido, gpointer aplicacion);

// Connects the page's message handler (calls, window operations).
void conectar_puente(AplicacionGtk& app, WebKitUserContentManager* contenido);

// Leaves in the engine's context menu only the editing entries (and the
// inspector with the developer tools); true when anything is left to show.
bool podar_menu(WebKitContextMenu* menu, bool herramientas);

// Gives the entries podar_menu keeps their Spanish labels ("Cortar",
// "Copiar", ...), each still the engine's own action.
void etiquetar_menu(WebKitContextMenu* menu);

// Whether a URI belongs to the page's own origin.
bool es_del_origen(const char* uri);

}  // namespace ventana::detalle
