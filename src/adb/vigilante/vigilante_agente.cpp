// The watcher's automatic agent update: enrolled phones get the agent
// version the program ships, once per phone and version while it stays
// plugged in.
#include "vigilante_adb.hpp"
#include "diario.hpp"

namespace {

struct Aviso {
  std::string_view estado, mensaje;
};
constexpr Aviso ACTUALIZANDO{"actualizando", "Actualizando el teléfono automáticamente. No desconectés el cable."};
constexpr Aviso LISTA{"lista", "El teléfono quedó actualizado y ya puede usar las funciones nuevas."};
constexpr Aviso FALLO{"fallo",
                      "No se pudo actualizar este teléfono. Desconectalo, volvé a conectarlo y dejalo unos minutos "
                      "sin tocar el cable."};

void emitir_agente_actualizacion(Entorno& e, const std::string& serial, const Aviso& aviso, std::uint64_t anterior,
                                 std::uint64_t nueva) {
  registro datos;
  datos["serial"] = serial;
  datos["estado"] = aviso.estado;
  datos["versionAnterior"] = anterior;
  datos["versionNueva"] = nueva;
  datos["mensaje"] = aviso.mensaje;
  e.emitir(eventos::AGENTE_ACTUALIZACION, datos);
}

// Installs the shipped agent and reads back the version the phone reports;
// fails with the reason for the cable log.
Resultado<std::uint64_t> instalar_y_comprobar(const ContextoAdb& c, const std::string& serial, std::uint64_t hasta) {
  const auto& meta = META_AGENTE(c);
  if (!meta) return fallo(meta.error());
  if (auto hecho = instalar_agente(c, serial, meta->paquete); !hecho)
    return fallo("Android no aceptó la actualización y dejó la versión anterior intacta: " +
                 describir_error_adb(hecho.error()));
  olvidar_telefono(serial);
  auto version = version_instalada_del_agente(c, serial);
  if (!version) return fallo("La instalación terminó, pero no se pudo comprobar la versión que quedó.");
  if (*version < hasta)
    return fallo("La instalación terminó, pero el teléfono todavía informa la versión " + std::to_string(*version) +
                 ".");
  return *version;
}

}  // namespace

bool Vigilante::actualizar_agentes(const std::vector<Telefono>& telefonos) {
  bool alguna = false;
  for (const Telefono& t : telefonos) {
    if (!t.actualizacion_pendiente) continue;
    alguna = actualizar_agente(t) || alguna;
  }
  return alguna;
}

bool Vigilante::actualizar_agente(const Telefono& t) {
  // A pending update implies both versions are known.
  const std::uint64_t desde = t.version_agente.value_or(0);
  const std::uint64_t hasta = t.version_agente_incluida.value_or(0);
  // Noted before trying, so a failed attempt is not repeated while the
  // phone stays plugged in.
  auto [intento, nuevo] = intentos_.try_emplace(t.serial, hasta);
  if (!nuevo && intento->second == hasta) return false;
  intento->second = hasta;

  const std::string versiones = " desde=" + std::to_string(desde) + " hasta=";
  emitir_agente_actualizacion(e_, t.serial, ACTUALIZANDO, desde, hasta);
  registrar_en_bitacora(NivelDiario::info,
                        "agente.actualizacion.inicio serial=" + t.serial + versiones + std::to_string(hasta));
  auto version = instalar_y_comprobar(c_, t.serial, hasta);
  if (!version) {
    registrar_en_bitacora(NivelDiario::error, "agente.actualizacion.fallo serial=" + t.serial + versiones +
                                                  std::to_string(hasta) +
                                                  " motivo=" + valor_de_bitacora(version.error()));
    emitir_agente_actualizacion(e_, t.serial, FALLO, desde, hasta);
    return false;
  }
  registrar_en_bitacora(NivelDiario::info,
                        "agente.actualizacion.ok serial=" + t.serial + versiones + std::to_string(*version));
  emitir_agente_actualizacion(e_, t.serial, LISTA, desde, *version);
  return true;
}
