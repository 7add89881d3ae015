/*
 * Builds the program's start-up steps as callables and runs them in a fixed order. The log steps
 * run only when the given credential, once trimmed, is not empty; otherwise the log is switched
 * off. The watcher step runs in both cases, and any step left empty is skipped.
 */
#include "adb.hpp"
#include "ajustes_compilacion.hpp"
#include "diario.hpp"
#include "diario_envio.hpp"
#include "lib.hpp"

namespace {
void correr(const std::function<void()>& paso) {
  if (paso) paso();
}
}  // namespace

PasosDeArranque pasos_del_programa(Entorno& entorno) {
  PasosDeArranque pasos;
  pasos.preparar_aviso_de_envio = [] { crear_aviso_de_envio(); };
  pasos.calcular_info_programa = [] { INFO_PROGRAMA(); };
  pasos.anotar_arranque = [] { registrar_en_diario(NivelDiario::info, "app.arranque", nullptr); };
  pasos.instalar_gancho_de_fallo = [] { instalar_registro_de_panico(ajustes::CREDENCIAL_DIARIO); };
  pasos.iniciar_envio_del_diario = [] { iniciar_envio_del_diario(ajustes::CREDENCIAL_DIARIO); };
  // Captures entorno by reference, so these steps must not outlive it.
  pasos.iniciar_vigilante = [&entorno] { iniciar_vigilante(entorno); };
  return pasos;
}

void arranque_app(std::string_view credencial, const PasosDeArranque& pasos) {
  if (!recortar(credencial).empty()) {
    correr(pasos.preparar_aviso_de_envio);
    correr(pasos.calcular_info_programa);
    correr(pasos.anotar_arranque);
    correr(pasos.instalar_gancho_de_fallo);
    correr(pasos.iniciar_envio_del_diario);
  } else {
    DIARIO_ACTIVO.store(false);
  }
  correr(pasos.iniciar_vigilante);
}
