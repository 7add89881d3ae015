// Sign-in, the current session, sign-out, business switch, password change
// and the list of open sessions.
#include "areas.hpp"
#include "claves.hpp"
#include "fechas.hpp"
#include "respuestas.hpp"
#include "sesiones.hpp"

namespace {
// Sign-in failures are keyed per normalized email in entrar, and password-change failures per user
// in cambiar_clave; both limits take 5 and fifteen minutes' worth of milliseconds (15 × 60 × 1000
// = 900,000).
constexpr Limite FALLAS_AL_ENTRAR{5, 15 * 60 * 1000};
constexpr Limite FALLAS_DE_CLAVE{5, 15 * 60 * 1000};
constexpr std::size_t CLAVE_MAXIMA = 1024;  // bytes; bounds the hashing work per request

// Every failed sign-in gets this one answer, whether the password was wrong, too long, or the
// email unknown, so the reply never tells them apart.
Respuesta credenciales() {
  return error_api(401, "credenciales", "El correo o la contraseña no coinciden. Revisalos y volvé a intentar.");
}

Respuesta negocio_ajeno() { return error_api(403, "negocio_ajeno", "No trabajás en ese negocio."); }

// The optional business of a sign-in: trimmed text, absent when blank.
std::optional<std::optional<std::string>> negocio_pedido(const json& c) {
  // The nested optional has three outcomes: outer empty when negocioId is not text; inner empty
  // when it is missing, null or blank after trimming ("  " counts as blank); otherwise the trimmed
  // id.
  auto it = c.find("negocioId");
  if (it == c.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return std::nullopt;
  std::string id(recortar(it->get<std::string>()));
  return id.empty() ? std::optional<std::string>() : std::optional<std::string>(id);
}

// A 200 that opens no session: the client is expected to sign in again with one of these ids as
// negocioId.
Respuesta elegir_negocio(const std::vector<Membresia>& negocios) {
  json lista = json::array();
  for (const auto& m : negocios) lista.push_back({{"id", m.negocio_id}, {"nombre", m.nombre}, {"rol", m.rol}});
  return con_json(200, {{"elegirNegocio", true}, {"negocios", lista}});
}

Respuesta entrar(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* correo = texto_de(*c, "correo");
  const std::string* clave = texto_de(*c, "clave");
  if (!correo || recortar(*correo).empty()) return error_datos("correo", "Escribí tu correo.");
  if (!clave || clave->empty()) return error_datos("clave", "Escribí tu contraseña.");
  auto tipo = tipo_de_sesion(*c, p, error);
  if (!tipo) return error;
  auto negocio_id = negocio_pedido(*c);
  if (!negocio_id) return error_datos("negocioId", "No entendimos en qué negocio querés entrar.");

  // The key uses the normalized email, so spellings that normalize alike share one failure count.
  std::string limite = "entrar:" + correo_normal(*correo);
  if (auto segundos = e.limitador.espera(limite, FALLAS_AL_ENTRAR, e.ahora())) return error_espera(*segundos);
  // Counted before the check, which runs with the lock released: attempts
  // made at once must not all pass the limit. A success forgets them.
  e.limitador.anotar(limite, e.ahora());
  // Passwords over CLAVE_MAXIMA are refused without being hashed; the attempt was already counted,
  // so they also use up the limit.
  auto usuario = clave->size() > CLAVE_MAXIMA ? std::nullopt : usuario_con_clave(e, correo_normal(*correo), *clave);
  if (!usuario) return credenciales();
  e.limitador.olvidar(limite);
  const std::string& usuario_id = *usuario;

  auto negocios = membresias_activas(e.base(), usuario_id);
  if (negocios.empty())
    return error_api(403, "sin_negocio", "Tu usuario no está activo en ningún negocio. Pedile al dueño que te active.");
  // An explicit negocioId must match an active membership, or the answer is 403. Without one, a
  // single membership is taken directly, and two or more return the list to choose from.
  std::string elegido;
  if (*negocio_id) {
    for (const auto& m : negocios)
      if (m.negocio_id == **negocio_id) elegido = m.negocio_id;
    if (elegido.empty()) return negocio_ajeno();
  } else if (negocios.size() == 1) {
    elegido = negocios[0].negocio_id;
  } else {
    return elegir_negocio(negocios);
  }
  const std::string* etiqueta = texto_de(*c, "etiqueta");
  return abrir_sesion(e, 200, usuario_id, elegido, *tipo, etiqueta ? *etiqueta : "", p.tls);
}

Respuesta yo(Estado& e, const Pedido& p) {
  return con_json(200, respuesta_de_sesion(e.base(), p.sesion->usuario_id, p.sesion->negocio_id, e.ahora()));
}

Respuesta salir(Estado& e, const Pedido& p) {
  // No body, or an empty object.
  if (!p.cuerpo_legible || (p.cuerpo && !p.cuerpo->is_object())) return error_cuerpo_invalido();
  revocar_sesion(e.base(), p.sesion->id);
  Respuesta r = sin_contenido();
  // Only a web session gets a cookie-clearing header; other session types are just revoked.
  if (p.sesion->tipo == "web") r.cabeceras.emplace_back("Set-Cookie", cookie_borrada(p.tls));
  return r;
}

Respuesta cambiar_negocio(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto negocio_id = negocio_pedido(*c);
  if (!negocio_id || !*negocio_id) return error_datos("negocioId", "Elegí un negocio.");
  // Switching is allowed only into a business where the user's membership is active, checked
  // against the current list rather than the session.
  bool es_mio = false;
  for (const auto& m : membresias_activas(e.base(), p.sesion->usuario_id))
    es_mio = es_mio || m.negocio_id == **negocio_id;
  if (!es_mio) return negocio_ajeno();
  // The label is read before revoking, so the new session keeps the old session's label.
  auto s = e.base().consulta("SELECT etiqueta FROM sesiones WHERE id = ?1", p.sesion->id);
  std::string etiqueta = s.paso() ? s.texto(0) : "";
  // The old token must not outlive the switch.
  revocar_sesion(e.base(), p.sesion->id);
  return abrir_sesion(e, 200, p.sesion->usuario_id, **negocio_id, p.sesion->tipo, etiqueta, p.tls);
}

Respuesta cambiar_clave(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* actual = texto_de(*c, "claveActual");
  const std::string* nueva = texto_de(*c, "claveNueva");
  if (!actual || actual->empty()) return error_datos("claveActual", "Escribí tu clave actual.");
  if (!nueva || caracteres(*nueva) < 8) return error_datos("claveNueva", "Usá al menos 8 caracteres.");
  if (nueva->size() > CLAVE_MAXIMA) return error_datos("claveNueva", "Esa clave es demasiado larga.");
  // The key is the user id, not the session, so retries from several sessions of one user share
  // the count.
  std::string limite = "clave:" + p.sesion->usuario_id;
  if (auto segundos = e.limitador.espera(limite, FALLAS_DE_CLAVE, e.ahora())) return error_espera(*segundos);
  // Counted before the checks, which run with the lock released (see entrar).
  e.limitador.anotar(limite, e.ahora());
  // The new hash first: the current password's check then stands right
  // before the write, with nothing read in between.
  const std::string hash = hash_nuevo(e, *nueva);
  // A wrong current password is a refusal (400), not the end of the session.
  if (actual->size() > CLAVE_MAXIMA || !hash_que_coincide(e, p.sesion->usuario_id, *actual))
    return error_api(400, "clave_actual", "La clave actual no es esa. Revisala y volvé a intentar.");
  // The counter is forgotten only after the current password checks out, so wrong guesses keep
  // adding up toward the limit.
  e.limitador.olvidar(limite);
  e.base().cambiar("UPDATE usuarios SET clave_hash = ?2 WHERE id = ?1", p.sesion->usuario_id, hash);
  // The password is written first, then sessions are revoked with the current session's id passed
  // along.
  revocar_sesiones_de(e.base(), p.sesion->usuario_id, p.sesion->id);
  return sin_contenido();
}

Respuesta listar_sesiones(Estado& e, const Pedido& p) {
  // Only sessions used within the last DURACION_SESION_MS are listed, most recently used first,
  // with the id breaking ties so the order stays stable.
  auto s = e.base().consulta(
      "SELECT s.id, s.tipo, s.etiqueta, n.nombre, s.creada_ms, s.ultimo_uso_ms FROM sesiones s "
      "JOIN negocios n ON n.id = s.negocio_id WHERE s.usuario_id = ?1 AND s.ultimo_uso_ms > ?2 "
      "ORDER BY s.ultimo_uso_ms DESC, s.id",
      p.sesion->usuario_id, e.ahora() - DURACION_SESION_MS);
  json lista = json::array();
  while (s.paso()) {
    json item = {{"id", s.texto(0)},
                 {"tipo", s.texto(1)},
                 {"negocio", s.texto(3)},
                 {"actual", s.texto(0) == p.sesion->id},
                 {"creadaAt", instante_iso(s.entero(4))},
                 {"ultimoUsoAt", instante_iso(s.entero(5))}};
    // A label is included only when it isn't empty.
    if (!s.texto(2).empty()) item["etiqueta"] = s.texto(2);
    lista.push_back(item);
  }
  return con_json(200, lista);
}

Respuesta cerrar_otra_sesion(Estado& e, const Pedido& p) {
  const std::string& id = p.parametros[0];
  // The delete is scoped to the caller's own user, so another user's session id affects zero rows
  // and gets the same 404 as an unknown id.
  if (e.base().cambiar("DELETE FROM sesiones WHERE id = ?1 AND usuario_id = ?2", id, p.sesion->usuario_id) == 0)
    return error_no_encontrado();
  Respuesta r = sin_contenido();
  // Closing one's own current web session this way also clears its cookie, just as salir does.
  if (id == p.sesion->id && p.sesion->tipo == "web") r.cabeceras.emplace_back("Set-Cookie", cookie_borrada(p.tls));
  return r;
}
}  // namespace

// Sign-in is the only public route here; every other route requires a session.
void rutas_de_auth(Rutas& api) {
  api.agregar("POST", "/api/auth/entrar", Acceso::publico, entrar);
  api.agregar("GET", "/api/auth/yo", Acceso::sesion, yo);
  api.agregar("POST", "/api/auth/salir", Acceso::sesion, salir);
  api.agregar("POST", "/api/auth/cambiar-negocio", Acceso::sesion, cambiar_negocio);
  api.agregar("POST", "/api/auth/clave", Acceso::sesion, cambiar_clave);
  api.agregar("GET", "/api/auth/sesiones", Acceso::sesion, listar_sesiones);
  api.agregar("DELETE", "/api/auth/sesiones/:id", Acceso::sesion, cerrar_otra_sesion);
}
