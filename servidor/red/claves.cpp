/*
 * Checks passwords against stored hashes and makes new hashes, running the hashing work inside
 * e.sin_candado. hash_que_coincide reads the stored hash before and after each check and repeats
 * the check when the two reads differ, so its answer always refers to the hash that is still
 * stored.
 */
#include "claves.hpp"

#include "cripto.hpp"

namespace {

std::optional<std::string> hash_guardado(Base& base, const std::string& usuario_id) {
  auto u = base.consulta("SELECT clave_hash FROM usuarios WHERE id = ?1", usuario_id);
  if (!u.paso()) return std::nullopt;
  return u.texto(0);
}

std::optional<std::string> usuario_de(Base& base, const std::string& correo) {
  auto u = base.consulta("SELECT id FROM usuarios WHERE correo = ?1", correo);
  if (!u.paso()) return std::nullopt;
  return u.texto(0);
}

}  // namespace

std::optional<std::string> hash_que_coincide(Estado& e, const std::string& usuario_id, std::string_view clave) {
  for (auto hash = hash_guardado(e.base(), usuario_id); hash;) {
    bool coincide = e.sin_candado([&] { return clave_coincide(*hash, clave); });
    auto ahora = hash_guardado(e.base(), usuario_id);
    // Equal reads mean the hash did not change during the check. Otherwise the check repeats with
    // the newer hash, and a user deleted meanwhile ends the loop with nullopt.
    if (ahora == hash) return coincide ? hash : std::nullopt;
    hash = std::move(ahora);
  }
  return std::nullopt;
}

std::optional<std::string> usuario_con_clave(Estado& e, const std::string& correo, std::string_view clave) {
  auto id = usuario_de(e.base(), correo);
  if (!id) {
    // An unknown address still runs gastar_como_una_verificacion on the password before answering
    // nullopt.
    e.sin_candado([&] { gastar_como_una_verificacion(clave); });
    return std::nullopt;
  }
  if (!hash_que_coincide(e, *id, clave)) return std::nullopt;
  return id;
}

std::string hash_nuevo(Estado& e, std::string_view clave) {
  return e.sin_candado([&] { return hash_de_clave(clave); });
}
