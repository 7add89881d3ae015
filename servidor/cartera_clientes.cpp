// The client records that credits belong to.
#include "cartera.hpp"
#include "cripto.hpp"
#include "fechas.hpp"

namespace {
// Maps an absent optional text to JSON null, so an unset column is sent as null rather than left
// out.
json texto_o_nulo(const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); }
}  // namespace

// Inserts one client row for the business and answers its id: the caller's own id when propio
// holds one, else a fresh one.
std::string crear_cliente(Base& base, const std::string& negocio_id, const ClienteNuevo& c, std::int64_t ahora_ms,
                          std::optional<std::string> propio) {
  // value_or receives id_nuevo() already evaluated, so a fresh id is produced even when propio is
  // used.
  std::string id = propio.value_or(id_nuevo());
  // ?11 appears twice, so creado_ms and actualizado_ms both start as ahora_ms; a referencias value
  // that is not a JSON array is stored as an empty array.
  base.cambiar(
      "INSERT INTO clientes(id, negocio_id, nombre, documento, telefono, telefono2, correo, direccion, "
      "referencias, notas, creado_ms, actualizado_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)",
      id, negocio_id, c.nombre, c.documento, c.telefono, c.telefono2, c.correo, c.direccion,
      volcar(c.referencias.is_array() ? c.referencias : json::array()), c.notas, ahora_ms);
  return id;
}

// Matches both id and negocio_id, so a client of another business answers nullopt as if it did not
// exist.
std::optional<json> cliente_json(Base& base, const std::string& negocio_id, const std::string& id) {
  auto s = base.consulta(
      "SELECT nombre, documento, telefono, telefono2, correo, direccion, referencias, notas, creado_ms, "
      "actualizado_ms FROM clientes WHERE id = ?1 AND negocio_id = ?2",
      id, negocio_id);
  if (!s.paso()) return std::nullopt;
  // Optional columns come back as null, referencias falls back to an empty array when leer_json
  // yields nothing, and both millisecond times are sent as ISO text.
  return json{{"id", id},
              {"nombre", s.texto(0)},
              {"documento", texto_o_nulo(s.texto_opcional(1))},
              {"telefono", texto_o_nulo(s.texto_opcional(2))},
              {"telefono2", texto_o_nulo(s.texto_opcional(3))},
              {"correo", texto_o_nulo(s.texto_opcional(4))},
              {"direccion", texto_o_nulo(s.texto_opcional(5))},
              {"referencias", leer_json(s.texto(6)).value_or(json::array())},
              {"notas", texto_o_nulo(s.texto_opcional(7))},
              {"createdAt", instante_iso(s.entero(8))},
              {"updatedAt", instante_iso(s.entero(9))}};
}
