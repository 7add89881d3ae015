/*
 * Assembles the window's context: product identity, the embedded assets and icon, and a content
 * security policy that keeps everything to the app's own origin except HTTPS connections to the
 * configured back-end host. Developer tools are on only when built with the development-tools
 * macro.
 */
#include "activos.hpp"
#include "ajustes_compilacion.hpp"
#include "lib.hpp"

std::string politica_de_seguridad() {
  return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
         "img-src 'self' data:; font-src 'self'; object-src 'none'; base-uri 'self'; "
         "form-action 'none'; frame-ancestors 'none'; connect-src 'self' https://" +
         std::string(ajustes::HOST_BACKEND);
}

ventana::Contexto contexto_generado() {
  return ventana::Contexto{
      .producto = "Morvasta",
      .version = "2.2.0",
      .identificador = "work.brenik.morvasta",
      .ventana = {},
      .politica_de_seguridad = politica_de_seguridad(),
      .activos = tabla_de_activos(),
      .icono_rgba = icono_rgba(),
#ifdef MORVASTA_HERRAMIENTAS_DESARROLLO
      .herramientas_desarrollo = true,
#else
      .herramientas_desarrollo = false,
#endif
  };
}
