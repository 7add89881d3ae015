#include "mensaje.hpp"

namespace ventana::detalle {

Resultado<json> leer_mensaje(std::string_view texto) {
  if (texto.size() > MENSAJE_MAXIMO) return fallo("mensaje ilegible o demasiado grande");
  auto mensaje = leer_json_sin_repetidas(texto);
  if (mensaje && mensaje->is_object()) return std::move(*mensaje);
  if (!mensaje && leer_json(texto)) return fallo("mensaje ilegible: un miembro repetido");
  return fallo("mensaje ilegible o demasiado grande");
}

}  // namespace ventana::detalle
