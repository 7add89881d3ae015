// The real window under a display: the bridge's calls, replies, events,
// window operations and the page policy, seen from inside the page.
#include <brotli/encode.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "apoyo.hpp"
#include "gtk/aplicacion_gtk.hpp"
#include "ventana.hpp"

namespace {

// The page loads /prueba.js as a module, so the test scripts can await at top level. Both files
// come from the test's asset table.
const char* PAGINA = R"(<!doctype html><html lang="es"><head><meta charset="UTF-8"><title>Prueba del puente</title>
<script type="module" src="/prueba.js"></script></head><body><div id="raiz"></div></body></html>)";

// Runs inside the page and gathers every result into `r`; the "informar" call hands `r` back and
// ends the loop. The violation listener is set up first, so the refused fetch and the inline
// script later are recorded. The two raw postMessage calls skip the bridge to send JSON with a
// repeated key "a", one of them padded with 100000 characters.
const char* GUION = R"JS(
const I = window.__MORVASTA_INTERNOS__;
const r = { violaciones: [] };
document.addEventListener("securitypolicyviolation", (e) => r.violaciones.push(e.violatedDirective));
const atrapar = async (p) => { try { await p; return null; } catch (e) { return e; } };
r.congelado = Object.isFrozen(I);
r.seguro = window.isSecureContext;
r.eco = await I.invocar("eco", { texto: "comillas \" ' \u2028 </script> ${x} \\" });
// A large message (a portfolio sent as objects) is read away from the window's
// loop and still answered once, whole.
const cartera = Array.from({ length: 60000 }, (_, i) => ({ fila: i, monto: i * 100 }));
const [grande, chica] = await Promise.all([I.invocar("eco", { cartera }), I.invocar("eco", { texto: "chica" })]);
r.grande = grande.cartera.length === cartera.length && grande.cartera[59999].monto === 5999900;
r.chica = chica.texto;
// Tasks answer from worker threads, many at once: each answer reaches its own call.
r.apartes = (await Promise.all(Array.from({ length: 40 }, (_, i) => I.invocar("eco_aparte", { i })))).map((x) => x.i);
const crudo = window.webkit.messageHandlers.morvasta;
r.repetido = JSON.parse(await crudo.postMessage('{"op":"invocar","nombre":"eco","args":{"a":1,"a":2}}'));
r.repetidoGrande = JSON.parse(await crudo.postMessage(
  '{"op":"invocar","nombre":"eco","args":{"relleno":"' + "x".repeat(100000) + '","a":1,"a":2}}'));
r.error = await atrapar(I.invocar("falla", {}));
r.desconocido = await atrapar(I.invocar("Eco", {}));
const recibido = new Promise((res) => I.escuchar("evento-prueba", res));
await I.invocar("emitir", {});
r.evento = await recibido;
r.ventanaProhibida = await atrapar(I.ventana("fijarTitulo"));
r.minimizar = await atrapar(I.ventana("alternarMaximizado"));
const respuesta = await fetch("/datos.json");
r.tipo = respuesta.headers.get("content-type");
r.nosniff = respuesta.headers.get("x-content-type-options");
r.politica = respuesta.headers.get("content-security-policy");
r.propio = await respuesta.json();
r.noEsta = (await fetch("/no-esta.json")).status;
r.ajeno = (await atrapar(fetch("http://127.0.0.1:9/x"))) !== null;
const s = document.createElement("script");
s.textContent = "window.__enLinea = true";
document.head.appendChild(s);
r.enLinea = window.__enLinea === true;
r.ventanaNueva = window.open("https://ejemplo.invalid/") === null;
localStorage.setItem("clave", "valor");
r.almacen = localStorage.getItem("clave");
location.href = "https://ejemplo.invalid/";
await new Promise((res) => setTimeout(res, 300));
r.siguePagina = location.href;
await new Promise((res) => setTimeout(res, 50));
await I.invocar("informar", r);
)JS";

// Builds an asset table from Brotli-compressed texts. `datos` holds every stream back to back, and
// each entry records its offset into `datos`, its compressed length and its plain length.
struct TablaDePrueba {
  std::vector<std::uint8_t> datos;
  std::vector<ventana::Activo> entradas;
  std::vector<std::string> rutas;

  void agregar(std::string ruta, std::string_view texto) {
    // The buffer has room for Brotli's worst case. `largo` goes in as that capacity and comes out
    // as the bytes actually written.
    std::vector<std::uint8_t> c(BrotliEncoderMaxCompressedSize(texto.size()) + 16);
    std::size_t largo = c.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, texto.size(),
                          reinterpret_cast<const std::uint8_t*>(texto.data()), &largo, c.data());
    rutas.push_back(std::move(ruta));
    // The offset is `datos.size()` before the insert. For example, a first stream of 20 bytes
    // starts at 0, and the next one starts at 20.
    entradas.push_back({"", "", datos.size(), largo, texto.size()});
    datos.insert(datos.end(), c.begin(), c.begin() + static_cast<long>(largo));
  }
  // Paths must be sorted; fix the views once every string is in place.
  ventana::TablaDeActivos tabla() {
    for (std::size_t i = 0; i < entradas.size(); ++i) {
      entradas[i].ruta = rutas[i];
      entradas[i].tipo = ventana::tipo_por_extension(rutas[i]);
    }
    // Callers add paths in sorted order: "/datos.json", then "/index.html", then "/prueba.js".
    return ventana::TablaDeActivos(entradas, datos);
  }
};

TEST(Puente, LaPaginaLlamaRecibeYQuedaEncerrada) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests run under Xvfb";
  apoyo::CarpetaTemporal datos;
  TablaDePrueba t;
  t.agregar("/datos.json", R"({"propio":true})");
  t.agregar("/index.html", PAGINA);
  t.agregar("/prueba.js", GUION);

  // The policy string here is the one the page later reads back from the content-security-policy
  // header of /datos.json.
  ventana::Contexto contexto{"Morvasta",
                             "2.2.0",
                             "work.brenik.morvasta",
                             {},
                             "default-src 'self'; script-src 'self'; connect-src 'self'",
                             t.tabla(),
                             {},
                             false};
  json informe;
  bool lista = false;
  int ecos = 0;
  ventana::Ganchos ganchos;
  ganchos.al_estar_lista = [&](Entorno&) { lista = true; };
  // Gives the refusal text for a name the handler turns down. "Eco" differs from "eco" only in
  // case, and it still comes back as "comando desconocido: Eco".
  ganchos.rechazo = [](std::string_view n) { return "comando desconocido: " + std::string(n); };
  // Returns false for a name it does not handle, which sends the call to `rechazo`. Returns true
  // once it owns the answer, even one given later from another thread.
  ganchos.manejar = [&](Entorno& entorno, Llamada l) {
    if (l.nombre == "eco") {
      ++ecos;
      // Counts each eco that actually runs; the refused raw messages must never get here.
      l.responder(registro(l.argumentos));
    } else if (l.nombre == "eco_aparte") std::thread([l] { l.responder(registro(l.argumentos)); }).detach();
    else if (l.nombre == "falla") l.responder(fallo(R"({"error":"x","mensaje":"No."})"));
    else if (l.nombre == "emitir") {
      // From another thread, as the watcher and the enrolment do.
      std::thread([&entorno, l] {
        // The event is emitted before the reply. The page listens before it invokes "emitir", so
        // it still sees the event.
        registro datos;
        datos["modelo"] = "A52 \"</script>\" \u2028";
        entorno.emitir("evento-prueba", datos);
        l.responder(registro(nullptr));
      }).detach();
    } else if (l.nombre == "informar") {
      // Keeps the page's report, answers it, then stops the GTK loop so `correr` returns.
      informe = l.argumentos;
      l.responder(registro(nullptr));
      gtk_main_quit();
    } else return false;
    return true;
  };
  auto app = ventana::construir(std::move(contexto), std::move(ganchos), {datos.ruta(), false});
  ASSERT_TRUE(app) << app.error();
  // Only a page that never reports ends this way; it reports in moments.
  g_timeout_add_seconds(
      240,
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  (*app)->correr();

  ASSERT_TRUE(lista);
  ASSERT_FALSE(informe.is_null()) << "the page never reported";
  EXPECT_EQ(informe["congelado"], true);
  EXPECT_EQ(informe["seguro"], true);
  EXPECT_EQ(informe["eco"]["texto"], "comillas \" ' \u2028 </script> ${x} \\");
  EXPECT_EQ(informe["grande"], true);
  EXPECT_EQ(informe["chica"], "chica");
  json apartes = json::array();
  for (int i = 0; i < 40; ++i) apartes.push_back(i);
  EXPECT_EQ(informe["apartes"], apartes);
  // The small and the padded message get the same refusal, as a raw envelope the page parsed
  // itself.
  const json repetido = {{"ok", false}, {"error", "mensaje ilegible: un miembro repetido"}};
  EXPECT_EQ(informe["repetido"], repetido);
  EXPECT_EQ(informe["repetidoGrande"], repetido);
  // The three ecos are r.eco, grande and chica.
  EXPECT_EQ(ecos, 3) << "a refused message never reaches the command";
  EXPECT_EQ(informe["error"], R"({"error":"x","mensaje":"No."})");
  EXPECT_EQ(informe["desconocido"], "comando desconocido: Eco");
  EXPECT_EQ(informe["evento"]["modelo"], "A52 \"</script>\" \u2028");
  // "fijarTitulo" is refused by name, while "alternarMaximizado" succeeds, so `atrapar` gives
  // null.
  EXPECT_EQ(informe["ventanaProhibida"], "operación de ventana no permitida: fijarTitulo");
  EXPECT_TRUE(informe["minimizar"].is_null());
  EXPECT_EQ(informe["propio"]["propio"], true);
  EXPECT_EQ(informe["tipo"], "application/json");
  EXPECT_EQ(informe["nosniff"], "nosniff");
  EXPECT_EQ(informe["politica"], "default-src 'self'; script-src 'self'; connect-src 'self'");
  EXPECT_EQ(informe["noEsta"], 404);
  // Under connect-src 'self', the fetch to another origin rejects.
  EXPECT_EQ(informe["ajeno"], true);
  // script-src 'self' blocks the inline script, so its flag never gets set.
  EXPECT_EQ(informe["enLinea"], false);
  EXPECT_EQ(informe["ventanaNueva"], true);
  EXPECT_EQ(informe["almacen"], "valor");
  // The 300 ms wait after setting location.href shows the window stayed on its own page.
  EXPECT_EQ(informe["siguePagina"], "morvasta://app/index.html");
  std::string violaciones = informe["violaciones"].dump();
  EXPECT_NE(violaciones.find("connect-src"), std::string::npos) << violaciones;
  EXPECT_NE(violaciones.find("script-src"), std::string::npos) << violaciones;
}

// The real window over a page and its script alone, its website data in a
// folder of its own; the refusal text of an unknown call is its name.
struct PaginaDePrueba {
  // Members are destroyed in reverse order, so `app` goes before the asset table and the data
  // folder.
  apoyo::CarpetaTemporal datos;
  TablaDePrueba activos;
  std::unique_ptr<ventana::Aplicacion> app;
};

// Opens a window over one page and script, with only default-src 'self' as policy and the call's
// name as refusal text. On a build error it records the failure and returns null. Otherwise it
// arms the 240-second quit, and the caller runs the loop.
std::unique_ptr<PaginaDePrueba> abrir_pagina(const char* pagina, const char* guion, ventana::Ganchos ganchos) {
  auto p = std::make_unique<PaginaDePrueba>();
  p->activos.agregar("/index.html", pagina);
  p->activos.agregar("/prueba.js", guion);
  ganchos.rechazo = [](std::string_view n) { return std::string(n); };
  ventana::Contexto contexto{"Morvasta", "2.2.0", "work.brenik.morvasta", {}, "default-src 'self'", p->activos.tabla(),
                             {},         false};
  auto app = ventana::construir(std::move(contexto), std::move(ganchos), {p->datos.ruta(), false});
  if (!app) {
    ADD_FAILURE() << app.error();
    return nullptr;
  }
  p->app = std::move(*app);
  // Only a page that never reports ends this way; it reports in moments.
  g_timeout_add_seconds(
      240,
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  return p;
}

// The page's own inert frames load (a printed document's srcdoc, a blank
// frame); frames of other origins and schemes do not; the window that
// navigates itself to a blank document comes back to the page; the engine
// speaks Spanish whatever the machine's locale.
const char* GUION_DE_MARCOS = R"JS(
const I = window.__MORVASTA_INTERNOS__;
const cargar = (marco) =>
  new Promise((listo) => {
    marco.addEventListener("load", () => listo(marco), { once: true });
    document.body.append(marco);
  });
const marco = (atributos) => Object.assign(document.createElement("iframe"), atributos);
if (sessionStorage.getItem("salio") === null) {
  const r = {};
  const impreso = marco({ srcdoc: "<p id=x>Recibo R-000001</p>" });
  impreso.setAttribute("sandbox", "allow-same-origin allow-modals");
  await cargar(impreso);
  r.srcdoc = impreso.contentDocument?.getElementById("x")?.textContent ?? null;
  r.blanco = (await cargar(marco({ src: "about:blank" }))).contentDocument?.location.href ?? null;
  // A refused frame keeps its first empty document, which is the page's own.
  r.ajeno = (await cargar(marco({ src: "https://ejemplo.invalid/" }))).contentDocument?.location.href ?? null;
  r.datos = (await cargar(marco({ src: "data:text/html,<p>x</p>" }))).contentDocument?.location.href ?? null;
  r.idiomas = navigator.languages;
  r.fecha = new Date(2026, 11, 13).toLocaleDateString();
  await I.invocar("antes", r);
  sessionStorage.setItem("salio", "1");
  location.href = "about:blank";
} else {
  await I.invocar("volvio", { pagina: location.href });
}
)JS";

// The script runs twice. On the first load it reports "antes", marks sessionStorage and goes to
// about:blank. On the load after the window comes back, the mark is set, so it reports "volvio",
// and only then does the handler quit the loop.
TEST(Puente, LosMarcosInertesCarganYLaVentanaVuelveALaPagina) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests run under Xvfb";
  json antes, volvio;
  ventana::Ganchos ganchos;
  ganchos.manejar = [&](Entorno&, Llamada l) {
    if (l.nombre == "antes") antes = l.argumentos;
    else if (l.nombre == "volvio") volvio = l.argumentos;
    else return false;
    l.responder(registro(nullptr));
    if (!volvio.is_null()) gtk_main_quit();
    return true;
  };
  auto pagina = abrir_pagina(PAGINA, GUION_DE_MARCOS, std::move(ganchos));
  ASSERT_TRUE(pagina);
  pagina->app->correr();

  ASSERT_FALSE(antes.is_null()) << "the page never reported";
  EXPECT_EQ(antes["srcdoc"], "Recibo R-000001");
  EXPECT_EQ(antes["blanco"], "about:blank");
  // Refused frames, of another origin or of the data scheme, keep their first blank document.
  EXPECT_EQ(antes["ajeno"], "about:blank");
  EXPECT_EQ(antes["datos"], "about:blank");
  EXPECT_EQ(antes["idiomas"], json::array({"es"}));
  // JavaScript months start at 0, so Date(2026, 11, 13) is 13 December, which a Spanish locale
  // writes day first as 13/12/2026.
  EXPECT_EQ(antes["fecha"], "13/12/2026");
  ASSERT_FALSE(volvio.is_null()) << "the window stayed away from the page";
  EXPECT_EQ(volvio["pagina"], "morvasta://app/index.html");
}

// A right click on a text field of the real page: the engine's own menu for
// it, as the window leaves it (read by a handler after the window's, which
// then keeps it from showing).
const char* PAGINA_DEL_CAMPO = R"(<!doctype html><html lang="es"><head><meta charset="UTF-8">
<script type="module" src="/prueba.js"></script></head><body style="margin:0">
<input id="campo" value="hola" style="position:fixed;left:0;top:0;width:300px;height:40px"></body></html>)";

// Two animation frames pass, so the field is laid out and painted before "listo" asks for the
// click.
const char* GUION_DEL_CAMPO = R"JS(
requestAnimationFrame(() => requestAnimationFrame(() => window.__MORVASTA_INTERNOS__.invocar("listo", {})));
)JS";

// gtk_action_get_label is deprecated; the macros silence that warning around this one call.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
const char* etiqueta_de(WebKitContextMenuItem* item) {
  return gtk_action_get_label(webkit_context_menu_item_get_action(item));
}
G_GNUC_END_IGNORE_DEPRECATIONS

TEST(Puente, ElMenuDeUnCampoDeTextoSaleEnEspanol) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests run under Xvfb";
  // Still null while the handler is built. It is set below, before `correr`, and the handler reads
  // it through its reference capture when "listo" arrives.
  ventana::detalle::AplicacionGtk* app = nullptr;
  ventana::Ganchos ganchos;
  ganchos.manejar = [&](Entorno&, Llamada l) {
    if (l.nombre != "listo") return false;
    l.responder(registro(nullptr));
    // A press of the right button over the field, as the display sends it.
    g_idle_add(
        [](gpointer vista) -> gboolean {
          GdkWindow* ventana = gtk_widget_get_window(GTK_WIDGET(vista));
          GdkEvent* pulsacion = gdk_event_new(GDK_BUTTON_PRESS);
          // The event gets its own reference to the window, since freeing the event releases it.
          pulsacion->button.window = GDK_WINDOW(g_object_ref(ventana));
          pulsacion->button.time = GDK_CURRENT_TIME;
          // At (20, 20), the click lands inside the 300 by 40 field fixed at the top left.
          pulsacion->button.x = pulsacion->button.y = 20;
          pulsacion->button.button = 3;
          gdk_event_set_device(pulsacion,
                               gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(ventana))));
          gtk_main_do_event(pulsacion);
          gdk_event_free(pulsacion);
          return G_SOURCE_REMOVE;
        },
        app->vista);
    return true;
  };
  auto pagina = abrir_pagina(PAGINA_DEL_CAMPO, GUION_DEL_CAMPO, std::move(ganchos));
  ASSERT_TRUE(pagina);
  app = static_cast<ventana::detalle::AplicacionGtk*>(pagina->app.get());
  std::vector<std::string> etiquetas;
  // The unary plus turns the captureless lambda into a plain function pointer for G_CALLBACK. It
  // reads every label, stops the loop, and returns TRUE so the menu is not shown.
  auto leer_menu =
      +[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer datos) -> gboolean {
    auto* leidas = static_cast<std::vector<std::string>*>(datos);
    for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
      leidas->push_back(etiqueta_de(static_cast<WebKitContextMenuItem*>(i->data)));
    gtk_main_quit();
    return TRUE;
  };
  // Connected after the window's own handler, so it sees the menu as the window left it.
  g_signal_connect(app->vista, "context-menu", G_CALLBACK(leer_menu), &etiquetas);
  pagina->app->correr();

  EXPECT_EQ(etiquetas, (std::vector<std::string>{"Cortar", "Copiar", "Pegar", "Eliminar", "Seleccionar todo"}));
}

struct CasoMenu {
  const char* nombre;
  // The actions the engine offers, in order.
  std::vector<WebKitContextMenuAction> ofrecidas;  // NO_ACTION: a separator
  // Passed to podar_menu; only the case with true keeps Inspect Element.
  bool herramientas;
  // The actions expected to remain, in order. Empty means podar_menu returns false.
  std::vector<WebKitContextMenuAction> quedan;
};

class MenuContextual : public ::testing::TestWithParam<CasoMenu> {};

// The engine's own menu, as it offers it on each kind of spot of the page.
TEST_P(MenuContextual, SoloQuedanLasEntradasDeEdicion) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "window tests run under Xvfb";
  const auto& caso = GetParam();
  WebKitContextMenu* menu = webkit_context_menu_new();
  // NO_ACTION becomes a separator. Separators never appear in `quedan`, so they are expected to be
  // removed.
  for (auto accion : caso.ofrecidas)
    webkit_context_menu_append(menu, accion == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(accion));
  // podar_menu returns true exactly when some entry remains.
  EXPECT_EQ(ventana::detalle::podar_menu(menu, caso.herramientas), !caso.quedan.empty());
  std::vector<WebKitContextMenuAction> quedan;
  for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
    quedan.push_back(webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(i->data)));
  EXPECT_EQ(quedan, caso.quedan);
  g_object_unref(menu);
}

constexpr auto SEPARADOR = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// The page background and links lose everything. A text field keeps its five editing entries and
// drops emoji, input methods and Unicode. An image keeps only Copy, and Inspect Element stays only
// with `herramientas` set.
INSTANTIATE_TEST_SUITE_P(
    Tabla, MenuContextual,
    ::testing::Values(
        CasoMenu{"FondoDeLaPagina",
                 {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                  WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
                 false,
                 {}},
        CasoMenu{"CampoDeTexto",
                 {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
                  WEBKIT_CONTEXT_MENU_ACTION_DELETE, SEPARADOR, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, SEPARADOR,
                  WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
                  WEBKIT_CONTEXT_MENU_ACTION_UNICODE},
                 false,
                 {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
                  WEBKIT_CONTEXT_MENU_ACTION_DELETE, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
        CasoMenu{"Enlace",
                 {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
                  WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
                 false,
                 {}},
        CasoMenu{
            "ImagenYSeleccion",
            {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
             WEBKIT_CONTEXT_MENU_ACTION_COPY, SEPARADOR, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
            false,
            {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
        CasoMenu{"InspectorConHerramientas",
                 {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, SEPARADOR, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
                 true,
                 {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT}}),
    [](const auto& info) { return info.param.nombre; });

struct CasoEtiqueta {
  const char* nombre;
  WebKitContextMenuAction accion;
  // Set on the item's action before labelling, and expected unchanged after it.
  bool habilitada;  // as the engine offered it
  const char* etiqueta;
};

class EtiquetasDelMenu : public ::testing::TestWithParam<CasoEtiqueta> {};

// Whatever language the engine labelled its entries in (here the test's C
// locale: English), each keeps its action and its greying, in Spanish.
TEST_P(EtiquetasDelMenu, CadaEntradaEnEspanolConSuAccion) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "window tests run under Xvfb";
  const auto& caso = GetParam();
  WebKitContextMenu* menu = webkit_context_menu_new();
  // A leading separator puts the checked item at position 1, and the count must stay at 2.
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  WebKitContextMenuItem* ofrecida = webkit_context_menu_item_new_from_stock_action(caso.accion);
  // Greying lives on the item's GAction, so it is set and read there.
  g_simple_action_set_enabled(G_SIMPLE_ACTION(webkit_context_menu_item_get_gaction(ofrecida)), caso.habilitada);
  webkit_context_menu_append(menu, ofrecida);
  ventana::detalle::etiquetar_menu(menu);
  ASSERT_EQ(webkit_context_menu_get_n_items(menu), 2u);
  WebKitContextMenuItem* queda = webkit_context_menu_get_item_at_position(menu, 1);
  EXPECT_STREQ(etiqueta_de(queda), caso.etiqueta);
  EXPECT_EQ(webkit_context_menu_item_get_stock_action(queda), caso.accion);
  EXPECT_EQ(g_action_get_enabled(webkit_context_menu_item_get_gaction(queda)), caso.habilitada);
  g_object_unref(menu);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, EtiquetasDelMenu,
    ::testing::Values(CasoEtiqueta{"Cortar", WEBKIT_CONTEXT_MENU_ACTION_CUT, false, "Cortar"},
                      CasoEtiqueta{"Copiar", WEBKIT_CONTEXT_MENU_ACTION_COPY, true, "Copiar"},
                      CasoEtiqueta{"Pegar", WEBKIT_CONTEXT_MENU_ACTION_PASTE, true, "Pegar"},
                      CasoEtiqueta{"PegarSinFormato", WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, false,
                                   "Pegar como texto sin formato"},
                      CasoEtiqueta{"Eliminar", WEBKIT_CONTEXT_MENU_ACTION_DELETE, true, "Eliminar"},
                      CasoEtiqueta{"SeleccionarTodo", WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, true, "Seleccionar todo"},
                      CasoEtiqueta{"Inspeccionar", WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, true,
                                   "Inspeccionar elemento"}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

// The engine hands each call over in a script context of its own. A call
// answered later never keeps that context alive (kept until a late answer
// and destroyed with it, it took the window down once), and its answer still
// reaches the page.
const char* GUION_TARDIO = R"JS(
const I = window.__MORVASTA_INTERNOS__;
const tarde = I.invocar("tarde", {});
await I.invocar("despues", {});
await I.invocar("informar", { tarde: await tarde });
)JS";

// Watches the context of the call named "tarde", then leaves.
gboolean al_ver_la_llamada_tardia(GSignalInvocationHint*, guint, const GValue* valores, gpointer contexto) {
  // Index 0 is the signal's instance and index 1 is the message value. Only the call named "tarde"
  // carries that quoted name in its text.
  JSCValue* valor = JSC_VALUE(g_value_get_object(&valores[1]));
  gchar* texto = jsc_value_to_string(valor);
  bool es_ella = std::string_view(texto).find("\"tarde\"") != std::string_view::npos;
  g_free(texto);
  if (es_ella) g_weak_ref_set(static_cast<GWeakRef*>(contexto), jsc_value_get_context(valor));
  // Returning false removes the hook, so only the first "tarde" call is watched.
  return !es_ella;
}

TEST(Puente, UnaRespuestaTardiaNoRetieneElContextoDeLaLlamada) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests run under Xvfb";
  // Referencing the class registers its signals, so the lookup below can find them.
  g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_USER_CONTENT_MANAGER));
  guint senal = g_signal_lookup("script-message-with-reply-received", WEBKIT_TYPE_USER_CONTENT_MANAGER);
  ASSERT_NE(senal, 0u);
  GWeakRef suyo;
  // The weak reference starts empty and empties itself again once the context is destroyed.
  g_weak_ref_init(&suyo, nullptr);
  g_signal_add_emission_hook(senal, 0, al_ver_la_llamada_tardia, &suyo, nullptr);
  std::optional<Llamada> tarde;
  bool retenido = true;
  json informe;
  ventana::Ganchos ganchos;
  ganchos.manejar = [&](Entorno&, Llamada l) {
    if (l.nombre == "tarde") {
      // Kept unanswered, so its context would stay alive only if the pending call held it.
      tarde = std::move(l);
      return true;
    }
    if (l.nombre == "despues") {
      // "despues" comes after "tarde". If the weak reference is empty here, the context died while
      // "tarde" was still pending; "tarde" is answered only afterwards.
      GObject* contexto = static_cast<GObject*>(g_weak_ref_get(&suyo));
      retenido = contexto != nullptr;
      if (contexto) g_object_unref(contexto);
      if (tarde) tarde->responder(registro("a tiempo"));
      l.responder(registro(nullptr));
      return true;
    }
    if (l.nombre != "informar") return false;
    informe = l.argumentos;
    l.responder(registro(nullptr));
    gtk_main_quit();
    return true;
  };
  auto pagina = abrir_pagina(PAGINA, GUION_TARDIO, std::move(ganchos));
  ASSERT_TRUE(pagina);
  pagina->app->correr();
  // The loop is over, so the weak reference is released before the checks.
  g_weak_ref_clear(&suyo);

  ASSERT_FALSE(informe.is_null()) << "the page never reported";
  EXPECT_FALSE(retenido) << "the pending call kept its script context alive";
  // The late answer still reaches the page, even though its context is gone.
  EXPECT_EQ(informe["tarde"], "a tiempo");
}
