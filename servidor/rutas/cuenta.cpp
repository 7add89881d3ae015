// Registration of a new business, the e-mail check of a business and the
// forgotten-password reset. Codes travel by e-mail (the stand-in keeps
// them for the control routes) and are stored only as digests.
#include "areas.hpp"
#include "claves.hpp"
#include "cripto.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"
#include "sesiones.hpp"

namespace {
// Times are in milliseconds: a code expires at ahora plus VIGENCIA_CODIGO, that is 1'800'000 ms
// later.
constexpr std::int64_t MINUTO = 60 * 1000;
constexpr std::int64_t VIGENCIA_CODIGO = 30 * MINUTO;
// The second member of each Limite is a span built from MINUTO, so 15 * MINUTO is 900'000 ms.
constexpr Limite REGISTROS{10, 60 * MINUTO};
constexpr Limite FALLAS_DE_CODIGO{5, 15 * MINUTO};
constexpr Limite REENVIOS{1, MINUTO};
constexpr Limite PEDIDOS_DE_RESTABLECER{3, 15 * MINUTO};

// The key is mixed into the digest, so the same code stored for two businesses or users gives
// different digests.
std::string digesto(const std::string& clave, const std::string& codigo) { return sha256_hex(clave + ":" + codigo); }

// INSERT OR REPLACE lets a new code replace the stored row, which the resend relies on to retire
// the old code. Each new code starts with fallas at 0 and an expiry 30 minutes ahead.
void guardar_codigo(Estado& e, const char* proposito, const std::string& clave, const std::string& codigo) {
  e.base().cambiar(
      "INSERT OR REPLACE INTO codigos(proposito, clave, codigo_hash, vence_ms, fallas) "
      "VALUES (?1, ?2, ?3, ?4, 0)",
      std::string(proposito), clave, digesto(clave, codigo), e.ahora() + VIGENCIA_CODIGO);
}

enum class Codigo { correcto, incorrecto, vencido };

// A missing or expired row is reported as vencido, and a digest mismatch as incorrecto, which
// leaves the row in place. A match deletes the row, so a code works only once.
Codigo revisar_codigo(Estado& e, const char* proposito, const std::string& clave, const std::string& codigo) {
  auto s = e.base().consulta("SELECT codigo_hash, vence_ms FROM codigos WHERE proposito = ?1 AND clave = ?2",
                             std::string(proposito), clave);
  if (!s.paso() || s.entero(1) <= e.ahora()) return Codigo::vencido;
  if (!iguales_sin_atajos(s.texto(0), digesto(clave, codigo))) return Codigo::incorrecto;
  e.base().cambiar("DELETE FROM codigos WHERE proposito = ?1 AND clave = ?2", std::string(proposito), clave);
  return Codigo::correcto;
}

Respuesta error_de_codigo(Codigo c) {
  if (c == Codigo::vencido) return error_api(400, "codigo_vencido", "Ese código ya no sirve. Pedí uno nuevo.");
  return error_api(400, "codigo_incorrecto", "Ese código no es el que te mandamos. Revisalo y volvé a intentar.");
}

// True only for exactly eight ASCII digits; a null pointer or any other length gives false.
bool ocho_digitos(const std::string* codigo) {
  if (!codigo || codigo->size() != 8) return false;
  for (char c : *codigo)
    if (c < '0' || c > '9') return false;
  return true;
}

// The text is trimmed before its length is measured in caracteres, and the trimmed text is what
// gets returned.
std::optional<std::string> texto_entre(const json& o, const char* clave, std::size_t minimo, std::size_t maximo) {
  const std::string* t = texto_de(o, clave);
  if (!t) return std::nullopt;
  std::string limpio(recortar(*t));
  auto n = caracteres(limpio);
  if (n < minimo || n > maximo) return std::nullopt;
  return limpio;
}

struct Registro {
  std::string negocio, pais, moneda, nombre, correo, clave;
  std::optional<std::string> telefono;
};

std::optional<Respuesta> leer_registro(const json& c, Registro& r) {
  const json vacio = json::object();
  // A missing or non-object "negocio" or "dueno" is read as an empty object, so each of its fields
  // fails with its own message instead of the whole body failing.
  const json& n = c.contains("negocio") && c["negocio"].is_object() ? c["negocio"] : vacio;
  const json& d = c.contains("dueno") && c["dueno"].is_object() ? c["dueno"] : vacio;
  auto negocio = texto_entre(n, "nombre", 2, 80);
  if (!negocio) return error_datos("negocio.nombre", "Escribí el nombre de tu negocio, hasta 80 letras.");
  const std::string* pais = texto_de(n, "pais");
  if (!pais || !buscar_pais(*pais)) return error_datos("negocio.pais", "Elegí tu país.");
  const std::string* moneda = texto_de(n, "moneda");
  if (n.contains("moneda") && (!moneda || !es_moneda(*moneda)))
    return error_datos("negocio.moneda", "Elegí la moneda en la que cobrás.");
  // A blank phone is ignored. Otherwise it needs at least seven digits and at most 30 characters
  // once trimmed: "+504 9999-8888" has eleven digits and passes.
  if (const std::string* t = texto_de(n, "telefono"); t && !recortar(*t).empty()) {
    int digitos = 0;
    for (char ch : *t) digitos += ch >= '0' && ch <= '9';
    if (digitos < 7 || caracteres(recortar(*t)) > 30)
      return error_datos("negocio.telefono", "Revisá el número: le faltan dígitos.");
    r.telefono = std::string(recortar(*t));
  }
  auto nombre = texto_entre(d, "nombre", 2, 80);
  if (!nombre) return error_datos("dueno.nombre", "Escribí tu nombre.");
  const std::string* correo = texto_de(d, "correo");
  if (!correo || !correo_valido(*correo) || correo->size() > 254)
    return error_datos("dueno.correo", "Ese correo no parece completo.");
  const std::string* clave = texto_de(d, "clave");
  // The password needs at least 8 characters and at most 1024 bytes.
  if (!clave || caracteres(*clave) < 8 || clave->size() > 1024)
    return error_datos("dueno.clave", "Usá al menos 8 caracteres.");
  const json& terminos = c.contains("aceptaTerminos") ? c["aceptaTerminos"] : vacio;
  if (!terminos.is_object() || !texto_entre(terminos, "version", 1, 40))
    return error_datos("aceptaTerminos", "Para crear el negocio hace falta aceptar los términos.");
  // Registro is filled only after every check passes. The currency defaults to the one buscar_pais
  // gives for the country.
  r.negocio = *negocio;
  r.pais = *pais;
  r.moneda = moneda ? *moneda : std::string(buscar_pais(*pais)->moneda);
  r.nombre = *nombre;
  r.correo = correo_normal(*correo);
  r.clave = *clave;
  return std::nullopt;
}

// The order is: body and session type, the address's rate limit, the form, counting the attempt,
// hashing, the address-in-use check, then the inserts and the verification code in one
// transaction, the e-mail, and finally opening the session with 201.
Respuesta registrar(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto tipo = tipo_de_sesion(*c, p, error);
  if (!tipo) return error;
  // Registrations are limited per client address, at most 10 counted attempts per hour.
  std::string limite = "registro:" + p.direccion();
  if (auto segundos = e.limitador.espera(limite, REGISTROS, e.ahora())) return error_espera(*segundos);
  Registro r;
  if (auto malo = leer_registro(*c, r)) return *malo;
  // Counted once the form is complete: this bounds new accounts and the
  // probing of which addresses are in use.
  e.limitador.anotar(limite, e.ahora());
  // Hashed with the lock released, before anything is read.
  const std::string hash = hash_nuevo(e, r.clave);
  if (e.base().consulta("SELECT 1 FROM usuarios WHERE correo = ?1", r.correo).paso())
    return error_api(409, "correo_en_uso",
                     "Ya hay un usuario con ese correo. Entrá con tu contraseña o pedí una nueva.");
  // The ids and the code are made before the transaction opens, so the code can still be mailed
  // once it has been committed.
  std::string negocio_id = id_nuevo(), usuario_id = id_nuevo(), codigo = codigo_nuevo();
  {
    Transaccion t(e.base());
    e.base().cambiar(
        "INSERT INTO negocios(id, nombre, pais, moneda, telefono, creado_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        negocio_id, r.negocio, r.pais, r.moneda, r.telefono, e.ahora());
    e.base().cambiar("INSERT INTO usuarios(id, nombre, correo, clave_hash) VALUES (?1, ?2, ?3, ?4)", usuario_id,
                     r.nombre, r.correo, hash);
    e.base().cambiar("INSERT INTO membresias(usuario_id, negocio_id, rol) VALUES (?1, ?2, 'DUENO')", usuario_id,
                     negocio_id);
    guardar_codigo(e, "verificar", negocio_id, codigo);
    t.confirmar();
  }
  // The e-mail goes out only after confirmar, so it carries a code that is actually stored.
  e.enviar_correo(r.correo, "Tu código para verificar el correo de " + r.negocio, codigo);
  const std::string* etiqueta = texto_de(*c, "etiqueta");
  return abrir_sesion(e, 201, usuario_id, negocio_id, *tipo, etiqueta ? *etiqueta : "", p.tls);
}

// A business that is not found counts as not verified.
bool negocio_verificado(Estado& e, const std::string& negocio_id) {
  auto s = e.base().consulta("SELECT correo_verificado FROM negocios WHERE id = ?1", negocio_id);
  return s.paso() && s.entero(0) != 0;
}

Respuesta verificar_correo(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* codigo = texto_de(*c, "codigo");
  if (!ocho_digitos(codigo)) return error_datos("codigo", "El código tiene 8 dígitos.");
  const std::string& negocio_id = p.sesion->negocio_id;
  auto sesion = [&] {
    return con_json(200, respuesta_de_sesion(e.base(), p.sesion->usuario_id, negocio_id, e.ahora()));
  };
  // An already verified business gets its session back without the code being checked or counted.
  if (negocio_verificado(e, negocio_id)) return sesion();
  std::string limite = "verificar:" + negocio_id;
  // Only failed attempts are counted, at most 5 per 15 minutes for each business; a correct code
  // clears the count.
  if (auto segundos = e.limitador.espera(limite, FALLAS_DE_CODIGO, e.ahora())) return error_espera(*segundos);
  auto resultado = revisar_codigo(e, "verificar", negocio_id, *codigo);
  if (resultado != Codigo::correcto) {
    e.limitador.anotar(limite, e.ahora());
    return error_de_codigo(resultado);
  }
  e.limitador.olvidar(limite);
  // Verification turns on both correo_verificado and puede_dar_de_alta.
  e.base().cambiar("UPDATE negocios SET correo_verificado = 1, puede_dar_de_alta = 1 WHERE id = ?1", negocio_id);
  return sesion();
}

Respuesta reenviar_codigo(Estado& e, const Pedido& p) {
  const std::string& negocio_id = p.sesion->negocio_id;
  // A verified business gets 204 and no e-mail.
  if (negocio_verificado(e, negocio_id)) return sin_contenido();
  std::string limite = "reenviar:" + negocio_id;
  if (auto segundos = e.limitador.espera(limite, REENVIOS, e.ahora())) return error_espera(*segundos);
  // The resend is counted before anything is sent, allowing one per minute for each business.
  e.limitador.anotar(limite, e.ahora());
  auto u = e.base().consulta("SELECT correo FROM usuarios WHERE id = ?1", p.sesion->usuario_id);
  auto n = e.base().consulta("SELECT nombre FROM negocios WHERE id = ?1", negocio_id);
  if (!u.paso() || !n.paso()) return error_no_encontrado();
  std::string codigo = codigo_nuevo();
  guardar_codigo(e, "verificar", negocio_id, codigo);  // the previous one stops working
  e.enviar_correo(u.texto(0), "Tu código para verificar el correo de " + n.texto(0), codigo);
  return sin_contenido();
}

Respuesta pedir_restablecer(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* correo = texto_de(*c, "correo");
  if (!correo || !correo_valido(*correo)) return error_datos("correo", "Escribí el correo de tu usuario.");
  std::string normal = correo_normal(*correo);
  std::string limite = "restablecer:" + normal;
  // The limit is keyed by the normalized address and counted on every request, whether or not a
  // user has that address, so unknown addresses use it up the same way.
  if (auto segundos = e.limitador.espera(limite, PEDIDOS_DE_RESTABLECER, e.ahora())) return error_espera(*segundos);
  e.limitador.anotar(limite, e.ahora());
  // The same answer whether the address has a user or not.
  auto u = e.base().consulta("SELECT id FROM usuarios WHERE correo = ?1", normal);
  if (u.paso()) {
    std::string codigo = codigo_nuevo();
    guardar_codigo(e, "restablecer", u.texto(0), codigo);
    e.enviar_correo(normal, "Tu código para elegir una contraseña nueva", codigo);
  }
  return sin_contenido();
}

// All three fields are checked before the limit is consulted. An address with no user counts as a
// wrong code and is recorded as a failure, giving the same answer as a real mismatch.
Respuesta confirmar_restablecer(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* correo = texto_de(*c, "correo");
  const std::string* codigo = texto_de(*c, "codigo");
  const std::string* nueva = texto_de(*c, "claveNueva");
  if (!correo || !correo_valido(*correo)) return error_datos("correo", "Escribí el correo de tu usuario.");
  if (!ocho_digitos(codigo)) return error_datos("codigo", "El código tiene 8 dígitos.");
  if (!nueva || caracteres(*nueva) < 8 || nueva->size() > 1024)
    return error_datos("claveNueva", "Usá al menos 8 caracteres.");
  std::string normal = correo_normal(*correo);
  std::string limite = "confirmar:" + normal;
  if (auto segundos = e.limitador.espera(limite, FALLAS_DE_CODIGO, e.ahora())) return error_espera(*segundos);
  std::string usuario_id;
  if (auto u = e.base().consulta("SELECT id FROM usuarios WHERE correo = ?1", normal); u.paso())
    usuario_id = u.texto(0);
  auto resultado = usuario_id.empty() ? Codigo::incorrecto : revisar_codigo(e, "restablecer", usuario_id, *codigo);
  if (resultado != Codigo::correcto) {
    e.limitador.anotar(limite, e.ahora());
    return error_de_codigo(resultado);
  }
  e.limitador.olvidar(limite);
  // After a successful reset, the failure counts for this confirmation and for the "entrar:" key
  // of the same address are cleared.
  e.limitador.olvidar("entrar:" + normal);
  // The code is spent; the hash is made with the lock released.
  const std::string hash = hash_nuevo(e, *nueva);
  e.base().cambiar("UPDATE usuarios SET clave_hash = ?2 WHERE id = ?1", usuario_id, hash);
  // Sessions of this user are revoked after the new hash is stored.
  revocar_sesiones_de(e.base(), usuario_id);
  return sin_contenido();
}
}  // namespace

// Registration and both reset steps are public; checking and resending the e-mail code need a
// session, which supplies the business and user they act on.
void rutas_de_cuenta(Rutas& api) {
  api.agregar("POST", "/api/registro", Acceso::publico, registrar);
  api.agregar("POST", "/api/auth/verificar-correo", Acceso::sesion, verificar_correo);
  api.agregar("POST", "/api/auth/verificar-correo/reenviar", Acceso::sesion, reenviar_codigo);
  api.agregar("POST", "/api/auth/restablecer/pedir", Acceso::publico, pedir_restablecer);
  api.agregar("POST", "/api/auth/restablecer/confirmar", Acceso::publico, confirmar_restablecer);
}
