// The client records that credits belong to.
#include "cartera.hpp"
#include "cripto.hpp"
#include "fechas.hpp"

namespace {
// Gives JSON null for a missing value, so the key is still present in the output.
json texto_o_nulo(const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); }

// The position of each name here is the column index that leer_fila reads, so both must change
// together.
constexpr const char* COLUMNAS =
    "id, nombre, documento, telefono, telefono2, correo, direccion, referencias, notas, creado_ms, actualizado_ms";

// referencias is column 7 and notas is column 8, which is not the order of the struct fields;
// stored text that cannot be parsed as JSON becomes an empty array.
ClienteGuardado leer_fila(const Sentencia& s) {
  return {.id = s.texto(0),
          .datos = {.nombre = s.texto(1),
                    .documento = s.texto_opcional(2),
                    .telefono = s.texto_opcional(3),
                    .telefono2 = s.texto_opcional(4),
                    .correo = s.texto_opcional(5),
                    .direccion = s.texto_opcional(6),
                    .notas = s.texto_opcional(8),
                    .referencias = leer_json(s.texto(7)).value_or(json::array())},
          .creado_ms = s.entero(9),
          .actualizado_ms = s.entero(10)};
}
}  // namespace

std::string crear_cliente(Base& base, const std::string& negocio_id, const ClienteNuevo& c, std::int64_t ahora_ms,
                          std::optional<std::string> propio) {
  // A caller-supplied id is used when present, otherwise a new one is made.
  std::string id = propio.value_or(id_nuevo());
  // ?11 is bound once and used for both creado_ms and actualizado_ms, so a new client starts with
  // the two equal.
  base.cambiar(
      "INSERT INTO clientes(id, negocio_id, nombre, documento, telefono, telefono2, correo, direccion, "
      "referencias, notas, creado_ms, actualizado_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)",
      id, negocio_id, c.nombre, c.documento, c.telefono, c.telefono2, c.correo, c.direccion,
      volcar(c.referencias.is_array() ? c.referencias : json::array()), c.notas, ahora_ms);
  return id;
}

json cliente_json(const ClienteGuardado& c) {
  const ClienteNuevo& d = c.datos;
  return json{{"id", c.id},
              {"nombre", d.nombre},
              {"documento", texto_o_nulo(d.documento)},
              {"telefono", texto_o_nulo(d.telefono)},
              {"telefono2", texto_o_nulo(d.telefono2)},
              {"correo", texto_o_nulo(d.correo)},
              {"direccion", texto_o_nulo(d.direccion)},
              {"referencias", d.referencias.is_array() ? d.referencias : json::array()},
              {"notas", texto_o_nulo(d.notas)},
              {"createdAt", instante_iso(c.creado_ms)},
              {"updatedAt", instante_iso(c.actualizado_ms)}};
}

std::optional<ClienteGuardado> cargar_cliente(Base& base, const std::string& negocio_id, const std::string& id) {
  // The business id is part of the match, so an id that belongs to another business gives nullopt,
  // the same as an id that does not exist.
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS + " FROM clientes WHERE id = ?1 AND negocio_id = ?2", id,
                         negocio_id);
  if (!s.paso()) return std::nullopt;
  return leer_fila(s);
}

std::optional<json> cliente_json(Base& base, const std::string& negocio_id, const std::string& id) {
  auto c = cargar_cliente(base, negocio_id, id);
  if (!c) return std::nullopt;
  return cliente_json(*c);
}

std::vector<ClienteGuardado> clientes_del_negocio(Base& base, const std::string& negocio_id) {
  std::vector<ClienteGuardado> lista;
  // Ordering by rowid returns clients in the order they were inserted.
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS + " FROM clientes WHERE negocio_id = ?1 ORDER BY rowid",
                         negocio_id);
  while (s.paso()) lista.push_back(leer_fila(s));
  return lista;
}

void guardar_cliente(Base& base, const ClienteGuardado& c, std::int64_t ahora_ms) {
  const ClienteNuevo& d = c.datos;
  // Only the id is matched, with no business check, and creado_ms is left as it was.
  base.cambiar(
      "UPDATE clientes SET nombre = ?2, documento = ?3, telefono = ?4, telefono2 = ?5, correo = ?6, direccion = ?7, "
      "referencias = ?8, notas = ?9, actualizado_ms = ?10 WHERE id = ?1",
      c.id, d.nombre, d.documento, d.telefono, d.telefono2, d.correo, d.direccion,
      volcar(d.referencias.is_array() ? d.referencias : json::array()), d.notas, ahora_ms);
}
