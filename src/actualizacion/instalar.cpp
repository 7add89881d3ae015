// instalar_actualizacion: downloads the pending update, verifies it and
// hands it to the installer, which replaces this program.
#include "actualizacion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"
#include "plataforma.hpp"

namespace {

// Clears INSTALANDO_ACTUALIZACION however the install ends.
struct FinDeInstalacion {
  ~FinDeInstalacion() { INSTALANDO_ACTUALIZACION = false; }
};

// Download, signature check and the file the installer will read.
Resultado<OrdenDeInstalacion> preparar(Entorno& e, const Actualizacion& actualizacion,
                                       const AjustesDelActualizador& ajustes) {
  auto bytes = descargar_instalador(actualizacion, ajustes.descarga, [&](const registro& progreso) {
    e.emitir(eventos::ACTUALIZACION_PROGRESO, progreso);
  });
  if (!bytes) return fallo(bytes.error());
  if (auto firma = verificar_firma(*bytes, actualizacion.firma, ajustes.clave_publica); !firma)
    return fallo(firma.error());
  return guardar_instalador(*bytes, ajustes.carpeta_de_instaladores);
}

}  // namespace

Resultado<registro> instalar_actualizacion(Entorno& e, Pendiente* pendiente, const AjustesDelActualizador& ajustes) {
  if (ALTA_EN_CURSO) return fallo(errores::ALTA_EN_CURSO.texto());
  auto copia = pendiente ? pendiente->copiar() : std::nullopt;
  if (!copia) return fallo(errores::SIN_ACTUALIZACION.texto());
  if (INSTALANDO_ACTUALIZACION.exchange(true)) return fallo(errores::INSTALANDO.texto());

  Resultado<void> hecho;
  const ErrorDeComando* respuesta = &errores::ACTUALIZACION_FALLO;
  {
    FinDeInstalacion fin;
    registrar_en_diario(NivelDiario::info, "actualizacion.instalar",
                        {{"actual", VERSION_PROGRAMA}, {"nueva", copia->version}});
    auto orden = preparar(e, *copia, ajustes);
    if (!orden) {
      hecho = fallo(orden.error());
    } else if (ALTA_EN_CURSO) {
      // An enrolment that started during the download would die with this
      // process and leave its phone half enrolled: the update waits for it.
      hecho = fallo(std::string(errores::ALTA_EN_CURSO.mensaje));
      respuesta = &errores::ALTA_EN_CURSO;
    } else {
      hecho = plataforma::iniciar_instalador(ajustes.lanzador, orden->programa, orden->argumentos);
    }
  }
  if (!hecho) {
    registrar_en_diario(NivelDiario::error, "actualizacion.fallo", {{"error", hecho.error()}});
    return fallo(respuesta->texto());
  }
  ajustes.terminar();
  return registro(nullptr);
}

Resultado<registro> cuerpo_instalar_actualizacion(Entorno& e, const SinArgumentos&) {
  return instalar_actualizacion(e, pendiente_registrado(), ajustes_del_actualizador());
}
