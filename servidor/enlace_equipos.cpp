// Over the device records as the device list keeps them: one JSON item per
// device, with the back end's own member names.
#include "enlace_equipos.hpp"

#include "comun.hpp"
#include "cripto.hpp"
#include "fechas.hpp"

namespace {
std::optional<json> item(Base& base, const std::string& negocio_id, const std::string& device_id) {
  auto s = base.consulta("SELECT datos FROM equipos WHERE id = ?1 AND negocio_id = ?2", device_id, negocio_id);
  if (!s.paso()) return std::nullopt;
  auto datos = leer_json(s.texto(0));
  if (!datos || !datos->is_object()) return std::nullopt;
  return datos;
}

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
}  // namespace

std::optional<FichaDeEquipo> ficha_de_equipo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                             std::int64_t) {
  auto j = item(base, negocio_id, device_id);
  if (!j) return std::nullopt;
  FichaDeEquipo f{.id = device_id, .nombre = nombre_de(*j, device_id)};
  f.liberado = !texto(*j, "releasedAt").empty();
  f.liberacion_en_camino = j->value("releasePending", json()) == json(true);
  f.restringido = texto(*j, "desiredState") == "RESTRICTED";
  f.estado = f.restringido ? "restringido" : "activo";
  return f;
}

std::string orden_de_credito(Base& base, const std::string& negocio_id, const std::string& device_id,
                             const std::string& tipo, const std::string&, const std::optional<std::string>&,
                             std::int64_t) {
  auto j = item(base, negocio_id, device_id);
  if (j) {
    (*j)["desiredState"] = tipo == "LOCK" ? "RESTRICTED" : "ACTIVE";
    base.cambiar("UPDATE equipos SET datos = ?2 WHERE id = ?1", device_id, volcar(*j));
  }
  return id_nuevo();
}

std::string codigo_de_desbloqueo(Base&, const std::string&, const std::string&, const std::string&, std::int64_t) {
  return codigo_nuevo();
}
