// "configuracion.json": the server address and the saved session. Loaded
// afresh by every operation; the session changes under
// CANDADO_CONFIGURACION.
#include <memory>
#include <mutex>
#include <string>

#include "archivo.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"
#include "plataforma.hpp"

namespace fs = std::filesystem;

std::mutex CANDADO_CONFIGURACION;

namespace {

std::optional<SesionGuardada> leer_sesion(const json& s, bool& valido) {
  if (s.is_null()) return std::nullopt;
  SesionGuardada sesion;
  for (auto [nombre, destino] : {std::pair{"token", &sesion.token},
                                 {"usuarioId", &sesion.usuarioId},
                                 {"negocioId", &sesion.negocioId},
                                 {"correo", &sesion.correo}}) {
    auto it = s.is_object() ? s.find(nombre) : s.end();
    if (it == s.end() || !it->is_string()) {
      valido = false;
      return std::nullopt;
    }
    *destino = it->get<std::string>();
  }
  return sesion;
}

// The file's members, or nothing when it is not exactly what we write.
std::optional<Configuracion> leer_texto(std::string_view texto) {
  // The file must mean one thing, not whatever its last copy of a member says.
  auto valor = leer_json_sin_repetidas(texto);
  if (!valor || !valor->is_object()) return std::nullopt;
  Configuracion config;
  if (auto it = valor->find("urlBackend"); it != valor->end()) {
    if (!it->is_string()) return std::nullopt;
    config.urlBackend = it->get<std::string>();
  }
  if (auto it = valor->find("sesion"); it != valor->end()) {
    bool valido = true;
    config.sesion = leer_sesion(*it, valido);
    if (!valido) return std::nullopt;
  }
  return config;
}

}  // namespace

bool es_token_valido(std::string_view token) {
  // RFC 6750 b64token: 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/" ) *"="
  std::size_t i = 0;
  auto es_caracter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '+' || c == '/';
  };
  while (i < token.size() && es_caracter(token[i])) ++i;
  if (i == 0) return false;
  while (i < token.size() && token[i] == '=') ++i;
  return i == token.size();
}

Resultado<fs::path> ruta_configuracion() {
  auto carpeta = plataforma::ruta_de_carpeta_configuracion();
  if (!carpeta) return fallo("no se pudo ubicar la carpeta de configuracion: " + carpeta.error());
  if (auto creada = plataforma::crear_carpeta(*carpeta); !creada) return fallo(creada.error());
  return *carpeta / "configuracion.json";
}

Resultado<fs::path> ruta_configuracion_o_error() {
  auto ruta = ruta_configuracion();
  if (!ruta) return fallo(errores::CONFIGURACION.texto());
  return ruta;
}

namespace {

// What a file's text means, none standing for a missing or unreadable file.
Configuracion interpretar(const std::optional<std::string>& texto) {
  // A damaged file loses the session along with the address.
  Configuracion config = texto ? leer_texto(*texto).value_or(Configuracion{}) : Configuracion{};
  config.urlBackend = direccion_efectiva(config.urlBackend);
  // A token that could not travel in an Authorization header as it stands
  // is no session at all.
  if (config.sesion && !es_token_valido(config.sesion->token)) config.sesion.reset();
  return config;
}

}  // namespace

Configuracion cargar_configuracion(const fs::path& ruta) {
  // The file is read afresh every time; what its text means depends on the
  // text alone, so the meaning of the last text read is kept and worked out
  // again only when the text changed.
  struct Leida {
    std::optional<std::string> texto;  // none: missing or unreadable
    Configuracion config;
  };
  static std::mutex candado;
  static std::shared_ptr<const Leida> ultima;
  auto leido = leer_archivo_entero(ruta);
  std::optional<std::string> texto = leido ? std::optional(std::move(*leido)) : std::nullopt;
  {
    std::lock_guard lock(candado);
    if (ultima && ultima->texto == texto) return ultima->config;
  }
  auto nueva = std::make_shared<const Leida>(Leida{texto, interpretar(texto)});
  std::lock_guard lock(candado);
  ultima = nueva;
  return nueva->config;
}

Resultado<Configuracion> cargar_configuracion_app() {
  auto ruta = ruta_configuracion();
  if (!ruta) return fallo(ruta.error());
  return cargar_configuracion(*ruta);
}

void olvidar_sesion(const fs::path& ruta, std::string_view token) {
  std::lock_guard candado(CANDADO_CONFIGURACION);
  Configuracion config = cargar_configuracion(ruta);
  if (!config.sesion || config.sesion->token != token) return;
  config.sesion.reset();
  (void)guardar_configuracion(ruta, config);
}

Resultado<std::optional<SesionGuardada>> reemplazar_sesion(const fs::path& ruta, std::optional<SesionGuardada> nueva) {
  std::lock_guard candado(CANDADO_CONFIGURACION);
  Configuracion config = cargar_configuracion(ruta);
  std::optional<SesionGuardada> anterior = std::move(config.sesion);
  if (!anterior && !nueva) return std::nullopt;
  config.sesion = std::move(nueva);
  if (auto guardado = guardar_configuracion(ruta, config); !guardado) return fallo(guardado.error());
  return anterior;
}
