/*
 * Routes named calls from the page to command bodies. Each table entry pairs an exact name, a run
 * mode and a function made by adaptar, which first reads the call's arguments and reaches the body
 * only if they read cleanly. despachar_invocacion looks up the name and picks the thread: in-line
 * commands run on the caller, ordinary tasks go to the executor's lanzar and long tasks to its
 * lanzar_largo. In every path correr_y_responder answers the call once, turning an exception into
 * the fixed internal error.
 */
#include "despacho.hpp"

#include <memory>
#include <optional>

#include "actualizacion.hpp"
#include "adb.hpp"
#include "diario.hpp"
#include "enlaces.hpp"
#include "exportar_a_descargas.hpp"
#include "google.hpp"
#include "peticion_api.hpp"
#include "ritmo_vigilante.hpp"
#include "sesion.hpp"

namespace {

// Reader and body are template arguments, so each entry gets its own plain function pointer and
// the table can be constexpr; a reader error is returned as it came and the body never runs.
template <auto leer, auto cuerpo>
Resultado<registro> adaptar(Entorno& e, const Argumentos& a) {
  auto args = leer(a);
  if (!args) return fallo(args.error());
  return cuerpo(e, *args);
}

// Reader for commands without arguments; the tests pass version_del_programa an array and expect
// no argument error.
constexpr auto sin_args = &leer_sin_argumentos;

// Lookup is by exact name. The mode picks where the body runs: en_linea on the calling thread,
// tarea through lanzar, tarea_larga through lanzar_largo, which keeps long blocking bodies from
// taking the ordinary workers.
constexpr Comando COMANDOS[] = {
    {"estado_adb", Modo::tarea_larga, &adaptar<sin_args, cuerpo_estado_adb>},
    {"dar_de_alta", Modo::tarea_larga, &adaptar<leer_dar_de_alta, cuerpo_dar_de_alta>},
    {"preparar_adb", Modo::tarea_larga, &adaptar<sin_args, cuerpo_preparar_adb>},
    {"peticion_api", Modo::tarea, &adaptar<leer_peticion_api, cuerpo_peticion_api>},
    {"abrir_enlace", Modo::en_linea, &adaptar<leer_abrir_enlace, cuerpo_abrir_enlace>},
    {"ruta_bitacora", Modo::tarea, &adaptar<sin_args, cuerpo_ruta_bitacora>},
    {"leer_bitacora", Modo::tarea, &adaptar<leer_leer_bitacora, cuerpo_leer_bitacora>},
    {"cerrar_sesion", Modo::tarea, &adaptar<sin_args, cuerpo_cerrar_sesion>},
    {"sesion_actual", Modo::tarea, &adaptar<sin_args, cuerpo_sesion_actual>},
    {"reintentar_adb", Modo::tarea_larga, &adaptar<sin_args, cuerpo_reintentar_adb>},
    {"consultar_alta", Modo::tarea_larga, &adaptar<leer_serial, cuerpo_consultar_alta>},
    {"abrir_bitacora", Modo::tarea, &adaptar<sin_args, cuerpo_abrir_bitacora>},
    {"iniciar_sesion", Modo::tarea, &adaptar<leer_iniciar_sesion, cuerpo_iniciar_sesion>},
    {"ritmo_vigilante", Modo::en_linea, &adaptar<leer_ritmo_vigilante, cuerpo_ritmo_vigilante>},
    {"cambiar_negocio", Modo::tarea, &adaptar<leer_cambiar_negocio, cuerpo_cambiar_negocio>},
    {"listar_telefonos", Modo::tarea_larga, &adaptar<sin_args, cuerpo_listar_telefonos>},
    {"estado_asistente", Modo::tarea_larga, &adaptar<leer_serial, cuerpo_estado_asistente>},
    {"diario_registrar", Modo::tarea, &adaptar<leer_diario_registrar, cuerpo_diario_registrar>},
    {"registrar_negocio", Modo::tarea, &adaptar<leer_registrar_negocio, cuerpo_registrar_negocio>},
    {"abrir_en_navegador", Modo::en_linea, &adaptar<leer_abrir_en_navegador, cuerpo_abrir_en_navegador>},
    {"version_del_programa", Modo::tarea, &adaptar<sin_args, cuerpo_version_del_programa>},
    {"exportar_a_descargas", Modo::tarea_larga, &adaptar<leer_exportar_a_descargas, cuerpo_exportar_a_descargas>},
    {"buscar_actualizacion", Modo::tarea, &adaptar<sin_args, cuerpo_buscar_actualizacion>},
    {"revisar_antes_del_alta", Modo::tarea_larga, &adaptar<leer_serial, cuerpo_revisar_antes_del_alta>},
    {"conectar_cuenta_google", Modo::tarea_larga, &adaptar<sin_args, cuerpo_conectar_cuenta_google>},
    {"instalar_actualizacion", Modo::tarea_larga, &adaptar<sin_args, cuerpo_instalar_actualizacion>},
    {"reintentar_exencion_de_ahorro", Modo::tarea_larga, &adaptar<leer_serial, cuerpo_reintentar_exencion_de_ahorro>},
};

// Runs the body and answers; an exception becomes the fatal-error hook's
// business and a fixed answer, so no call on the page waits for ever.
void correr_y_responder(Entorno& entorno, const Comando& comando, const Llamada& llamada) {
  // Stays empty when building the arguments or running the body throws, and that selects the
  // internal error below.
  std::optional<Resultado<registro>> respuesta;
  try {
    // Built inside the try, so an exception while wrapping the arguments is caught as well.
    Argumentos argumentos(comando.nombre, llamada.argumentos);
    respuesta = comando.correr(entorno, argumentos);
  } catch (...) {
    // Hands the exception to the fatal-error hook; the test shows the hook receives the message
    // and the throw location.
    informar_fallo(std::current_exception());
  }
  // An empty optional means a throw, so the page still gets an answer, the fixed internal error.
  llamada.responder(respuesta ? std::move(*respuesta) : fallo(error_interno()));
}

}  // namespace

std::span<const Comando> tabla_de_comandos() { return COMANDOS; }

std::string error_comando_desconocido(std::string_view nombre) {
  constexpr std::size_t MAXIMO = 64;  // the name comes from the page
  // substr counts bytes and may split a multibyte character, which utf8_con_reemplazo then makes
  // valid; a 500-byte name of 'x' gives 21 bytes of prefix plus 64 of name, 85 in all.
  std::string corto(nombre.substr(0, MAXIMO));
  return "comando desconocido: " + utf8_con_reemplazo(corto);
}

bool despachar_invocacion(Entorno& entorno, Ejecutor& ejecutor, std::span<const Comando> tabla, Llamada llamada) {
  const Comando* comando = nullptr;
  // The whole table is scanned, so with duplicate names the last entry would win.
  for (const Comando& c : tabla)
    if (c.nombre == llamada.nombre) comando = &c;
  // false tells the caller that no answer was sent and none will be.
  if (!comando) return false;

  switch (comando->modo) {
    case Modo::en_linea:
      correr_y_responder(entorno, *comando, llamada);
      break;
    case Modo::tarea:
    case Modo::tarea_larga: {
      // The call moves into a shared_ptr, so copies of the job share one Llamada that lives until
      // the job runs; entorno is taken by reference and the command pointer points into the table,
      // so both must outlive every queued job.
      auto trabajo = [&entorno, comando, l = std::make_shared<Llamada>(std::move(llamada))] {
        correr_y_responder(entorno, *comando, *l);
      };
      if (comando->modo == Modo::tarea) ejecutor.lanzar(std::move(trabajo));
      else ejecutor.lanzar_largo(std::move(trabajo));
      break;
    }
  }
  // true means the call was answered here or handed to a job that will answer it.
  return true;
}
