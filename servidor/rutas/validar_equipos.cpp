/*
 * Validates pieces of device-area requests: a consent record rebuilt in its stored shape, an
 * optional trimmed text member with a length limit, and an order rejection turned into an API
 * answer. A failed check is reported through the out-parameter (`error` or `ok`), and the return
 * value is then empty.
 */
#include "validar_equipos.hpp"

#include "fechas.hpp"
#include "respuestas.hpp"

std::optional<json> consentimiento_valido(const json& c, Respuesta& error) {
  // Stores the 400 answer under the consentimiento field and yields an empty result, so each
  // failed check is one return.
  auto malo = [&](std::string_view mensaje) {
    error = error_datos("consentimiento", mensaje);
    return std::nullopt;
  };
  if (!c.is_object()) return malo("Falta lo que firmó el cliente.");
  const std::string* version = texto_de(c, "version");
  const std::string* fecha = texto_de(c, "fecha");
  auto firmado = c.find("firmado"), localizacion = c.find("localizacion");
  if (!version || recortar(*version).empty() || caracteres(*version) > 40 || !fecha || !mediodia_utc(*fecha) ||
      firmado == c.end() || !firmado->is_boolean() || localizacion == c.end() || !localizacion->is_boolean())
    return malo("La autorización lleva su versión, si firmó, si autorizó la localización y la fecha.");
  // Location consent without lock consent is refused, but both false is accepted.
  if (*localizacion == true && *firmado != true)
    return malo("La autorización de localización va junto con la de bloqueo.");
  return json{{"version", std::string(recortar(*version))},
              {"firmado", *firmado},
              {"localizacion", *localizacion},
              {"fecha", *fecha}};
}

std::optional<std::string> texto_opcional(const json& cuerpo, const char* clave, std::size_t maximo, bool& ok) {
  ok = true;
  auto it = cuerpo.find(clave);
  if (it == cuerpo.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    ok = false;
    return std::nullopt;
  }
  std::string t(recortar(it->get<std::string>()));
  // Characters are counted after trimming. Too long sets ok to false, which tells it apart from a
  // blank value.
  if (caracteres(t) > maximo) ok = false;
  if (t.empty() || !ok) return std::nullopt;
  return t;
}

Respuesta respuesta_de_rechazo(const RechazoDeOrden& r) {
  return error_api(r.estado, r.codigo, r.mensaje, r.campo.empty() ? json::object() : json{{"campo", r.campo}});
}
