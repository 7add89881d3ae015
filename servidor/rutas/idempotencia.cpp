/*
 * Runs a route's write inside one database transaction and commits it only on a 2xx answer. When
 * the JSON body carries an `idempotencia` key, a success is also stored under it, so a retry with
 * that key gets the stored answer back without the write running again. escribir_una_vez
 * fingerprints the method, path and the body without the key. It finds the row by a digest scoped
 * to the business, and unseals the stored answer with a secret made of the business and the key. A
 * matching fingerprint replays the stored status and body, and a different one goes to the route's
 * refusal.
 */
#include "idempotencia.hpp"

#include <httplib.h>

#include "cripto.hpp"
#include "respuestas.hpp"

namespace {
// Any status outside 200–299, 4xx and 5xx included, counts as a failure, so its transaction is
// left unconfirmed.
bool exito(const Respuesta& r) { return r.estado >= 200 && r.estado < 300; }

// UUIDs and the like: letters, digits and "-" or "_", 8 to 100 of them.
bool clave_valida(const std::string& clave) {
  // Checking the length first means an overlong key is refused before any of its characters are
  // scanned.
  if (clave.size() < 8 || clave.size() > 100) return false;
  for (unsigned char c : clave)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

// Where the key is looked up: a digest that does not give the key back, so
// it cannot open what was sealed under it.
std::string digesto_de_clave(const std::string& negocio, const std::string& llave) {
  // The fixed prefix and the newline separators make this lookup value differ from secreto_de's,
  // even though both are built from the same business and key.
  return sha256_hex("morvasta.idempotencia\n" + negocio + "\n" + llave);
}

// Because the business is part of the secret, the same key sent from another business cannot
// unseal this business's row.
std::string secreto_de(const std::string& negocio, const std::string& llave) { return negocio + "\n" + llave; }

Respuesta usada_en_general(const json&) {
  return error_api(409, "idempotencia_usada",
                   "El primer intento ya quedó registrado con otros datos. Revisá el crédito antes de volver a "
                   "registrarlo.");
}

// What was kept, sealed under the key; the answer's text when it was not JSON.
std::string para_guardar(const Repeticion& r, const std::string& cuerpo) {
  // Parsing with exceptions turned off yields a discarded value for a body that is not JSON, and
  // that body is then kept verbatim under "texto".
  json respuesta = json::parse(cuerpo, nullptr, false);
  if (respuesta.is_discarded()) return volcar(json{{"texto", cuerpo}});
  return volcar(json{{"json", r.guardar ? r.guardar(respuesta) : respuesta}});
}

std::string rehecho(const Repeticion& r, const json& guardado) {
  if (guardado.contains("texto")) return guardado["texto"].get<std::string>();
  const json& respuesta = guardado["json"];
  // A JSON answer is replayed through the route's rehacer when it has one, so rehacer must undo
  // what guardar kept.
  return volcar(r.rehacer ? r.rehacer(respuesta) : respuesta);
}
}  // namespace

Respuesta en_una_transaccion(Estado& e, const std::function<Respuesta()>& escribir) {
  // Only confirmar keeps the writes, so a non-2xx answer returns without them being kept.
  Transaccion t(e.base());
  Respuesta r = escribir();
  if (exito(r)) t.confirmar();
  return r;
}

Respuesta escribir_una_vez(Estado& e, const Pedido& p, Clave clave, const std::function<Respuesta()>& escribir,
                           const Repeticion& repeticion) {
  Respuesta error;
  const json* cuerpo = objeto_del_cuerpo(p, error);
  if (!cuerpo) return error;
  auto it = cuerpo->find("idempotencia");
  if (it == cuerpo->end() || it->is_null()) {
    // With no key, an optional route still writes in its own transaction, but nothing is recorded
    // for replay.
    if (clave == Clave::opcional) return en_una_transaccion(e, escribir);
    return error_datos("idempotencia",
                       "Falta la clave que evita registrar dos veces lo mismo. Volvé a abrir el diálogo.");
  }
  if (!it->is_string() || !clave_valida(it->get<std::string>()))
    return error_datos("idempotencia", "La clave que evita registrar dos veces lo mismo no es válida.");
  const std::string llave = it->get<std::string>();
  // The key is taken out before hashing, so the fingerprint compares only the request itself.
  json sin_clave = *cuerpo;
  sin_clave.erase("idempotencia");
  const std::string huella = sha256_hex(p.http.method + " " + p.http.path + "\n" + volcar(sin_clave));
  const std::string& negocio = p.sesion->negocio_id;
  const std::string digesto = digesto_de_clave(negocio, llave);
  const std::string secreto = secreto_de(negocio, llave);

  Transaccion t(e.base());
  // Expired rows are purged inside the same transaction before the lookup, so a key older than
  // VIDA_DE_UNA_CLAVE_MS behaves as new.
  e.base().cambiar("DELETE FROM claves_de_idempotencia WHERE creado_ms < ?1", e.ahora() - VIDA_DE_UNA_CLAVE_MS);
  auto s = e.base().consulta(
      "SELECT huella, estado, sellado FROM claves_de_idempotencia WHERE negocio_id = ?1 AND digesto = ?2", negocio,
      digesto);
  if (s.paso()) {
    auto abierto = abrir_sellado(secreto, s.texto(2));
    json guardado = abierto ? json::parse(*abierto, nullptr, false) : json();
    // A row that will not unseal or parse answers 500 instead of running the write a second time.
    if (!guardado.is_object()) return error_interno_api();
    if (s.texto(0) != huella) {
      const json& hecho = guardado.contains("json") ? guardado["json"] : json();
      return repeticion.usada ? repeticion.usada(hecho) : usada_en_general(hecho);
    }
    // The stored status is replayed and escribir is never called.
    return Respuesta{.estado = static_cast<int>(s.entero(1)), .cuerpo = rehecho(repeticion, guardado)};
  }
  Respuesta r = escribir();
  // A failure returns before the insert and without confirmar, so the key stays free for a
  // corrected retry.
  if (!exito(r)) return r;
  // The key is inserted in the write's own transaction, so the write and its key are either both
  // kept or both dropped.
  e.base().cambiar(
      "INSERT INTO claves_de_idempotencia(negocio_id, digesto, huella, estado, sellado, creado_ms) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      negocio, digesto, huella, static_cast<std::int64_t>(r.estado),
      sellar(secreto, para_guardar(repeticion, r.cuerpo)), e.ahora());
  t.confirmar();
  return r;
}
