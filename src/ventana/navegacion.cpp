#include "navegacion.hpp"

#include "ventana.hpp"

namespace ventana::detalle {

bool es_del_origen(std::string_view uri) {
  return uri.starts_with(ORIGEN) && uri.size() > ORIGEN.size() && uri[ORIGEN.size()] == '/';
}

bool navegacion_permitida(std::string_view uri, Marco marco) {
  if (es_del_origen(uri)) return true;
  // A document the page builds inside a frame: nothing is fetched for it and
  // it keeps the page's security policy. Exact addresses only, as both
  // engines report them.
  return marco == Marco::interior && (uri == "about:srcdoc" || uri == "about:blank");
}

}  // namespace ventana::detalle
