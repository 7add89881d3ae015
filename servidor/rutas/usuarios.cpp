// The people of the business: the list, a new person (or an account that
// already works elsewhere joining this business), and changes of role,
// access and password. Who may change whom is decided here, not only by
// what the interface offers. Every query names the session's own business.
#include "areas.hpp"
#include "claves.hpp"
#include "cripto.hpp"
#include "fechas.hpp"
#include "idempotencia.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"
#include "sesiones.hpp"

namespace {
constexpr std::size_t CLAVE_MAXIMA = 1024;  // bytes; bounds the hashing work per request

struct Miembro {
  std::string id, nombre, correo, rol;
  bool activo = true;
  std::optional<std::int64_t> ultimo_ingreso_ms;
};

json persona_json(const Miembro& m) {
  return {{"id", m.id},
          {"nombre", m.nombre},
          {"correo", m.correo},
          {"rol", m.rol},
          {"activo", m.activo},
          {"ultimoIngresoAt", m.ultimo_ingreso_ms ? json(instante_iso(*m.ultimo_ingreso_ms)) : json(nullptr)}};
}

// Active first, then by role (owner down to collector), then by name.
std::vector<Miembro> miembros(Base& base, const std::string& negocio_id, const std::string& solo = {}) {
  auto s = base.consulta(
      "SELECT u.id, u.nombre, u.correo, m.rol, m.activo, m.ultimo_ingreso_ms FROM membresias m "
      "JOIN usuarios u ON u.id = m.usuario_id WHERE m.negocio_id = ?1 AND (?2 = '' OR u.id = ?2) "
      "ORDER BY m.activo DESC, CASE m.rol WHEN 'DUENO' THEN 0 WHEN 'ADMIN' THEN 1 WHEN 'VENDEDOR' THEN 2 ELSE 3 END, "
      "u.nombre, u.id",
      negocio_id, solo);
  std::vector<Miembro> lista;
  while (s.paso()) {
    Miembro m{s.texto(0), s.texto(1), s.texto(2), s.texto(3), s.entero(4) != 0};
    if (!s.es_nulo(5)) m.ultimo_ingreso_ms = s.entero(5);
    lista.push_back(std::move(m));
  }
  return lista;
}

// The owner gives any role; an administrator, sellers and collectors.
bool puede_dar(const std::string& mio, const std::string& rol) {
  if (mio == "DUENO") return es_rol(rol);
  return mio == "ADMIN" && (rol == "VENDEDOR" || rol == "COBRADOR");
}

Respuesta rechazo(std::string_view mensaje) { return error_api(403, "permiso", mensaje); }

std::optional<Respuesta> clave_invalida(const std::string* clave, const char* campo) {
  if (!clave || caracteres(*clave) < 8) return error_datos(campo, "La clave necesita al menos 8 caracteres.");
  if (clave->size() > CLAVE_MAXIMA) return error_datos(campo, "Esa clave es demasiado larga.");
  return std::nullopt;
}

Respuesta listar(Estado& e, const Pedido& p) {
  json lista = json::array();
  for (const auto& m : miembros(e.base(), p.sesion->negocio_id)) lista.push_back(persona_json(m));
  return con_json(200, lista);
}

// An account that already exists joins with its own name and password;
// the person is told by e-mail.
Respuesta sumar_cuenta(Estado& e, const Pedido& p, const std::string& usuario_id, const std::string& correo,
                       const std::string& rol) {
  const std::string& negocio = p.sesion->negocio_id;
  auto ya = miembros(e.base(), negocio, usuario_id);
  if (!ya.empty())
    return error_api(409, "ya_en_el_negocio",
                     ya[0].activo ? "Esa persona ya está en este negocio."
                                  : "Esa persona ya está en la lista, desactivada: volvé a activarla desde ahí.");
  e.base().cambiar("INSERT INTO membresias(usuario_id, negocio_id, rol, activo) VALUES (?1, ?2, ?3, 1)", usuario_id,
                   negocio, rol);
  auto n = e.base().consulta("SELECT nombre FROM negocios WHERE id = ?1", negocio);
  e.enviar_correo(correo, "Te sumaron a " + (n.paso() ? n.texto(0) : std::string("un negocio")) + " en Morvasta", "");
  json cuerpo = persona_json(miembros(e.base(), negocio, usuario_id).at(0));
  cuerpo["cuentaExistente"] = true;
  return con_json(201, cuerpo);
}

Respuesta crear(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* nombre_dado = texto_de(*c, "nombre");
  const std::string* correo_dado = texto_de(*c, "correo");
  const std::string* rol = texto_de(*c, "rol");
  std::string nombre = nombre_dado ? nombre_limpio(*nombre_dado) : "";
  if (caracteres(nombre) < 2 || caracteres(nombre) > 80)
    return error_datos("nombre", "Escribí el nombre, hasta 80 letras.");
  if (!correo_dado || !correo_valido(*correo_dado) || correo_dado->size() > 254)
    return error_datos("correo", "Escribí un correo completo.");
  if (!rol || !es_rol(*rol)) return error_datos("rol", "Elegí el rol.");
  if (!puede_dar(p.sesion->rol, *rol)) return rechazo("Solo el dueño da el rol de dueño o de administrador.");
  if (auto mala = clave_invalida(texto_de(*c, "clave"), "clave")) return *mala;
  const std::string correo = correo_normal(*correo_dado);
  // Hashed before the transaction, with the lock released; unused when the
  // account already exists.
  const std::string hash = hash_nuevo(e, *texto_de(*c, "clave"));
  return en_una_transaccion(e, [&] {
    auto u = e.base().consulta("SELECT id FROM usuarios WHERE correo = ?1", correo);
    if (u.paso()) return sumar_cuenta(e, p, u.texto(0), correo, *rol);
    std::string id = id_nuevo();
    e.base().cambiar("INSERT INTO usuarios(id, nombre, correo, clave_hash) VALUES (?1, ?2, ?3, ?4)", id, nombre, correo,
                     hash);
    e.base().cambiar("INSERT INTO membresias(usuario_id, negocio_id, rol, activo) VALUES (?1, ?2, ?3, 1)", id,
                     p.sesion->negocio_id, *rol);
    return con_json(201, persona_json(miembros(e.base(), p.sesion->negocio_id, id).at(0)));
  });
}

// Who may change whom, before looking at what changes.
std::optional<Respuesta> fuera_de_alcance(Base& base, const SesionActiva& yo, const Miembro& otro,
                                          const std::string& cambio) {
  if (otro.id == yo.usuario_id) return rechazo("Sos vos. Tu clave se cambia en Mi cuenta.");
  if (yo.rol == "ADMIN" && (otro.rol == "DUENO" || otro.rol == "ADMIN"))
    return rechazo("Solo el dueño cambia a otro dueño o administrador.");
  if (cambio != "clave" && otro.rol == "DUENO" && otro.activo) {
    auto s = base.consulta("SELECT COUNT(*) FROM membresias WHERE negocio_id = ?1 AND rol = 'DUENO' AND activo = 1",
                           yo.negocio_id);
    s.paso();
    if (s.entero(0) <= 1) return rechazo("Es el único dueño activo: el negocio siempre necesita uno.");
  }
  if (cambio != "activo" && !otro.activo)
    return error_api(409, "usuario_inactivo",
                     "Esa persona está desactivada: volvé a activarla antes de cambiarle el rol o la clave.");
  return std::nullopt;
}

Respuesta cambiar_rol(Base& base, const Pedido& p, const Miembro& otro, const json& valor) {
  if (!valor.is_string() || !es_rol(valor.get<std::string>())) return error_datos("rol", "Elegí el rol.");
  std::string rol = valor;
  if (!puede_dar(p.sesion->rol, rol)) return rechazo("Solo el dueño da el rol de dueño o de administrador.");
  base.cambiar("UPDATE membresias SET rol = ?3 WHERE usuario_id = ?1 AND negocio_id = ?2", otro.id,
               p.sesion->negocio_id, rol);
  return con_json(200, persona_json(miembros(base, p.sesion->negocio_id, otro.id).at(0)));
}

// Switching someone off closes the sessions they have open in this business.
Respuesta cambiar_acceso(Base& base, const Pedido& p, const Miembro& otro, const json& valor) {
  if (!valor.is_boolean()) return error_datos("activo", "Decí si puede entrar o no.");
  base.cambiar("UPDATE membresias SET activo = ?3 WHERE usuario_id = ?1 AND negocio_id = ?2", otro.id,
               p.sesion->negocio_id, valor.get<bool>());
  if (!valor.get<bool>())
    base.cambiar("DELETE FROM sesiones WHERE usuario_id = ?1 AND negocio_id = ?2", otro.id, p.sesion->negocio_id);
  return con_json(200, persona_json(miembros(base, p.sesion->negocio_id, otro.id).at(0)));
}

// A password is the account's, in every business it works for: only an
// account that works for this business alone gets it set from here, or an
// administrator of one shop could take over a person's account in another.
// `hash` is the new password's, made before the transaction.
Respuesta cambiar_clave_de(Base& base, const Pedido& p, const Miembro& otro, const json& valor,
                           const std::string& hash) {
  const std::string* clave = valor.get_ptr<const std::string*>();
  if (auto mala = clave_invalida(clave, "clave")) return *mala;
  auto s = base.consulta("SELECT COUNT(*) FROM membresias WHERE usuario_id = ?1 AND negocio_id <> ?2", otro.id,
                         p.sesion->negocio_id);
  s.paso();
  if (s.entero(0) > 0)
    return rechazo(
        "Esa persona usa su cuenta también en otro negocio: la clave la cambia ella desde Mi cuenta, o con "
        "«Olvidé mi contraseña».");
  base.cambiar("UPDATE usuarios SET clave_hash = ?2 WHERE id = ?1", otro.id, hash);
  revocar_sesiones_de(base, otro.id);
  return con_json(200, persona_json(miembros(base, p.sesion->negocio_id, otro.id).at(0)));
}

// Exactly one of {rol}, {activo} or {clave}.
Respuesta cambiar(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  if (c->size() != 1 || !(c->contains("rol") || c->contains("activo") || c->contains("clave")))
    return error_datos("cambio", "Cambiá una sola cosa por vez: el rol, el acceso o la clave.");
  const std::string cambio = c->begin().key();
  // A new password is hashed before the transaction, with the lock released.
  const std::string* clave = c->begin().value().get_ptr<const std::string*>();
  const std::string hash = cambio == "clave" && !clave_invalida(clave, "clave") ? hash_nuevo(e, *clave) : "";
  return en_una_transaccion(e, [&] {
    auto otros = miembros(e.base(), p.sesion->negocio_id, p.parametros[0]);
    if (otros.empty()) return error_no_encontrado();
    if (auto no = fuera_de_alcance(e.base(), *p.sesion, otros[0], cambio)) return *no;
    const json& valor = c->begin().value();
    if (cambio == "rol") return cambiar_rol(e.base(), p, otros[0], valor);
    if (cambio == "activo") return cambiar_acceso(e.base(), p, otros[0], valor);
    return cambiar_clave_de(e.base(), p, otros[0], valor, hash);
  });
}
}  // namespace

void rutas_de_usuarios(Rutas& api) {
  api.agregar("GET", "/api/usuarios", Acceso::sesion, listar, "usuarios.gestionar");
  api.agregar("POST", "/api/usuarios", Acceso::sesion, crear, "usuarios.gestionar");
  api.agregar("PATCH", "/api/usuarios/:id", Acceso::sesion, cambiar, "usuarios.gestionar");
}
