/*
 * Runs a write route's work inside one database transaction that is committed only on a 2xx
 * answer. It can also bind the result to a client key scoped to the session's business. Before the
 * work runs, a digest of method, path and body without the key decides the outcome. A repeated key
 * with the same digest replays the stored answer. One with a different digest is refused. A new
 * key runs the write and stores its answer.
 */
#include "idempotencia.hpp"

#include <httplib.h>

#include "cripto.hpp"
#include "respuestas.hpp"

namespace {
bool exito(const Respuesta& r) { return r.estado >= 200 && r.estado < 300; }

// UUIDs and the like: letters, digits and "-" or "_", 8 to 100 of them.
bool clave_valida(const std::string& clave) {
  // A 36-character UUID passes, while "abc-123" (7 characters) or a key with a dot or a blank
  // fails.
  if (clave.size() < 8 || clave.size() > 100) return false;
  for (unsigned char c : clave)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}
}  // namespace

Respuesta en_una_transaccion(Estado& e, const std::function<Respuesta()>& escribir) {
  Transaccion t(e.base());
  Respuesta r = escribir();
  // A non-2xx answer skips confirmar, so the transaction's changes are not kept.
  if (exito(r)) t.confirmar();
  return r;
}

Respuesta escribir_una_vez(Estado& e, const Pedido& p, Clave clave, const std::function<Respuesta()>& escribir) {
  Respuesta error;
  const json* cuerpo = objeto_del_cuerpo(p, error);
  if (!cuerpo) return error;
  auto it = cuerpo->find("idempotencia");
  if (it == cuerpo->end() || it->is_null()) {
    if (clave == Clave::opcional) return en_una_transaccion(e, escribir);
    return error_datos("idempotencia",
                       "Falta la clave que evita registrar dos veces lo mismo. Volvé a abrir el diálogo.");
  }
  if (!it->is_string() || !clave_valida(it->get<std::string>()))
    return error_datos("idempotencia", "La clave que evita registrar dos veces lo mismo no es válida.");
  const std::string llave = it->get<std::string>();
  json sin_clave = *cuerpo;
  sin_clave.erase("idempotencia");
  // The key is removed before hashing, so the digest covers only what is being written. The same
  // key sent with one field changed, or to another path, gives a different digest.
  const std::string huella = sha256_hex(p.http.method + " " + p.http.path + "\n" + volcar(sin_clave));
  const std::string& negocio = p.sesion->negocio_id;

  // The lookup, the write and the key's row share this transaction. A failed write therefore never
  // leaves a key behind.
  Transaccion t(e.base());
  auto s = e.base().consulta("SELECT huella, estado, cuerpo FROM idempotencia WHERE negocio_id = ?1 AND clave = ?2",
                             negocio, llave);
  if (s.paso()) {
    if (s.texto(0) != huella)
      return error_api(409, "idempotencia_usada",
                       "Esa operación ya se registró con otros datos. Cerrá el diálogo y volvé a abrirlo para "
                       "registrar otra.");
    // The stored status and body are returned as they are, without running escribir again.
    return Respuesta{.estado = static_cast<int>(s.entero(1)), .cuerpo = s.texto(2)};
  }
  Respuesta r = escribir();
  if (!exito(r)) return r;
  e.base().cambiar(
      "INSERT INTO idempotencia(negocio_id, clave, huella, estado, cuerpo, creado_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      negocio, llave, huella, static_cast<std::int64_t>(r.estado), r.cuerpo, e.ahora());
  t.confirmar();
  return r;
}
