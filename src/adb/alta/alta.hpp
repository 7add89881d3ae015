// Inside the adb module: one enrolment run, its working state, its stages
// and its texts for the operator.
#pragma once
#include "alta_adb.hpp"

namespace alta {

// One "alta-progreso" stage as the operator reads it.
struct Etapa {
  std::string_view etapa, texto;
};

inline constexpr Etapa REVISANDO{"revisando", "Revisando el teléfono antes de empezar."};
inline constexpr Etapa LIMPIANDO_SUELTO{"limpiando", "Limpiando una instalación anterior que quedó a medias."};
inline constexpr Etapa INSTALANDO{
    "instalando", "Instalando la aplicación en el teléfono. En equipos lentos puede tardar un par de minutos."};
inline constexpr Etapa REINSTALANDO{"instalando", "Volviendo a instalar la aplicación en el teléfono."};
inline constexpr Etapa ESPERANDO_CABLE{
    "esperando-cable", "Se cortó la conexión con el teléfono. Volvé a conectar el cable: seguimos solos."};
inline constexpr Etapa QUITANDO_VERSION{"limpiando", "Quitando una versión anterior de la aplicación."};
inline constexpr Etapa HACIENDO_DUENO{"haciendo-dueno", "Dándole al teléfono los permisos de administración."};
inline constexpr Etapa ESPERANDO_CABLE_AL_FINAL{
    "esperando-cable", "Se cortó la conexión justo al final. Volvé a conectar el cable: seguimos solos."};
inline constexpr Etapa DESHACIENDO{"deshaciendo", "No se pudo completar. Dejando el teléfono como estaba."};
inline constexpr Etapa VERIFICANDO{"verificando", "Comprobando que el candado haya quedado puesto."};
inline constexpr Etapa ENTREGANDO_BOLETO{"entregando-boleto", "Enlazando el teléfono con tu negocio."};
inline constexpr Etapa AHORRO_DE_ENERGIA{"ahorro-energia", "Sacando la aplicación del ahorro de energía."};

// Warnings (entries of `advertencias`); the battery one is built.
std::string aviso_de_bateria(std::uint8_t bateria);
inline constexpr std::string_view AVISO_OEM =
    "El «Desbloqueo de OEM» está encendido en Opciones de desarrollador. Mientras siga así, la protección contra "
    "restablecimiento de fábrica NO funciona en este equipo: si alguien lo borra, se puede volver a usar sin tu "
    "cuenta. Apagalo desde el teléfono.";
inline constexpr std::string_view AVISO_LIMPIEZA = "Se limpió una instalación anterior que había quedado a medias.";
inline constexpr std::string_view AVISO_CABLE = "Se cortó el cable durante la instalación y se pudo continuar.";
inline constexpr std::string_view AVISO_VERSION_QUITADA = "Se quitó una versión anterior de la aplicación.";
inline constexpr std::string_view AVISO_SIN_VERIFICAR = "No se pudo comprobar el candado contra el teléfono.";
inline constexpr std::string_view AVISO_YA_REGISTRADO =
    "El teléfono ya estaba registrado, así que no tomó el alta nueva. Buscalo en la lista de equipos.";
inline constexpr std::string_view AVISO_SIN_ENLAZAR =
    "El teléfono quedó administrado pero todavía no se enlazó con tu negocio. Dejá el cable puesto y volvé a "
    "darlo de alta: se retoma desde donde quedó, sin borrar nada.";
inline constexpr std::string_view AVISO_SIN_EXENCION =
    "No se pudo sacar la aplicación del ahorro de energía de Android. El equipo queda administrado igual, pero "
    "cuando pase horas guardado y sin usar puede tardar mucho más en recibir una orden. Si podés, volvé a darlo de "
    "alta con el teléfono conectado.";

// Failures. Most are two paragraphs separated by a blank line.
inline constexpr std::string_view FALLO_SERIAL =
    "Este teléfono informa un número de serie que no podemos usar.\n\nProbá con otro cable y otro puerto USB. Si "
    "sigue igual, el equipo no se puede dar de alta por cable: avisale a Brenik.";
inline constexpr std::string_view FALLO_BOLETO =
    "No se pudo preparar el alta de este teléfono.\n\nVolvé a intentar. Si sigue igual, cerrá Morvasta y volvé a "
    "abrirla.";
inline constexpr std::string_view FALLO_PERDIDO =
    "Perdimos de vista el teléfono.\n\nRevisá que el cable siga conectado en los dos extremos y volvé a intentar.";
inline constexpr std::string_view FALLO_DUPLICADO =
    "Hay dos teléfonos conectados que informan el mismo número de serie, y así no hay manera de saber a cuál le "
    "estamos hablando.\n\nDesconectá todos menos el que estás configurando y volvé a intentar.";
// The ready phones, one line each, between the count and the advice.
std::string fallo_varios(const std::vector<Telefono>& listos);
// A phone's name for the operator: the maker as the phone writes it and
// the model, the maker left out when the model already starts with it
// ("TECNO KJ5n", not "TECNO TECNO KJ5n").
std::string nombre_del_telefono(std::string_view fabricante, std::string_view modelo);
inline constexpr std::string_view FALLO_REGISTRADO =
    "Este teléfono ya está registrado en Morvasta.\n\nSi es de tu negocio, lo encontrás en la lista de equipos. "
    "Para volver a darlo de alta, primero liberalo desde esa lista.";
inline constexpr std::string_view FALLO_AJENO =
    "Este teléfono ya tiene otro programa de administración instalado, y Android no permite dos.\n\nHay que "
    "restablecerlo de fábrica y, en el asistente de bienvenida, no iniciar sesión en ninguna cuenta.";
inline constexpr std::string_view FALLO_CABLE =
    "Se cortó la conexión con el teléfono y no volvió.\n\nEl teléfono quedó como estaba, no le pasó nada. Revisá "
    "el cable, fijate que el equipo esté encendido y volvé a empezar el alta.";
inline constexpr std::string_view FALLO_QUEDO_INSTALADA =
    "\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar. No hace nada así, y el próximo "
    "intento de alta la limpia sola.";
// The cut the phone did not come back from. Once an install reached the
// phone it may hold the agent: no word that it was left as it was, and the
// note that the agent may have stayed.
std::string fallo_cable(bool instalacion_enviada);
inline constexpr std::string_view FALLO_SIN_DUENO_AL_RETOMAR =
    "El teléfono dejó de reconocer a Morvasta como su administrador.\n\nReiniciá el teléfono, volvé a conectarlo "
    "y empezá el alta de nuevo.";
// The lock did not hold; the advice depends on whether the undo left the phone clean.
std::string fallo_sin_candado(bool limpio);

// The refusals of a second enrolment and of one during the program's update.
inline constexpr std::string_view FALLO_OTRA_ALTA =
    "Ya se está dando de alta otro teléfono. Esperá a que termine y volvé a intentar.";
inline constexpr std::string_view FALLO_ACTUALIZANDO =
    "Morvasta se está actualizando. Esperá a que termine y volvé a intentar el alta.";

// The working state of one run. A failure is the operator's text.
struct Corrida {
  const ContextoAdb& c;
  Entorno& e;
  std::string serial;
  bool permitir_varios = false;
  std::string boleto;  // trimmed
  Telefono telefono;
  bool retomar = false;  // the agent already is device owner: an earlier run is resumed
  std::string detalle;
  std::vector<std::string> avisos;
  AgenteIncluido agente;
  bool instalacion_enviada = false;  // an install was cut after it may have reached the phone

  void avisar(const Etapa& etapa, std::uint32_t intento = 1) {
    emitir_alta_progreso(e, serial, etapa.etapa, etapa.texto, intento);
  }
};
using Paso = Resultado<void>;

// What the install leaves to do.
enum class TrasInstalar { hacer_dueno, verificar };

// The stages that change the phone, in order.
Resultado<TrasInstalar> instalar(Corrida& corrida);
Paso poner_dueno(Corrida& corrida);
Paso verificar(Corrida& corrida);
// The ticket and the battery exemption; never fails.
ResultadoAlta terminar(Corrida& corrida);

}  // namespace alta
