// The probe: which phones are on the cable and what each can do, sparing
// the phones asked moments ago.
#include "sondeo.hpp"

namespace {

// How long what a phone said stays good, in whole seconds: an answering
// phone is asked again after 45 s, one that did not answer after 8 s.
constexpr std::int64_t VIGENCIA_SI_RESPONDIO_S = 45;
constexpr std::int64_t VIGENCIA_SIN_RESPUESTA_S = 8;

bool sigue_vigente(const EntradaDeCache& copia, const std::string& estado, std::int64_t ahora) {
  if (copia.estado != estado) return false;
  std::int64_t edad_s = (ahora - copia.consultado) / 1000;
  return edad_s < (copia.respondio ? VIGENCIA_SI_RESPONDIO_S : VIGENCIA_SIN_RESPUESTA_S);
}

void leer_todo(const ContextoAdb& c, const std::string& serial, EntradaDeCache& nueva) {
  nueva.fabricante = leer_propiedad(c, serial, "ro.product.manufacturer");
  nueva.modelo = leer_modelo_comercial(c, serial);
  nueva.version_android = leer_propiedad(c, serial, "ro.build.version.release");
  nueva.estado_agente = estado_del_agente(c, serial);
  if (nueva.estado_agente.clase == EstadoAgente::Nuestro)
    nueva.version_agente = version_instalada_del_agente(c, serial);
}

// A known phone: its identity and who holds it stay while it stays on the
// cable (the enrolment and the agent update, which change the holder,
// forget the phone); only what is still unknown is asked.
void refrescar(const ContextoAdb& c, const std::string& serial, const EntradaDeCache& copia, EntradaDeCache& nueva) {
  nueva.fabricante = copia.fabricante;
  nueva.modelo = copia.modelo;
  nueva.version_android = copia.version_android;
  nueva.estado_agente =
      copia.estado_agente.clase == EstadoAgente::Desconocido ? estado_del_agente(c, serial) : copia.estado_agente;
  nueva.version_agente = copia.version_agente;
  if (!nueva.version_agente && nueva.estado_agente.clase == EstadoAgente::Nuestro)
    nueva.version_agente = version_instalada_del_agente(c, serial);
}

}  // namespace

EntradaDeCache consultar_telefono(const ContextoAdb& c, const EntradaDispositivo& e, std::int64_t ahora) {
  auto copia = CACHE_DE_TELEFONOS().copia(e.serial);
  if (copia && sigue_vigente(*copia, e.estado, ahora)) return *copia;
  EntradaDeCache nueva;
  nueva.estado = e.estado;
  nueva.desde = copia && copia->estado == e.estado ? copia->desde : ahora;
  nueva.consultado = ahora;
  // A serial the tool could take for an option is never passed to it.
  if (e.estado == "device" && serial_valido(e.serial)) {
    if (responde_eco(c, e.serial)) {
      if (copia && (!copia->fabricante.empty() || !copia->modelo.empty())) refrescar(c, e.serial, *copia, nueva);
      else leer_todo(c, e.serial, nueva);
      nueva.bateria = nivel_de_bateria(c, e.serial);
      nueva.respondio = true;
    } else if (copia) {
      nueva.fabricante = copia->fabricante;
      nueva.modelo = copia->modelo;
      nueva.version_android = copia->version_android;
      nueva.version_agente = copia->version_agente;
    }
  }
  CACHE_DE_TELEFONOS().guardar(e.serial, nueva);
  return nueva;
}

std::expected<std::vector<Telefono>, EstadoAdb> sondear_telefonos(const ContextoAdb& c) {
  // A silent program on the port would hold the listing until its limit.
  if (auto tomado = puerto_tomado_por(saludar_al_servidor_adb(c))) return std::unexpected(*tomado);
  auto listado = ejecutar_adb(c, {"devices", "-l"}, 12);
  if (!listado) return std::unexpected(diagnosticar_adb(listado.error()));
  if (auto conflicto = detectar_puerto_tomado(salida_unida(*listado))) return std::unexpected(*conflicto);

  std::vector<EntradaDispositivo> entradas;
  std::map<std::string, int> veces;
  for (auto& e : leer_dispositivos(listado->salida)) {
    if (!es_telefono_por_cable(e.serial)) continue;
    ++veces[e.serial];
    entradas.push_back(std::move(e));
  }
  const auto& meta = META_AGENTE(c);
  std::optional<std::uint64_t> incluida;
  if (meta) incluida = meta->version_code;

  std::vector<Telefono> telefonos;
  std::vector<std::string> vigentes;
  for (const auto& e : entradas) {
    EntradaDeCache entrada = consultar_telefono(c, e, c.esperas->monotono_ms());
    telefonos.push_back(telefono_de(e, entrada, veces[e.serial] > 1, incluida, c.esperas->monotono_ms()));
    vigentes.push_back(e.serial);
  }
  CACHE_DE_TELEFONOS().podar(vigentes);
  return telefonos;
}

// ---- The cache ----------------------------------------------------------------

std::optional<EntradaDeCache> CacheDeTelefonos::copia(const std::string& serial) const {
  std::lock_guard candado(m_);
  auto it = entradas_.find(serial);
  if (it == entradas_.end()) return std::nullopt;
  return it->second;
}

void CacheDeTelefonos::guardar(const std::string& serial, EntradaDeCache entrada) {
  std::lock_guard candado(m_);
  entradas_[serial] = std::move(entrada);
}

void CacheDeTelefonos::olvidar(const std::string& serial) {
  std::lock_guard candado(m_);
  entradas_.erase(serial);
}

void CacheDeTelefonos::podar(const std::vector<std::string>& vigentes) {
  std::lock_guard candado(m_);
  std::erase_if(entradas_, [&](const auto& par) {
    return std::find(vigentes.begin(), vigentes.end(), par.first) == vigentes.end();
  });
}

void CacheDeTelefonos::vaciar() {
  std::lock_guard candado(m_);
  entradas_.clear();
}

CacheDeTelefonos& CACHE_DE_TELEFONOS() {
  static auto* cache = new CacheDeTelefonos;  // never destroyed: threads may outlive main
  return *cache;
}

void olvidar_telefono(const std::string& serial) { CACHE_DE_TELEFONOS().olvidar(serial); }
