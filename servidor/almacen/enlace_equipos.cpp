// Over the device store: the device record, its orders and its offline
// codes. A device's credit is its own `credito_id`; its arrears flag is
// the one its lock orders set.
#include "enlace_equipos.hpp"

#include "codigos_offline.hpp"
#include "equipos.hpp"
#include "ordenes.hpp"

namespace {
// The interface's own rule for a device's name.
std::string nombre_de(const Equipo& e) {
  // Tries the label and then the serial, skipping any that is absent or empty. Failing both, it
  // uses the last six characters of the id, or the whole id if it is six characters or shorter; an
  // id of "abcdef123456" gives "123456".
  for (const auto& t : {e.etiqueta, e.serial})
    if (t && !t->empty()) return *t;
  return e.id.size() > 6 ? e.id.substr(e.id.size() - 6) : e.id;
}

FichaDeEquipo ficha(Base& base, const Equipo& e, std::int64_t ahora_ms) {
  FichaDeEquipo f{.id = e.id, .nombre = nombre_de(e)};
  f.liberado = e.liberado_ms.has_value();
  // Only asked while the device is not yet released, so a released device never also shows a
  // release on its way.
  f.liberacion_en_camino = !f.liberado && liberado_o_liberandose(base, e);
  f.restringido = e.estado_deseado == "RESTRICTED";
  // The arrears flag counts only while the desired state is RESTRICTED; a flag left on an active
  // device is ignored, and a NULL flag reads as false.
  f.bloqueado_por_mora = f.restringido && e.bloqueado_por_mora.value_or(false);
  f.pausa_hasta = e.pausa_hasta;
  // No signal means never seen, or last seen more than `SIN_SENAL_MS` before `ahora_ms`. In
  // `estado`, "sin-senal" takes precedence over "restringido".
  const bool sin_senal = !e.visto_ms || ahora_ms - *e.visto_ms > SIN_SENAL_MS;
  f.estado = sin_senal ? "sin-senal" : f.restringido ? "restringido" : "activo";
  return f;
}
}  // namespace

std::optional<FichaDeEquipo> ficha_de_equipo(Base& base, const std::string& negocio_id, const std::string& device_id,
                                             std::int64_t ahora_ms) {
  auto e = buscar_equipo(base, negocio_id, device_id);
  // Another business's device and an unlinked device answer `nullopt` here as well.
  if (!e) return std::nullopt;
  return ficha(base, *e, ahora_ms);
}

std::vector<Vinculo> vinculos_del_credito(Base& base, const std::string& credito_id) {
  std::vector<Vinculo> lista;
  // Computes the arrears flag with the same rule as `ficha` (NULL read as 0, true only when
  // RESTRICTED). Only linked devices are listed, oldest first, with rowid breaking ties.
  auto s = base.consulta(
      "SELECT id, coalesce(bloqueado_por_mora, 0) AND estado_deseado = 'RESTRICTED' FROM equipos "
      "WHERE credito_id = ?1 AND desvinculado_ms IS NULL ORDER BY creado_ms, rowid",
      credito_id);
  while (s.paso()) lista.push_back({s.texto(0), s.entero(1) != 0});
  return lista;
}

std::optional<std::string> credito_atado(Base& base, const std::string& device_id) {
  auto s = base.consulta("SELECT credito_id FROM equipos WHERE id = ?1 AND desvinculado_ms IS NULL", device_id);
  // `nullopt` both when no linked device has this id and when the device has no credit.
  if (!s.paso() || s.es_nulo(0)) return std::nullopt;
  return s.texto(0);
}

void atar_equipo(Base& base, const std::string& device_id, const std::string& credito_id) {
  // Matches by id alone, with no business or unlink check, and leaves the stored `credito` summary
  // as it is.
  base.cambiar("UPDATE equipos SET credito_id = ?2 WHERE id = ?1", device_id, credito_id);
}

void soltar_equipos(Base& base, const std::string& credito_id) {
  // Clears the stored summary as well as the link, while `atar_equipo` and `mover_equipos` leave
  // `credito` as it is.
  base.cambiar("UPDATE equipos SET credito_id = NULL, credito = NULL WHERE credito_id = ?1", credito_id);
}

void mover_equipos(Base& base, const std::string& de, const std::string& a) {
  // Moves every row whose credit is `de`, unlinked ones included, since there is no
  // `desvinculado_ms` filter.
  base.cambiar("UPDATE equipos SET credito_id = ?2 WHERE credito_id = ?1", de, a);
}

void resumir_en_equipos(Base& base, const std::string& negocio_id, const std::string& credito_id, const json& resumen) {
  // Only devices of this business that carry this credit are changed; the summary is stored as
  // serialised JSON text.
  base.cambiar("UPDATE equipos SET credito = ?3 WHERE credito_id = ?2 AND negocio_id = ?1", negocio_id, credito_id,
               volcar(resumen));
}

std::optional<std::string> orden_de_credito(Base& base, const std::string& negocio_id, const std::string& device_id,
                                            const std::string& tipo, const std::string& motivo,
                                            const std::optional<std::string>& pausa_hasta,
                                            const std::optional<std::string>& usuario_id, std::int64_t ahora_ms) {
  // `por_mora` is true only for LOCK orders; every other type is created with it false.
  auto id = crear_orden(base,
                        OrdenNueva{.negocio_id = negocio_id,
                                   .equipo_id = device_id,
                                   .tipo = tipo,
                                   .motivo = motivo,
                                   .pausa_hasta = pausa_hasta,
                                   .usuario_id = usuario_id,
                                   .por_mora = tipo == "LOCK"},
                        ahora_ms);
  if (!id) return std::nullopt;
  return *id;
}

std::string codigo_de_desbloqueo(Base& base, const std::string&, const std::string& device_id,
                                 const std::string& motivo, std::int64_t ahora_ms) {
  // The code is issued first; the audit entry records only the reason, with no order, no user and
  // not the code itself.
  std::string codigo = emitir_codigo_offline(base, device_id, ahora_ms);
  anotar_en_auditoria(base, device_id, std::nullopt, "OFFLINE_CODE_ISSUED", {{"motivo", motivo}}, std::nullopt,
                      ahora_ms);
  return codigo;
}
