// exportar_a_descargas: a report the back end makes, saved into the user's
// Downloads folder under a safe name that no file there has yet.
#include <chrono>

#include "configuracion.hpp"
#include "diario.hpp"
#include "exportar_a_descargas.hpp"
#include "pedido_backend.hpp"
#include "peticion_api.hpp"
#include "plataforma.hpp"

namespace fs = std::filesystem;

namespace {

// Uses the steady clock, which wall-clock changes do not move; now() is never earlier than inicio,
// so the count is not negative when cast to unsigned.
std::uint64_t ms_desde(std::chrono::steady_clock::time_point inicio) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count());
}

// The body of a 2xx answer, saved; the file's path.
Resultado<registro> guardar_en_descargas(const fs::path& carpeta, const std::string& nombre,
                                         const RespuestaBackend& respuesta, std::uint64_t ms,
                                         const std::string& ruta_diario) {
  // crear_archivo_unico chooses the free name; on failure, only its error text goes to the
  // journal, and the caller gets a fixed message.
  auto ruta = crear_archivo_unico(carpeta, nombre, respuesta.cuerpo);
  if (!ruta) {
    registrar_en_diario(NivelDiario::warn, "exportar.no_se_guardo", json{{"error", ruta.error()}});
    return fallo(errores::ARCHIVO_NO_GUARDADO.texto());
  }
  registrar_en_diario(NivelDiario::info, "exportar.ok",
                      json{{"bytes", respuesta.cuerpo.size()}, {"ms", ms}, {"ruta", ruta_diario}});
  // The answer is the saved file's path as UTF-8 text.
  return registro(utf8_de_ruta(*ruta));
}

}  // namespace

// Session, name, URL and Downloads folder are all checked before any request, so a bad argument
// sends nothing to the server.
Resultado<registro> cuerpo_exportar_a_descargas(Entorno& e, const ArgsExportar& args) {
  auto ruta_config = ruta_configuracion_o_error();
  if (!ruta_config) return fallo(ruta_config.error());
  Configuracion config = cargar_configuracion(*ruta_config);
  if (!config.sesion) {
    avisar_sesion_vencida(e, *ruta_config, std::nullopt);
    return fallo(errores::SIN_SESION.texto());
  }
  const std::string nombre = limpiar_nombre_de_archivo(args.nombre);
  if (nombre.empty()) return fallo(errores::NOMBRE_INVALIDO.texto());
  auto url = url_de_ruta(config.urlBackend, args.ruta);
  if (!url) return fallo(errores::DESCARGA_INVALIDA.texto());
  auto carpeta = plataforma::carpeta_descargas();
  if (!carpeta) return fallo(errores::SIN_DESCARGAS.texto());
  // The joined path, so the query (dates, filters) never reaches the journal.
  const std::string ruta_diario = ruta_para_diario(url->pathname());

  // Kept so that the 401 branch can pass the exact token that was refused to
  // avisar_sesion_vencida.
  const std::string token = config.sesion->token;
  const auto inicio = std::chrono::steady_clock::now();
  auto respuesta = enviar_pedido({"GET", *url, token, std::nullopt, LIMITE_LARGO, TOPE_EXPORTACION});
  const std::uint64_t ms = ms_desde(inicio);

  if (!respuesta) {
    registrar_llamada_api("GET", ruta_diario, std::nullopt, ms, respuesta.error().texto);
    // A local error, such as an answer over TOPE_EXPORTACION, becomes the size message; any other
    // failure, such as no server answering, becomes no connection.
    return fallo(respuesta.error().local ? errores::EXPORTACION_GRANDE.texto() : std::string(SIN_CONEXION));
  }
  registrar_llamada_api("GET", ruta_diario, respuesta->estado, ms, std::nullopt);
  // Checked before the 2xx range so that the expired session is cleared and announced; the status
  // error is still returned.
  if (respuesta->estado == 401) {
    avisar_sesion_vencida(e, *ruta_config, token);
    return fallo(armar_error_de_estado(401, respuesta->cuerpo));
  }
  // Any other status outside 200..299 returns its status and body, and nothing is saved.
  if (respuesta->estado < 200 || respuesta->estado > 299)
    return fallo(armar_error_de_estado(respuesta->estado, respuesta->cuerpo));
  return guardar_en_descargas(*carpeta, nombre, *respuesta, ms, ruta_diario);
}
