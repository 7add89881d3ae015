#include <algorithm>
#include <cstring>

#include "aplicacion_gtk.hpp"
#include "colocacion.hpp"
#ifdef MORVASTA_PRUEBAS
#include "aviso_de_pintado.hpp"
#include "guion_de_prueba.hpp"
#include "impresion_de_prueba.hpp"
#endif
#include "puente_js.hpp"

namespace ventana {
namespace detalle {

bool es_del_origen(const char* uri) { return uri && es_del_origen(std::string_view(uri)); }

bool podar_menu(WebKitContextMenu* menu, bool herramientas) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* i = items; i; i = i->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(i->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_CUT:
      case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
      case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
      case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
      case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
        break;
      case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        if (!herramientas) webkit_context_menu_remove(menu, item);
        break;
      default:
        webkit_context_menu_remove(menu, item);
    }
  }
  g_list_free(items);
  return webkit_context_menu_get_n_items(menu) > 0;
}

namespace {

const char* etiqueta_en_espanol(WebKitContextMenuAction accion) {
  switch (accion) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
      return "Cortar";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      return "Copiar";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
      return "Pegar";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
      return "Pegar como texto sin formato";
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
      return "Eliminar";
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
      return "Seleccionar todo";
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return "Inspeccionar elemento";
    default:
      return nullptr;
  }
}

}  // namespace

void etiquetar_menu(WebKitContextMenu* menu) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  gint posicion = 0;
  for (GList* i = items; i; i = i->next, ++posicion) {
    auto* item = static_cast<WebKitContextMenuItem*>(i->data);
    WebKitContextMenuAction accion = webkit_context_menu_item_get_stock_action(item);
    const char* etiqueta = etiqueta_en_espanol(accion);
    if (!etiqueta) continue;
    // The same stock action, so the engine still does it; greyed out as the
    // engine had it (nothing selected to cut, nothing to paste).
    WebKitContextMenuItem* nuevo = webkit_context_menu_item_new_from_stock_action_with_label(accion, etiqueta);
    GAction* antes = webkit_context_menu_item_get_gaction(item);
    GAction* ahora = webkit_context_menu_item_get_gaction(nuevo);
    if (antes && G_IS_SIMPLE_ACTION(ahora))
      g_simple_action_set_enabled(G_SIMPLE_ACTION(ahora), g_action_get_enabled(antes));
    webkit_context_menu_insert(menu, nuevo, posicion);
    webkit_context_menu_remove(menu, item);
  }
  g_list_free(items);
}

namespace {

// The engine's own menu offers Back, Forward and Reload (which would restart
// the interface); only a text field's editing entries stay, in Spanish
// whatever the machine's language, and with nothing left no menu opens.
gboolean al_pedir_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer datos) {
  auto* app = static_cast<AplicacionGtk*>(datos);
  if (!podar_menu(menu, app->contexto.herramientas_desarrollo)) return TRUE;
  etiquetar_menu(menu);
  return FALSE;
}

// Workaround: WebKitGTK 2.50 does not tell a navigation of the window from
// one of a frame (its policy decisions carry no frame). Every navigation is
// judged as a frame's, so the page's inert frames load, and the window is
// kept on the page by `volver_si_salio`.
constexpr Marco MARCO_DE_TODA_NAVEGACION = Marco::interior;

std::string pagina_de_inicio(const AplicacionGtk& app) { return std::string(ORIGEN) + "/" + app.contexto.ventana.url; }

// The other half of the workaround above: a document not of the page that
// the window itself committed (an inert one, let through as if for a frame)
// is replaced by the page at once. The bridge never answers it meanwhile.
void volver_si_salio(WebKitWebView* vista, WebKitLoadEvent evento, gpointer datos) {
  if (evento != WEBKIT_LOAD_COMMITTED || es_del_origen(webkit_web_view_get_uri(vista))) return;
  webkit_web_view_load_uri(vista, pagina_de_inicio(*static_cast<AplicacionGtk*>(datos)).c_str());
}

// Only the page's own origin may be shown, and a frame's inert documents;
// new windows never.
gboolean decidir(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType tipo, gpointer) {
  switch (tipo) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* accion = webkit_navigation_policy_decision_get_navigation_action(nav);
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(accion));
      if (uri && navegacion_permitida(uri, MARCO_DE_TODA_NAVEGACION)) webkit_policy_decision_use(decision);
      else webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

GtkWidget* crear_ventana_nueva(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void al_cambiar_titulo(WebKitWebView* vista, GParamSpec*, gpointer ventana) {
  const char* titulo = webkit_web_view_get_title(vista);
  if (titulo && *titulo) gtk_window_set_title(GTK_WINDOW(ventana), titulo);
}

gboolean al_pulsar(GtkWidget*, GdkEventButton* evento, gpointer datos) {
  auto* app = static_cast<AplicacionGtk*>(datos);
  if (evento->type == GDK_BUTTON_PRESS)
    app->pulsacion = {evento->button, static_cast<gint>(evento->x_root), static_cast<gint>(evento->y_root),
                      evento->time};
  return FALSE;  // the page still gets the press
}

WebKitWebView* vista_para_automatizacion(WebKitAutomationSession*, gpointer datos) {
  return static_cast<AplicacionGtk*>(datos)->vista;
}

void al_empezar_automatizacion(WebKitWebContext*, WebKitAutomationSession* sesion, gpointer datos) {
  auto* app = static_cast<AplicacionGtk*>(datos);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->contexto.producto.c_str());
  webkit_automation_session_set_application_info(sesion, info);
  webkit_application_info_unref(info);
  g_signal_connect(sesion, "create-web-view", G_CALLBACK(vista_para_automatizacion), app);
}

void aplicar_icono(GtkWindow* ventana, std::span<const std::uint8_t> rgba) {
  if (rgba.size() != 32 * 32 * 4) return;
  GdkPixbuf* icono =
      gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, 32, 32, 32 * 4, nullptr, nullptr);
  gtk_window_set_icon(ventana, icono);
  g_object_unref(icono);
}

// Frameless yet resizable from its edges: an empty client-side title bar
// makes GTK draw no title but keep its own resize borders (a window with
// decorations switched off has no edges to grab).
void quitar_barra_del_sistema(GtkWindow* ventana) {
  GtkWidget* vacia = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_no_show_all(vacia, TRUE);  // kept hidden: no title bar is drawn
  gtk_window_set_titlebar(ventana, vacia);
}

WebKitWebContext* crear_contexto_web(AplicacionGtk& app) {
  // Website data lives in a fixed folder so local storage survives
  // restarts; without one it is kept in memory only.
  const auto& datos = app.opciones.carpeta_datos;
  WebKitWebsiteDataManager* gestor =
      datos.empty() ? webkit_website_data_manager_new_ephemeral()
                    : webkit_website_data_manager_new("base-data-directory", (datos / "datos").c_str(),
                                                      "base-cache-directory", (datos / "cache").c_str(), nullptr);
  WebKitWebContext* contexto = webkit_web_context_new_with_website_data_manager(gestor);
  g_object_unref(gestor);
  webkit_web_context_register_uri_scheme(contexto, "morvasta", servir_activo, &app, nullptr);
  WebKitSecurityManager* seguridad = webkit_web_context_get_security_manager(contexto);
  webkit_security_manager_register_uri_scheme_as_secure(seguridad, "morvasta");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguridad, "morvasta");
  // The engine's own parts in Spanish whatever the machine's locale:
  // navigator.languages, Intl's default locale and the date fields' order.
  std::string idioma(IDIOMA);
  const char* idiomas[] = {idioma.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(contexto, idiomas);
  if (app.opciones.automatizacion) {
    webkit_web_context_set_automation_allowed(contexto, TRUE);
    g_signal_connect(contexto, "automation-started", G_CALLBACK(al_empezar_automatizacion), &app);
  }
  return contexto;
}

WebKitWebView* crear_vista(AplicacionGtk& app) {
  WebKitUserContentManager* contenido = webkit_user_content_manager_new();
  std::string puente = puente_js(CANAL_WEBKIT);
  WebKitUserScript* guion = webkit_user_script_new(puente.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenido, guion);
  webkit_user_script_unref(guion);
  conectar_puente(app, contenido);
#ifdef MORVASTA_PRUEBAS
  if (!app.opciones.aviso_de_pintado.empty()) conectar_aviso_de_pintado(contenido, &app.opciones.aviso_de_pintado);
  if (!app.opciones.guion_de_prueba.empty() && !conectar_guion_de_prueba(contenido, app.opciones.guion_de_prueba))
    g_printerr("No se pudo leer el guion de prueba %s\n", app.opciones.guion_de_prueba.c_str());
#endif

  auto* vista = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.contexto_web,
                                             "user-content-manager", contenido, "is-controlled-by-automation",
                                             app.opciones.automatizacion ? TRUE : FALSE, nullptr));
  g_object_unref(contenido);

  WebKitSettings* ajustes = webkit_web_view_get_settings(vista);
  webkit_settings_set_enable_developer_extras(ajustes, app.contexto.herramientas_desarrollo);
  webkit_settings_set_allow_file_access_from_file_urls(ajustes, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);

  g_signal_connect(vista, "decide-policy", G_CALLBACK(decidir), &app);
  g_signal_connect(vista, "load-changed", G_CALLBACK(volver_si_salio), &app);
  g_signal_connect(vista, "create", G_CALLBACK(crear_ventana_nueva), &app);
  g_signal_connect(vista, "button-press-event", G_CALLBACK(al_pulsar), &app);
  g_signal_connect(vista, "context-menu", G_CALLBACK(al_pedir_menu), &app);
#ifdef MORVASTA_PRUEBAS
  if (!app.opciones.impresiones.empty()) conectar_impresion_a_archivo(vista, &app.opciones.impresiones);
#endif
  return vista;
}

// The monitor GTK centres a new window on: the one under the pointer,
// else the middle one.
GdkMonitor* monitor_de_inicio(GdkDisplay* pantalla) {
  GdkSeat* asiento = gdk_display_get_default_seat(pantalla);
  if (GdkDevice* puntero = asiento ? gdk_seat_get_pointer(asiento) : nullptr) {
    gint x = 0, y = 0;
    gdk_device_get_position(puntero, nullptr, &x, &y);
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(pantalla, x, y)) return monitor;
  }
  return gdk_display_get_monitor(pantalla, gdk_display_get_n_monitors(pantalla) / 2);
}

// The first size: the window, with the edge GTK draws around the page for
// resizing (its shadow where windows are composited), no larger than that
// monitor's work area (the screen less its panels) unless the minimum is,
// so that on a small screen the page's own title bar and status bar stay
// in view. The edge is known once the window is realized.
void fijar_tamano_inicial(GtkWindow* ventana, const AjustesDeVentana& a) {
  gtk_window_set_default_size(ventana, a.ancho, a.alto);
  GdkMonitor* monitor = monitor_de_inicio(gtk_widget_get_display(GTK_WIDGET(ventana)));
  if (!monitor) return;
  gtk_widget_realize(GTK_WIDGET(ventana));
  GdkWindow* superficie = gtk_widget_get_window(GTK_WIDGET(ventana));
  const int borde_x = std::max(0, gdk_window_get_width(superficie) - a.ancho);
  const int borde_y = std::max(0, gdk_window_get_height(superficie) - a.alto);
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  Rectangulo r =
      colocar_ventana({a.ancho, a.alto, a.ancho_minimo, a.alto_minimo, a.centrada},
                      {area.x, area.y, area.x + area.width - borde_x, area.y + area.height - borde_y}, 96, {});
  gtk_window_set_default_size(ventana, r.derecha - r.izquierda, r.abajo - r.arriba);
}

GtkWidget* crear_ventana(AplicacionGtk& app) {
  const AjustesDeVentana& a = app.contexto.ventana;
  GtkWidget* ventana = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = GTK_WINDOW(ventana);
  gtk_window_set_title(w, a.titulo.c_str());
  GdkGeometry geometria{};
  geometria.min_width = a.ancho_minimo;
  geometria.min_height = a.alto_minimo;
  gtk_window_set_geometry_hints(w, nullptr, &geometria, GDK_HINT_MIN_SIZE);
  if (a.centrada) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(w, a.redimensionable);
  gtk_window_set_role(w, a.etiqueta.c_str());
  aplicar_icono(w, app.contexto.icono_rgba);
  quitar_barra_del_sistema(w);
  fijar_tamano_inicial(w, a);
  g_signal_connect(ventana, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return ventana;
}

gboolean avisar_lista(gpointer datos) {
  auto* app = static_cast<AplicacionGtk*>(datos);
  if (app->ganchos.al_estar_lista) app->ganchos.al_estar_lista(*app);
  return G_SOURCE_REMOVE;
}

}  // namespace

int AplicacionGtk::correr() {
  gtk_widget_show_all(ventana);
  webkit_web_view_load_uri(vista, pagina_de_inicio(*this).c_str());
  g_idle_add(avisar_lista, this);
  gtk_main();
  return 0;
}

}  // namespace detalle

Resultado<std::unique_ptr<Aplicacion>> construir(Contexto contexto, Ganchos ganchos, Opciones opciones) {
  // Decoded while the toolkit and the engine start, which takes longer.
  detalle::PrimerosActivos primeros(contexto.activos);
  if (!gtk_init_check(nullptr, nullptr))
    return fallo("No se pudo abrir la pantalla: no hay una sesión gráfica disponible (DISPLAY).");
  auto app = std::make_unique<detalle::AplicacionGtk>(std::move(contexto), std::move(ganchos), std::move(opciones),
                                                      std::move(primeros));
  app->contexto_web = detalle::crear_contexto_web(*app);
  app->vista = detalle::crear_vista(*app);
  if (!app->vista) return fallo("No se pudo crear la vista web de WebKitGTK.");
  app->ventana = detalle::crear_ventana(*app);
  gtk_container_add(GTK_CONTAINER(app->ventana), GTK_WIDGET(app->vista));
  // The page names the window: the page cannot set the title itself.
  g_signal_connect(app->vista, "notify::title", G_CALLBACK(detalle::al_cambiar_titulo), app->ventana);
  return std::unique_ptr<Aplicacion>(std::move(app));
}

}  // namespace ventana
