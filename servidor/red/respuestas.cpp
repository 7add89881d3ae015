/*
 * Builds the API's HTTP responses: JSON bodies, error bodies with a code and a user-facing Spanish
 * message, and session cookies. It also holds small input checks shared by handlers. Every error
 * goes through error_api, so each carries the same "error" and "mensaje" fields.
 */
#include "respuestas.hpp"

Respuesta con_json(int estado, const json& cuerpo) { return Respuesta{.estado = estado, .cuerpo = volcar(cuerpo)}; }

Respuesta sin_contenido() { return Respuesta{.estado = 204, .cuerpo = {}, .tipo = {}}; }

Respuesta error_api(int estado, std::string_view codigo, std::string_view mensaje, const json& extra) {
  // Fields of extra are kept, but "error" and "mensaje" overwrite any of the same name. An extra
  // that is not an object is ignored.
  json cuerpo = extra.is_object() ? extra : json::object();
  cuerpo["error"] = codigo;
  cuerpo["mensaje"] = mensaje;
  return con_json(estado, cuerpo);
}

Respuesta error_sesion() { return error_api(401, "sesion", "Tu sesión se cerró. Entrá de nuevo para seguir."); }

Respuesta error_cuerpo_invalido() {
  return error_api(400, "datos_invalidos", "El pedido no trae datos que se puedan leer.");
}

Respuesta error_datos(std::string_view campo, std::string_view mensaje) {
  return error_api(400, "datos_invalidos", mensaje, {{"campo", campo}});
}

Respuesta error_permiso() {
  return error_api(403, "permiso", "Tu usuario no puede hacer esto. Pedíselo al dueño del negocio.");
}

Respuesta error_no_encontrado() { return error_api(404, "no_encontrado", "No encontramos lo que buscás."); }

Respuesta error_espera(std::int64_t segundos) {
  return error_api(429, "espera", "Por seguridad hay que esperar un poco antes de volver a intentar.",
                   {{"segundos", segundos}});
}

Respuesta error_origen() { return error_api(403, "origen", "Este pedido no vino de la página de Morvasta."); }

Respuesta error_interno_api() {
  return error_api(500, "interno", "El servidor tuvo un problema. Volvé a intentar en un momento.");
}

std::string cookie_de_sesion(std::string_view token, bool tls) {
  // Max-Age is in seconds, hence the division of the millisecond duration. Secure is added only
  // when serving over TLS.
  return std::string(NOMBRE_COOKIE) + "=" + std::string(token) +
         "; Path=/; Max-Age=" + std::to_string(DURACION_SESION_MS / 1000) + "; HttpOnly; SameSite=Strict" +
         (tls ? "; Secure" : "");
}

std::string cookie_borrada(bool tls) {
  // Uses the same attributes as the session cookie, with an empty value and Max-Age=0, so the
  // browser drops it.
  return std::string(NOMBRE_COOKIE) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict" + (tls ? "; Secure" : "");
}

// The pointer aims into p's body and stays valid only while p does. On nullptr, error holds the
// 400 to send.
const json* objeto_del_cuerpo(const Pedido& p, Respuesta& error) {
  if (!p.cuerpo_legible || !p.cuerpo || !p.cuerpo->is_object()) {
    error = error_cuerpo_invalido();
    return nullptr;
  }
  return &*p.cuerpo;
}

bool correo_valido(std::string_view correo) {
  auto t = recortar(correo);
  auto arroba = t.find('@');
  if (arroba == 0 || arroba == std::string_view::npos || t.find('@', arroba + 1) != std::string_view::npos)
    return false;
  std::size_t pos = 0;
  while (pos < t.size())
    if (es_espacio_unicode(siguiente_codigo(t, pos))) return false;
  auto dominio = t.substr(arroba + 1);
  // The domain needs a dot that is not its first character, with at least two characters after it.
  // "b.co" passes; ".com", "b.c" and an empty domain fail.
  for (std::size_t punto = dominio.find('.', 1); punto != std::string_view::npos; punto = dominio.find('.', punto + 1))
    if (caracteres(dominio.substr(punto + 1)) >= 2) return true;
  return false;
}

std::string nombre_limpio(std::string_view texto) {
  std::string salida;
  std::size_t pos = 0;
  auto t = recortar(texto);
  bool espacio = false;
  while (pos < t.size()) {
    char32_t c = siguiente_codigo(t, pos);
    if (es_espacio_unicode(c)) {
      espacio = true;
      continue;
    }
    // Runs of Unicode spaces become one ASCII space, added only before a following character. So "
    // Ana \t Pérez " gives "Ana Pérez".
    if (espacio && !salida.empty()) salida += ' ';
    espacio = false;
    agregar_utf8(salida, c);
  }
  return salida;
}

bool telefono_valido(std::string_view telefono) {
  int digitos = 0;
  for (char c : telefono) {
    if (c >= '0' && c <= '9') ++digitos;
    else if (std::string_view(" ()+.-").find(c) == std::string_view::npos) return false;
  }
  // Only digits and the listed punctuation are allowed, with 7 to 15 digits: "+54 (11) 4555-1234"
  // has 12.
  return digitos >= 7 && digitos <= 15;
}

std::string correo_normal(std::string_view correo) { return minusculas_ascii(recortar(correo)); }

std::optional<std::string> tipo_de_sesion(const json& cuerpo, const Pedido& p, Respuesta& error) {
  const std::string* tipo = texto_de(cuerpo, "tipo");
  if (!tipo || (*tipo != "escritorio" && *tipo != "web")) {
    error = error_datos("tipo", "Falta decir si entrás desde el programa o desde el navegador.");
    return std::nullopt;
  }
  if (*tipo == "web" && !p.de_la_pagina) {
    error = error_origen();
    return std::nullopt;
  }
  return *tipo;
}
