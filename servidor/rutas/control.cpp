// Test-mode routes under /__prueba/ (only with --prueba). They are the
// witnesses and levers of the host's tests; servidor/README.md gives their
// shapes.
#include "areas.hpp"
#include "cripto.hpp"
#include "fechas.hpp"
#include "respuestas.hpp"
#include "semilla.hpp"
#include "sesiones.hpp"

namespace {
// Every refusal here is a 400 "datos_invalidos" carrying the given text.
Respuesta rechazo(const std::string& por_que) { return error_api(400, "datos_invalidos", por_que); }

Respuesta agregar_falla(Estado& e, const Pedido& p) {
  if (!p.cuerpo) return rechazo("a fault is a JSON object");
  auto falla = leer_falla(*p.cuerpo);
  if (!falla) return rechazo(falla.error());
  e.fallas.agregar(*falla);
  return con_json(201, falla_a_json(*falla));
}

Respuesta listar_fallas(Estado& e, const Pedido&) { return con_json(200, e.fallas.listar()); }

Respuesta vaciar_fallas(Estado& e, const Pedido&) {
  e.fallas.vaciar();
  return sin_contenido();
}

Respuesta listar_pedidos(Estado& e, const Pedido&) { return con_json(200, e.pedidos.listar()); }

Respuesta soltar(Estado& e, const Pedido&) {
  e.soltar_retenidos();
  return sin_contenido();
}

Respuesta vaciar_pedidos(Estado& e, const Pedido&) {
  e.pedidos.vaciar();
  return sin_contenido();
}

// {"token": ...}, {"correo": ...} or {"todas": true}: the server forgets
// those sessions, as when they expire on its side.
Respuesta revocar(Estado& e, const Pedido& p) {
  // Exactly one form is used, tried in order: token, then correo, then todas.
  if (!p.cuerpo || !p.cuerpo->is_object()) return rechazo("{token}, {correo} or {todas: true}");
  const json& c = *p.cuerpo;
  std::int64_t n = 0;
  if (const std::string* token = texto_de(c, "token")) {
    // Sessions are matched by the SHA-256 hex of the token, the form the table keeps in
    // token_hash.
    n = e.base().cambiar("DELETE FROM sesiones WHERE token_hash = ?1", sha256_hex(*token));
  } else if (const std::string* correo = texto_de(c, "correo")) {
    // The address goes through correo_normal before it is compared with usuarios.correo.
    n = e.base().cambiar("DELETE FROM sesiones WHERE usuario_id IN (SELECT id FROM usuarios WHERE correo = ?1)",
                         correo_normal(*correo));
  } else if (c.value("todas", false) == true) {
    n = e.base().cambiar("DELETE FROM sesiones");
  } else {
    return rechazo("{token}, {correo} or {todas: true}");
  }
  // Answers how many session rows were deleted, which is 0 when none matched.
  return con_json(200, {{"revocadas", n}});
}

Respuesta reiniciar(Estado& e, const Pedido&) {
  e.reiniciar();
  return sin_contenido();
}

Respuesta leer_fecha(Estado& e, const Pedido&) {
  return con_json(200, {{"ahoraMs", e.ahora()}, {"iso", instante_iso(e.ahora())}});
}

// The instants the API can write: 1970-01-01 to 9999-12-31T23:59:59.999Z.
// Anything further would overflow the clock's offset.
constexpr std::int64_t ULTIMO_INSTANTE_MS = 253'402'300'799'999;

bool instante_valido(const json& v) {
  // Unsigned numbers are compared as uint64, so one above the int64 range is refused rather than
  // wrapped.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(ULTIMO_INSTANTE_MS);
  return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= ULTIMO_INSTANTE_MS;
}

// {"ahoraMs": n} or {"fecha": "YYYY-MM-DD"} (noon UTC); the clock keeps
// running from there, or with "quieto": true stays there until it is set
// again, so the simulated phones move only when a test says.
Respuesta fijar_fecha(Estado& e, const Pedido& p) {
  if (!p.cuerpo || !p.cuerpo->is_object()) return rechazo("{ahoraMs} or {fecha}");
  const json& c = *p.cuerpo;
  const auto quieto = c.find("quieto");
  // A quieto that is not a boolean is refused before any instant is read.
  if (quieto != c.end() && !quieto->is_boolean()) return rechazo("quieto: true or false");
  std::int64_t instante = 0;
  // ahoraMs wins when both are sent; a non-integer ahoraMs such as 1.5 falls through to fecha, and
  // without one it is refused.
  if (auto it = c.find("ahoraMs"); it != c.end() && it->is_number_integer()) {
    if (!instante_valido(*it)) return rechazo("ahoraMs: from 0 to " + std::to_string(ULTIMO_INSTANTE_MS));
    instante = it->get<std::int64_t>();
  } else if (const std::string* fecha = texto_de(c, "fecha"); fecha && mediodia_utc(*fecha)) {
    instante = *mediodia_utc(*fecha);
  } else {
    return rechazo("{ahoraMs: whole number} or {fecha: \"YYYY-MM-DD\"}");
  }
  // Absent or false quieto sets the clock and lets it run; true stops it at that instant.
  if (quieto != c.end() && quieto->get<bool>()) {
    e.detener_en(instante);
  } else {
    e.fijar_ahora(instante);
  }
  // Answers the same as GET /__prueba/fecha, showing the clock after the change.
  return leer_fecha(e, p);
}

Respuesta reloj_real(Estado& e, const Pedido& p) {
  // No instant returns the clock to the real time.
  e.fijar_ahora(std::nullopt);
  return leer_fecha(e, p);
}

Respuesta listar_correos(Estado& e, const Pedido&) { return con_json(200, e.correos()); }

Respuesta vaciar_correos(Estado& e, const Pedido&) {
  e.vaciar_correos();
  return sin_contenido();
}

Respuesta listar_diario(Estado& e, const Pedido&) { return con_json(200, e.diario); }

Respuesta vaciar_diario(Estado& e, const Pedido&) {
  // The log and diario_visto are emptied together.
  e.diario = json::array();
  e.diario_visto.clear();
  return sin_contenido();
}

Respuesta listar_actualizaciones(Estado& e, const Pedido&) { return con_json(200, e.actualizaciones); }

Respuesta fijar_actualizaciones(Estado& e, const Pedido& p) {
  // A missing body is refused with the same message as a malformed list.
  auto lista = p.cuerpo ? leer_actualizaciones(*p.cuerpo) : fallo("a list of update records");
  if (!lista) return rechazo(lista.error());
  e.actualizaciones = *lista;
  return sin_contenido();
}
}  // namespace

// Every route here is public, with no session or permission.
void registrar_control(Rutas& c) {
  c.agregar("POST", "/__prueba/fallas", Acceso::publico, agregar_falla);
  c.agregar("GET", "/__prueba/fallas", Acceso::publico, listar_fallas);
  c.agregar("DELETE", "/__prueba/fallas", Acceso::publico, vaciar_fallas);
  c.agregar("POST", "/__prueba/soltar", Acceso::publico, soltar);
  c.agregar("GET", "/__prueba/pedidos", Acceso::publico, listar_pedidos);
  c.agregar("DELETE", "/__prueba/pedidos", Acceso::publico, vaciar_pedidos);
  c.agregar("POST", "/__prueba/revocar", Acceso::publico, revocar);
  c.agregar("POST", "/__prueba/reiniciar", Acceso::publico, reiniciar);
  c.agregar("GET", "/__prueba/fecha", Acceso::publico, leer_fecha);
  c.agregar("PUT", "/__prueba/fecha", Acceso::publico, fijar_fecha);
  c.agregar("DELETE", "/__prueba/fecha", Acceso::publico, reloj_real);
  c.agregar("GET", "/__prueba/correos", Acceso::publico, listar_correos);
  c.agregar("DELETE", "/__prueba/correos", Acceso::publico, vaciar_correos);
  c.agregar("GET", "/__prueba/diario", Acceso::publico, listar_diario);
  c.agregar("DELETE", "/__prueba/diario", Acceso::publico, vaciar_diario);
  c.agregar("GET", "/__prueba/actualizaciones", Acceso::publico, listar_actualizaciones);
  c.agregar("PUT", "/__prueba/actualizaciones", Acceso::publico, fijar_actualizaciones);
  // The device routes are registered after these.
  registrar_control_de_equipos(c);
}
