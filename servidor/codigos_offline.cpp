/*
 * Issues one-time unlock codes per device and checks the ones typed on it. emitir_codigo_offline
 * keeps only a digest of the new digits salted with the device id, so teclear_codigo_offline must
 * receive the same equipo_id to find the row. A check answers incorrecto when the device or digest
 * is unknown, usado when the row already carries usado_ms, and aceptado otherwise. Only an
 * accepted code stamps the row and lifts the device's restriction; for a known device every
 * outcome is audited and the device is saved.
 */
#include "codigos_offline.hpp"

#include "cripto.hpp"
#include "equipos.hpp"

namespace {
// The device's id salts the digest: the same digits on two phones differ.
std::string huella_de_codigo(const std::string& equipo_id, const std::string& codigo) {
  // The digest input is the device id, a colon, then the digits.
  return sha256_hex(equipo_id + ":" + codigo);
}
}  // namespace

std::string emitir_codigo_offline(Base& base, const std::string& equipo_id, std::int64_t ahora_ms) {
  std::string codigo = codigo_nuevo();
  base.cambiar("INSERT OR REPLACE INTO codigos_offline(equipo_id, codigo_hash, creado_ms) VALUES (?1, ?2, ?3)",
               equipo_id, huella_de_codigo(equipo_id, codigo), ahora_ms);
  return codigo;
}

CodigoTecleado teclear_codigo_offline(Base& base, const std::string& equipo_id, const std::string& codigo,
                                      std::int64_t ahora_ms) {
  // An unknown device answers incorrecto before anything is counted, audited or saved.
  auto equipo = equipo_por_id(base, equipo_id);
  if (!equipo) return CodigoTecleado::incorrecto;
  auto s = base.consulta("SELECT usado_ms FROM codigos_offline WHERE equipo_id = ?1 AND codigo_hash = ?2",
                         equipo_id, huella_de_codigo(equipo_id, codigo));
  // No matching digest gives incorrecto; a row whose usado_ms is still null gives aceptado; a
  // stamped row gives usado.
  CodigoTecleado resultado = !s.paso()       ? CodigoTecleado::incorrecto
                             : s.es_nulo(0) ? CodigoTecleado::aceptado
                                            : CodigoTecleado::usado;
  if (resultado == CodigoTecleado::aceptado) {
    // Stamping usado_ms makes the same digits answer usado on any later try.
    base.cambiar("UPDATE codigos_offline SET usado_ms = ?3 WHERE equipo_id = ?1 AND codigo_hash = ?2", equipo_id,
                 huella_de_codigo(equipo_id, codigo), ahora_ms);
    // Both the reported and the desired state become ACTIVE.
    equipo->estado_reportado = equipo->estado_deseado = "ACTIVE";
    if (equipo->bloqueado_por_mora) equipo->bloqueado_por_mora = false;
    equipo->intentos_offline = 0;
    anotar_en_auditoria(base, equipo_id, std::nullopt, "OFFLINE_CODE_USED", json::object(), std::nullopt, ahora_ms);
  } else {
    // A used code and a wrong one both add one failure.
    ++equipo->intentos_offline;
    anotar_en_auditoria(base, equipo_id, std::nullopt, "OFFLINE_CODE_REFUSED",
                        {{"motivo", resultado == CodigoTecleado::usado ? "usado" : "incorrecto"}}, std::nullopt,
                        ahora_ms);
  }
  // Runs on both branches, so the reset or the added failure is kept either way.
  guardar_equipo(base, *equipo);
  return resultado;
}
