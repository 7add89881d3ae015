// The signed-in business's record, lock-screen brand, collection policy and
// logo. Every query names the session's own business.
#include "areas.hpp"
#include "cartera.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"
#include "validar_negocio.hpp"

namespace {
// Builds the session business's record at the server's current time, or answers 404 when it is not
// found. The PATCH, brand and policy writes all end by calling this, so they answer with the
// record as it now stands.
Respuesta negocio_actual(Estado& e, const Pedido& p) {
  auto n = negocio_json(e.base(), p.sesion->negocio_id, e.ahora());
  return n ? con_json(200, *n) : error_no_encontrado();
}

// nombre, telefono, direccion, documentoFiscal (null or blank clears) and
// moneda while it may still change; other members are ignored.
Respuesta cambiar_negocio_datos(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string& id = p.sesion->negocio_id;
  // Every update below runs in this one transaction. A check that fails returns before
  // t.confirmar(), so updates made earlier in the same request are never confirmed: a new name
  // sent with a 201-character direccion leaves both unchanged.
  Transaccion t(e.base());
  if (c->contains("nombre")) {
    const std::string* nombre = texto_de(*c, "nombre");
    std::string limpio = nombre ? nombre_limpio(*nombre) : "";
    // The length is counted in characters, not bytes. A nombre that is missing or not text becomes
    // "" and fails the two-character minimum.
    if (caracteres(limpio) < 2 || caracteres(limpio) > 80)
      return error_datos("nombre", "El negocio necesita un nombre, hasta 80 letras.");
    e.base().cambiar("UPDATE negocios SET nombre = ?2 WHERE id = ?1", id, limpio);
  }
  // Each entry is a member name, its update and its character limit, and the loop treats all three
  // alike.
  static const std::tuple<const char*, const char*, std::size_t> OPCIONALES[] = {
      {"telefono", "UPDATE negocios SET telefono = ?2 WHERE id = ?1", 30},
      {"direccion", "UPDATE negocios SET direccion = ?2 WHERE id = ?1", 200},
      {"documentoFiscal", "UPDATE negocios SET documento_fiscal = ?2 WHERE id = ?1", 40}};
  for (const auto& [clave, sql, maximo] : OPCIONALES) {
    auto it = c->find(clave);
    if (it == c->end()) continue;
    // Null is accepted. Like a string left blank by recortar, it stores SQL NULL through the empty
    // optional below.
    if (!it->is_null() && !it->is_string()) return error_datos(clave, "Ese dato tiene que ser un texto.");
    std::string valor = it->is_string() ? std::string(recortar(it->get<std::string>())) : "";
    // For example, a 31-character telefono is refused with "Hasta 30 caracteres.".
    if (caracteres(valor) > maximo) return error_datos(clave, "Hasta " + std::to_string(maximo) + " caracteres.");
    e.base().cambiar(sql, id, valor.empty() ? std::optional<std::string>() : valor);
  }
  if (c->contains("moneda")) {
    const std::string* moneda = texto_de(*c, "moneda");
    if (!moneda || !es_moneda(*moneda)) return error_datos("moneda", "Elegí una moneda de la lista.");
    auto s = e.base().consulta("SELECT moneda, moneda_cambiable FROM negocios WHERE id = ?1", id);
    // Only a change is refused while moneda_cambiable is 0; sending the current currency passes
    // and rewrites the same value.
    if (s.paso() && s.texto(0) != *moneda && s.entero(1) == 0)
      return error_api(409, "moneda_fija", "Ya hay créditos cargados en esta moneda, así que no se puede cambiar.");
    e.base().cambiar("UPDATE negocios SET moneda = ?2 WHERE id = ?1", id, *moneda);
  }
  t.confirmar();
  return negocio_actual(e, p);
}

// The brand and the policy are stored whole, as their check rebuilt them.
Respuesta guardar_entero(Estado& e, const Pedido& p, std::optional<json> (*revisar)(const json&, Respuesta&),
                         std::string_view sql) {
  Respuesta error;
  // Unlike the PATCH, the body goes to the check as it is. The check sets `error` when it returns
  // nullopt, and its result is serialized with volcar to replace the whole column.
  if (!p.cuerpo_legible || !p.cuerpo) return error_cuerpo_invalido();
  auto valor = revisar(*p.cuerpo, error);
  if (!valor) return error;
  e.base().cambiar(sql, p.sesion->negocio_id, volcar(*valor));
  return negocio_actual(e, p);
}

Respuesta guardar_marca(Estado& e, const Pedido& p) {
  return guardar_entero(e, p, marca_valida, "UPDATE negocios SET marca = ?2 WHERE id = ?1");
}

// Every open credit's state follows the new policy at once, in the same
// transaction as the policy itself.
Respuesta guardar_cobranza(Estado& e, const Pedido& p) {
  // The transaction opens before guardar_entero, so the policy update and the recalculation below
  // confirm together.
  Transaccion t(e.base());
  Respuesta r = guardar_entero(e, p, cobranza_valida, "UPDATE negocios SET cobranza = ?2 WHERE id = ?1");
  // A refused policy returns before confirmar, so nothing is recalculated.
  if (r.estado != 200) return r;
  // When contexto_de gives no context, the policy is still confirmed without the recalculation.
  if (auto ctx = contexto_de(e.base(), p.sesion->negocio_id, e.ahora())) recalcular_cartera(e.base(), *ctx);
  t.confirmar();
  return r;
}

Respuesta subir_logo(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto logo = logo_valido(*c, error);
  if (!logo) return error;
  // Type and base64 text are set in one update, so a stored logo always has both.
  e.base().cambiar("UPDATE negocios SET logo_tipo = ?2, logo = ?3 WHERE id = ?1", p.sesion->negocio_id, logo->tipo,
                   logo->base64);
  return sin_contenido();
}

Respuesta obtener_logo(Estado& e, const Pedido& p) {
  auto s = e.base().consulta("SELECT logo_tipo, logo FROM negocios WHERE id = ?1 AND logo_tipo IS NOT NULL",
                             p.sesion->negocio_id);
  // A cleared logo has logo_tipo null, so it fails the filter and answers 404.
  if (!s.paso()) return error_api(404, "sin_logo", "El negocio no tiene logo.");
  // A data address, so the editor shows it as it comes.
  return con_json(200, {{"tipo", s.texto(0)}, {"datos", "data:" + s.texto(0) + ";base64," + s.texto(1)}});
}

Respuesta borrar_logo(Estado& e, const Pedido& p) {
  // Clearing when there is no logo still answers with no content.
  e.base().cambiar("UPDATE negocios SET logo_tipo = NULL, logo = NULL WHERE id = ?1", p.sesion->negocio_id);
  return sin_contenido();
}
}  // namespace

void rutas_de_negocio(Rutas& api) {
  api.agregar("GET", "/api/negocio", Acceso::sesion, negocio_actual);
  api.agregar("PATCH", "/api/negocio", Acceso::sesion, cambiar_negocio_datos, "negocio.editar");
  api.agregar("PUT", "/api/negocio/marca", Acceso::sesion, guardar_marca, "negocio.editar");
  api.agregar("PUT", "/api/negocio/cobranza", Acceso::sesion, guardar_cobranza, "negocio.editar");
  api.agregar("PUT", "/api/negocio/logo", Acceso::sesion, subir_logo, "negocio.editar");
  api.agregar("GET", "/api/negocio/logo", Acceso::sesion, obtener_logo);
  api.agregar("DELETE", "/api/negocio/logo", Acceso::sesion, borrar_logo, "negocio.editar");
}
