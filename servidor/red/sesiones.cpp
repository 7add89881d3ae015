/*
 * Manages login sessions stored in the database. A session is found by the SHA-256 of its token,
 * tied to an active membership in one business, and expires a fixed time after its last use.
 * abrir_sesion creates one and builds the reply through respuesta_de_sesion, which lists every
 * active membership of the user.
 */
#include "sesiones.hpp"

#include "cripto.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"

std::vector<Membresia> membresias_activas(Base& base, const std::string& usuario_id) {
  std::vector<Membresia> lista;
  auto s = base.consulta(
      "SELECT n.id, n.nombre, m.rol FROM membresias m JOIN negocios n ON n.id = m.negocio_id "
      "WHERE m.usuario_id = ?1 AND m.activo = 1 ORDER BY n.nombre, n.id",
      usuario_id);
  while (s.paso()) lista.push_back({s.texto(0), s.texto(1), s.texto(2)});
  return lista;
}

std::optional<SesionActiva> sesion_de_token(Base& base, std::string_view token, std::string_view tipo,
                                            std::int64_t ahora_ms) {
  if (token.empty()) return std::nullopt;
  auto s = base.consulta(
      "SELECT s.id, s.usuario_id, s.negocio_id, s.tipo, m.rol, s.ultimo_uso_ms FROM sesiones s "
      "JOIN membresias m ON m.usuario_id = s.usuario_id AND m.negocio_id = s.negocio_id "
      "WHERE s.token_hash = ?1 AND m.activo = 1",
      sha256_hex(token));
  if (!s.paso()) return std::nullopt;
  SesionActiva activa{s.texto(0), s.texto(1), s.texto(2), s.texto(3), s.texto(4)};
  // A token presented with the other session type is refused but not revoked.
  if (activa.tipo != tipo) return std::nullopt;
  // Expiry slides: it is measured from the last use. The session is deleted once now reaches last
  // use plus DURACION_SESION_MS, exact equality included.
  if (s.entero(5) + DURACION_SESION_MS <= ahora_ms) {
    revocar_sesion(base, activa.id);
    return std::nullopt;
  }
  // Each successful lookup moves the last use forward, extending the session.
  base.cambiar("UPDATE sesiones SET ultimo_uso_ms = ?2 WHERE id = ?1", activa.id, ahora_ms);
  return activa;
}

void revocar_sesion(Base& base, const std::string& id) { base.cambiar("DELETE FROM sesiones WHERE id = ?1", id); }

std::int64_t revocar_sesiones_de(Base& base, const std::string& usuario_id, const std::string& excepto) {
  // excepto spares one session, such as the caller's own. An id that matches none removes them
  // all.
  return base.cambiar("DELETE FROM sesiones WHERE usuario_id = ?1 AND id <> ?2", usuario_id, excepto);
}

json respuesta_de_sesion(Base& base, const std::string& usuario_id, const std::string& negocio_id,
                         std::int64_t ahora_ms) {
  auto u = base.consulta("SELECT nombre, correo FROM usuarios WHERE id = ?1", usuario_id);
  if (!u.paso()) throw ErrorDeBase("usuario sin fila: " + usuario_id);
  std::string rol;
  json negocios = json::array();
  for (const auto& m : membresias_activas(base, usuario_id)) {
    if (m.negocio_id == negocio_id) rol = m.rol;
    negocios.push_back(
        {{"id", m.negocio_id}, {"nombre", m.nombre}, {"rol", m.rol}, {"actual", m.negocio_id == negocio_id}});
  }
  auto negocio = negocio_json(base, negocio_id, ahora_ms);
  // Both the business and an active membership in it are required. A session lacking either is
  // treated as a database inconsistency and throws.
  if (!negocio || rol.empty()) throw ErrorDeBase("sesion sin membresia activa");
  return {{"usuario", {{"id", usuario_id}, {"nombre", u.texto(0)}, {"correo", u.texto(1)}, {"rol", rol}}},
          {"negocio", *negocio},
          {"permisos", permisos_de(rol)},
          {"negocios", negocios}};
}

Respuesta abrir_sesion(Estado& e, int estado, const std::string& usuario_id, const std::string& negocio_id,
                       const std::string& tipo, std::string_view etiqueta, bool tls) {
  std::string token = token_nuevo();
  std::int64_t ahora = e.ahora();
  // Only the token's hash is stored; creada_ms and ultimo_uso_ms both take ?7.
  e.base().cambiar(
      "INSERT INTO sesiones(id, token_hash, usuario_id, negocio_id, tipo, etiqueta, creada_ms, "
      "ultimo_uso_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)",
      id_nuevo(), sha256_hex(token), usuario_id, negocio_id, tipo, etiqueta_limpia(etiqueta), ahora);
  e.base().cambiar("UPDATE membresias SET ultimo_ingreso_ms = ?3 WHERE usuario_id = ?1 AND negocio_id = ?2", usuario_id,
                   negocio_id, ahora);
  json cuerpo = respuesta_de_sesion(e.base(), usuario_id, negocio_id, ahora);
  // The desktop client gets the token in the body. The web client gets it only as an HttpOnly
  // cookie.
  if (tipo == "escritorio") {
    cuerpo["token"] = token;
    return con_json(estado, cuerpo);
  }
  Respuesta r = con_json(estado, cuerpo);
  r.cabeceras.emplace_back("Set-Cookie", cookie_de_sesion(token, tls));
  return r;
}

std::string etiqueta_limpia(std::string_view texto) {
  std::string salida;
  std::size_t pos = 0;
  auto limpio = recortar(texto);
  // Control characters (C0, DEL and C1) are dropped and do not count toward the limit of 60 kept
  // code points. The result is trimmed again because the cut can end in a space.
  for (int n = 0; n < 60 && pos < limpio.size();) {
    char32_t c = siguiente_codigo(limpio, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    agregar_utf8(salida, c);
    ++n;
  }
  return std::string(recortar(salida));
}
