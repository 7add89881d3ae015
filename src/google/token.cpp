// The exchange of the authorization code at Google's token endpoint.
#include <string>

#include "google.hpp"
#include "pedido_backend.hpp"

namespace {

// 1 MiB, given to enviar_http as the cap on the answer.
constexpr std::size_t TOPE_DE_RESPUESTA = 1u << 20;
constexpr std::string_view SIN_CONEXION_CON_GOOGLE = "No se pudo hablar con Google. Revisa la conexion a internet.";

// application/x-www-form-urlencoded: every byte but the unreserved ones
// (RFC 3986) as %XX.
std::string escapar(std::string_view texto) {
  // The high nibble then the low nibble index HEX, so a space (0x20) gives %20 and '+' (0x2B)
  // gives %2B; reading bytes as unsigned char keeps those above 0x7F from shifting as negatives.
  constexpr char HEX[] = "0123456789ABCDEF";
  std::string salida;
  for (unsigned char c : texto) {
    bool libre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (libre) {
      salida += static_cast<char>(c);
    } else {
      salida += '%';
      salida += HEX[c >> 4];
      salida += HEX[c & 0xF];
    }
  }
  return salida;
}

// Why leer_json refused a body, without quoting it: the body could echo
// what was sent. The full parser tells where; what it accepts was too deep.
std::string por_que_no_es_json(std::string_view cuerpo) {
  try {
    json valor = json::parse(cuerpo);
    return "anidamiento demasiado profundo";
  } catch (const json::parse_error& e) {
    // e.byte is the position in the body, so the sentence points at a place without quoting any
    // text.
    return "error de sintaxis en el byte " + std::to_string(e.byte);
  } catch (const std::exception&) {
    return "numero fuera de rango";
  }
}

// A pointer into the parsed object, not a copy, or nullptr when the key is missing or not a
// string; it must not outlive the json it came from.
const std::string* texto_de(const json& objeto, const char* clave) {
  auto it = objeto.find(clave);
  return it != objeto.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::string formulario_de_token(std::string_view code, std::string_view cliente_id, std::string_view secreto,
                                std::string_view verificador, std::string_view redirect_uri) {
  // Each field value is escaped; only grant_type is a constant and goes in as written.
  std::string f = "code=" + escapar(code);
  f += "&client_id=" + escapar(cliente_id);
  f += "&client_secret=" + escapar(secreto);
  f += "&code_verifier=" + escapar(verificador);
  f += "&grant_type=authorization_code";
  f += "&redirect_uri=" + escapar(redirect_uri);
  return f;
}

Resultado<RespuestaHttp> pedir_token(const std::string& url, const std::string& formulario,
                                     std::chrono::milliseconds limite) {
  PeticionHttp p{.metodo = "POST", .url = url, .cuerpo = formulario, .limite = limite, .tope = TOPE_DE_RESPUESTA};
  // Accept asks for JSON, as cuenta_de_respuesta parses the body as JSON whatever the status.
  p.cabeceras = {{"Accept", "application/json"}, {"Content-Type", "application/x-www-form-urlencoded"}};
  auto r = enviar_http(p);
  if (!r) return fallo(std::string(SIN_CONEXION_CON_GOOGLE));
  return RespuestaHttp{r->estado, std::move(r->cuerpo)};
}

Resultado<registro> cuenta_de_respuesta(const RespuestaHttp& respuesta) {
  auto cuerpo = leer_json(respuesta.cuerpo);
  // A body that is not JSON fails first, whatever the HTTP status.
  if (!cuerpo) return fallo("Google contesto algo que no se entiende: " + por_que_no_es_json(respuesta.cuerpo));
  if (cuerpo->is_object()) {
    // An error field wins over the status code: a 400 with {"error":"invalid_grant"} reports
    // invalid_grant, with "sin detalle" when error_description is missing or not a string.
    if (const std::string* error = texto_de(*cuerpo, "error")) {
      const std::string* descripcion = texto_de(*cuerpo, "error_description");
      return fallo("Google rechazo el inicio de sesion: " + *error + " (" +
                   (descripcion ? *descripcion : std::string("sin detalle")) + ")");
    }
  }
  // Only without an error field does a non-2xx status fail on its number; a 500 with {} gives
  // "codigo 500".
  if (respuesta.estado < 200 || respuesta.estado > 299)
    return fallo("Google contesto con el codigo " + std::to_string(respuesta.estado) + ".");
  // A 2xx body that is JSON but not an object, or lacks a text id_token, stops here.
  const std::string* id_token = cuerpo->is_object() ? texto_de(*cuerpo, "id_token") : nullptr;
  if (!id_token)
    return fallo(
        "Google acepto el inicio de sesion pero no devolvio la identidad de la cuenta. Suele significar que "
        "falto el permiso openid.");
  // The payload is read without checking its signature; a token without a text sub fails here.
  auto identidad = identidad_de_id_token(*id_token);
  if (!identidad) return fallo("No se pudo leer el identificador de la cuenta.");
  registro cuenta;
  cuenta["numero"] = identidad->sub;
  // email is "" when the token has none, so correo is always present in the answer.
  cuenta["correo"] = identidad->email;
  // The proof for the back end, which checks Google's signature and that
  // the token names this account before it trusts either member.
  cuenta["idToken"] = *id_token;
  return cuenta;
}
