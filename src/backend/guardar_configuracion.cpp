// Saving "configuracion.json" without ever leaving it half-written: the
// text goes to a sibling temporary file, which is then moved over it.
#include <string>
#include <system_error>

#include "configuracion.hpp"
#include "plataforma.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int INTENTOS_DE_MOVER = 3;
constexpr std::chrono::milliseconds ESPERA_ENTRE_INTENTOS{60};

// Pretty-printed with two spaces, members in their declared order, no
// session member without a session, no final newline.
std::string texto_configuracion(const Configuracion& config) {
  registro valor;
  valor["urlBackend"] = config.urlBackend;
  if (config.sesion) {
    registro sesion;
    sesion["token"] = config.sesion->token;
    sesion["usuarioId"] = config.sesion->usuarioId;
    sesion["negocioId"] = config.sesion->negocioId;
    sesion["correo"] = config.sesion->correo;
    valor["sesion"] = std::move(sesion);
  }
  return valor.dump(2, ' ', false, registro::error_handler_t::replace);
}

// Only a file of ours is removed: never a folder or a link someone put there.
void quitar_temporal(const fs::path& temporal) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(temporal, ec))) fs::remove(temporal, ec);
}

}  // namespace

Resultado<void> guardar_configuracion(const fs::path& ruta, const Configuracion& config, Reloj& reloj) {
  const std::string texto = texto_configuracion(config);
  if (auto creada = plataforma::crear_carpeta(ruta.parent_path()); !creada) return fallo(creada.error());

  fs::path temporal = ruta;
  temporal.replace_extension("json.tmp");
  // A save that was killed before its move left its copy, token and all;
  // it goes first, so nothing of it can outlive this save.
  quitar_temporal(temporal);
  // The file holds the session token: readable by this user only, and no
  // stray copy left behind by a failed write.
  if (auto escrito = plataforma::escribir_archivo_privado(temporal, texto); !escrito) {
    quitar_temporal(temporal);
    return fallo("no se pudo escribir " + utf8_de_ruta(temporal) + ": " + escrito.error());
  }

  std::error_code ec;
  for (int intento = 1;; ++intento) {
    fs::rename(temporal, ruta, ec);
    if (!ec) return {};
    // Windows refuses while another program holds the file open; it
    // usually lets go within moments.
    reloj.dormir(ESPERA_ENTRE_INTENTOS);
    if (intento == INTENTOS_DE_MOVER) break;
  }
  quitar_temporal(temporal);
  return fallo("no se pudo guardar " + utf8_de_ruta(ruta) + ": " + texto_de_error(ec));
}
