#include "mensaje.hpp"

#include <optional>

namespace ventana::detalle {

Resultado<json> leer_mensaje(std::string_view texto) {
  if (texto.size() > MENSAJE_MAXIMO) return fallo("mensaje ilegible o demasiado grande");
  auto mensaje = leer_json_sin_repetidas(texto);
  if (mensaje && mensaje->is_object()) return std::move(*mensaje);
  if (!mensaje && leer_json(texto)) return fallo("mensaje ilegible: un miembro repetido");
  return fallo("mensaje ilegible o demasiado grande");
}

// Written around the value's own text: copying the value into an envelope
// object first would copy the whole answer once more.
std::string sobre_de_respuesta(const Resultado<registro>& resultado) {
  if (resultado) return R"({"ok":true,"valor":)" + volcar(*resultado) + "}";
  return R"({"ok":false,"error":)" + volcar(registro(resultado.error())) + "}";
}

namespace {

// A member read only when it holds text: the page's message is outside input.
std::optional<std::string> texto_de(const json& mensaje, const char* clave) {
  auto it = mensaje.find(clave);
  if (it == mensaje.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

void atender_mensaje(const json& mensaje, Entorno& entorno, const Ganchos& ganchos,
                     const std::function<Resultado<registro>(const std::string&)>& operar_ventana,
                     const std::function<void(Resultado<registro>)>& responder) {
  const auto op = texto_de(mensaje, "op");
  if (op == "ventana") {
    auto accion = texto_de(mensaje, "accion");
    responder(accion ? operar_ventana(*accion) : fallo("operación de ventana no permitida"));
    return;
  }
  auto nombre = texto_de(mensaje, "nombre");
  if (op != "invocar" || !nombre) {
    responder(fallo("mensaje no reconocido"));
    return;
  }
  Llamada llamada{*nombre, mensaje.value("args", json::object()), responder};
  if (!ganchos.manejar || !ganchos.manejar(entorno, std::move(llamada)))
    responder(fallo(ganchos.rechazo ? ganchos.rechazo(*nombre) : "comando desconocido"));
}

}  // namespace ventana::detalle
