#pragma once
// Test builds only: tells a benchmark when the page first shows a screen
// someone can use (a form field), so start-up can be timed from outside
// without driving the window. The benchmarks' bare WebKitGTK page uses the
// same hook, so both sides stop their clocks alike.
#include <fcntl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <string>

namespace ventana::detalle {

// Two animation frames after the first form field is in the document: the
// frame that holds it has been painted by then. Also told, in page
// milliseconds: when the page's scripts had run (listo), when anything first
// showed inside a division of the body (primera), when the session check was
// asked of the host and answered (sesion, respuesta; the bare page has none)
// and when the field came (campo).
inline constexpr const char* PINTADO_JS = R"JS((() => {
  const ms = () => Math.round(performance.now());
  let primera = -1;  // when the page first drew anything into its body
  let campo = -1;  // when the form field came
  let sesion = -1, respuesta = -1;
  const host = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.morvasta;
  if (host) {
    const enviar = host.postMessage.bind(host);
    host.postMessage = (mensaje) => {
      const antes = ms();
      const promesa = enviar(mensaje);
      if (sesion < 0 && String(mensaje).includes('"sesion_actual"')) {
        sesion = antes;
        const fin = () => { respuesta = ms(); };
        promesa.then(fin, fin);
      }
      return promesa;
    };
  }
  const avisar = () =>
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const navegacion = performance.getEntriesByType("navigation")[0];
      const listo = navegacion ? Math.round(navegacion.domContentLoadedEventEnd) : -1;
      window.webkit.messageHandlers.pintado.postMessage(
        `${ms()} listo=${listo} primera=${primera} sesion=${sesion} respuesta=${respuesta} campo=${campo}`);
    }));
  const mirar = () => {
    if (primera < 0 && document.body && document.body.querySelector("div *")) primera = ms();
    if (!document.querySelector("input")) return;
    campo = ms();
    observador.disconnect();
    avisar();
  };
  const observador = new MutationObserver(mirar);
  observador.observe(document, { childList: true, subtree: true });
  mirar();
})();)JS";

// Appends one line to the file named by `archivo` (which must outlive the
// view): the page's milliseconds since navigation, the monotonic clock's
// microseconds when the message arrived, then the page's other marks.
inline void conectar_aviso_de_pintado(WebKitUserContentManager* contenido, const std::string* archivo) {
  WebKitUserScript* guion = webkit_user_script_new(PINTADO_JS, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenido, guion);
  webkit_user_script_unref(guion);
  webkit_user_content_manager_register_script_message_handler(contenido, "pintado");
  auto al_pintar = +[](WebKitUserContentManager*, WebKitJavascriptResult* resultado, gpointer datos) {
    const auto* ruta = static_cast<const std::string*>(datos);
    char* texto = jsc_value_to_string(webkit_javascript_result_get_js_value(resultado));
    // The monotonic clock's microseconds, which the benchmark reads too.
    std::string medidas = texto ? texto : "";
    auto espacio = medidas.find(' ');
    std::string linea = medidas.substr(0, espacio) + " " + std::to_string(g_get_monotonic_time()) +
                        (espacio == std::string::npos ? "" : medidas.substr(espacio)) + "\n";
    g_free(texto);
    int fd = open(ruta->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!write(fd, linea.data(), linea.size());
    close(fd);
  };
  g_signal_connect(contenido, "script-message-received::pintado", G_CALLBACK(al_pintar),
                   const_cast<std::string*>(archivo));
}

}  // namespace ventana::detalle
