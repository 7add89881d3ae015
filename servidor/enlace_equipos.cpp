// Over the device records as the device list keeps them (one JSON item per
// device, with the back end's own member names) and a table of the ties
// between devices and credits.
#include "enlace_equipos.hpp"

#include "comun.hpp"
#include "cripto.hpp"

namespace {
std::string texto(const json& j, const char* clave) {
  auto it = j.find(clave);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The interface's own rule for a device's name.
std::string nombre_de(const json& j, const std::string& id) {
  for (const char* clave : {"nombre", "etiqueta", "serial"})
    if (!texto(j, clave).empty()) return texto(j, clave);
  return id.size() > 6 ? id.substr(id.size() - 6) : id;
}

FichaDeEquipo ficha(const std::string& id, const json& j) {
  FichaDeEquipo f{.id = id, .nombre = nombre_de(j, id)};
  f.liberado = !texto(j, "releasedAt").empty();
  f.liberacion_en_camino = j.value("releasePending", json()) == json(true);
  f.restringido = texto(j, "desiredState") == "RESTRICTED";
  f.estado = f.restringido ? "restringido" : "activo";
  return f;
}
}  // namespace

std::optional<FichaDeEquipo> ficha_de_equipo(Base& base, const std::string& negocio_id,
                                             const std::string& device_id, std::int64_t) {
  auto s = base.consulta("SELECT datos FROM equipos WHERE id = ?1 AND negocio_id = ?2", device_id, negocio_id);
  if (!s.paso()) return std::nullopt;
  return ficha(device_id, leer_json(s.texto(0)).value_or(json::object()));
}

std::vector<FichaDeEquipo> fichas_del_negocio(Base& base, const std::string& negocio_id, std::int64_t) {
  std::vector<FichaDeEquipo> lista;
  auto s = base.consulta("SELECT id, datos FROM equipos WHERE negocio_id = ?1 ORDER BY rowid", negocio_id);
  while (s.paso()) lista.push_back(ficha(s.texto(0), leer_json(s.texto(1)).value_or(json::object())));
  return lista;
}

std::vector<Vinculo> vinculos_del_credito(Base& base, const std::string& credito_id) {
  std::vector<Vinculo> lista;
  auto s = base.consulta(
      "SELECT device_id, bloqueado_por_mora FROM equipos_de_credito WHERE credito_id = ?1 ORDER BY rowid",
      credito_id);
  while (s.paso()) lista.push_back({s.texto(0), s.entero(1) != 0});
  return lista;
}

std::optional<std::string> credito_atado(Base& base, const std::string& device_id) {
  auto s = base.consulta("SELECT credito_id FROM equipos_de_credito WHERE device_id = ?1", device_id);
  if (!s.paso()) return std::nullopt;
  return s.texto(0);
}

void atar_equipo(Base& base, const std::string& device_id, const std::string& credito_id, bool por_mora) {
  base.cambiar(
      "INSERT INTO equipos_de_credito(device_id, credito_id, bloqueado_por_mora) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(device_id) DO UPDATE SET credito_id = ?2, bloqueado_por_mora = ?3",
      device_id, credito_id, por_mora);
}

void soltar_equipos(Base& base, const std::string& credito_id) {
  base.cambiar("DELETE FROM equipos_de_credito WHERE credito_id = ?1", credito_id);
}

void mover_equipos(Base& base, const std::string& de, const std::string& a) {
  base.cambiar("UPDATE equipos_de_credito SET credito_id = ?2 WHERE credito_id = ?1", de, a);
}

void marcar_por_mora(Base& base, const std::string& device_id, bool por_mora) {
  base.cambiar("UPDATE equipos_de_credito SET bloqueado_por_mora = ?2 WHERE device_id = ?1", device_id, por_mora);
}

std::string orden_de_credito(Base& base, const std::string& negocio_id, const std::string& device_id,
                             const std::string& tipo, const std::string&, const std::optional<std::string>&,
                             std::int64_t) {
  auto s = base.consulta("SELECT datos FROM equipos WHERE id = ?1 AND negocio_id = ?2", device_id, negocio_id);
  if (s.paso()) {
    json j = leer_json(s.texto(0)).value_or(json::object());
    j["desiredState"] = tipo == "LOCK" ? "RESTRICTED" : "ACTIVE";
    base.cambiar("UPDATE equipos SET datos = ?2 WHERE id = ?1", device_id, volcar(j));
  }
  return id_nuevo();
}

std::string codigo_de_desbloqueo(Base&, const std::string&, const std::string&, const std::string&,
                                 std::int64_t) {
  return codigo_nuevo();
}
