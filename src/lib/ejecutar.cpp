#include <exception>

#include "actualizacion.hpp"
#include "ajustes_compilacion.hpp"
#include "lib.hpp"
#include "plataforma.hpp"

namespace {

constexpr std::size_t PILA_DEL_CONTEXTO = 8u << 20;
constexpr std::string_view HILO_DEL_CONTEXTO = "contexto";

struct TrabajoDelContexto {
  const Fabrica* fabrica;
  std::optional<ventana::Contexto> contexto;
  bool fallo = false;
};

void construir_en_su_hilo(void* datos) {
  auto* t = static_cast<TrabajoDelContexto*>(datos);
  try {
    t->contexto.emplace(t->fabrica->construir_contexto());
  } catch (...) {
    t->fallo = true;
  }
}

}  // namespace

std::string mensaje_de_arranque_fallido(std::string_view error) {
  std::string mensaje = "Morvasta no pudo abrir su ventana.\n\n" + std::string(error);
  if (error.find("webview") != std::string_view::npos || error.find("WebView") != std::string_view::npos)
    mensaje +=
        "\n\nFalta el WebView2 Runtime de Microsoft, que es el motor con el que Morvasta "
        "dibuja su ventana. Se instala desde:\n" +
        std::string(ajustes::URL_DESCARGA_WEBVIEW);
  return mensaje;
}

int ejecutar(const Fabrica& fabrica) {
  // The one managed state, empty: the update the last check found. It
  // outlives this frame, since command tasks may still run when the loop
  // ends and the process has not yet exited.
  static Pendiente pendiente;
  registrar_pendiente(pendiente);

  ventana::Ganchos ganchos{
      .manejar = fabrica.manejar, .al_estar_lista = fabrica.arranque, .rechazo = error_comando_desconocido};

  TrabajoDelContexto trabajo{&fabrica, std::nullopt};
  auto hilo = plataforma::correr_en_hilo(HILO_DEL_CONTEXTO, PILA_DEL_CONTEXTO, construir_en_su_hilo, &trabajo);
  if (!hilo) {
    std::fprintf(fabrica.errores, "morvasta: no se pudo iniciar el hilo del contexto: %s\n", hilo.error().c_str());
    std::abort();
  }
  if (trabajo.fallo || !trabajo.contexto) {
    std::fprintf(fabrica.errores, "morvasta: el contexto de la aplicación falló al crearse\n");
    return 101;
  }

  auto app = fabrica.construir_aplicacion(std::move(*trabajo.contexto), std::move(ganchos));
  if (!app) {
    std::string mensaje = mensaje_de_arranque_fallido(app.error());
    std::fprintf(fabrica.errores, "%s\n", mensaje.c_str());
    std::fflush(fabrica.errores);
    fabrica.mostrar_error(mensaje);
    return 1;
  }
  // Never destroyed: after the loop ends, command and watcher threads may
  // still emit events until the process exits.
  ventana::Aplicacion* viva = app->release();
  return viva->correr();
}
