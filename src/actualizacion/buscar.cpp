// buscar_actualizacion: asks the configured server for a newer release and
// keeps what it finds for the install.
#include "actualizacion.hpp"
#include "configuracion.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"

namespace {

constexpr std::string_view RUTA_DE_BUSQUEDA = "/api/escritorio/actualizacion";

// The release record and the text it came in (novedades reads it again).
struct Hallazgo {
  Actualizacion actualizacion;
  std::string texto;
};

void reemplazar_todo(std::string& texto, std::string_view marca, std::string_view valor) {
  for (std::size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + valor.size()))
    texto.replace(p, marca.size(), valor);
}

// The endpoint names its values by placeholders, which are put in here,
// whether the URL parser left them plain or percent-encoded.
std::string con_valores(std::string texto) {
  const std::pair<std::string_view, std::string_view> VALORES[] = {
      {"current_version", VERSION_PROGRAMA}, {"target", OBJETIVO_ACTUALIZACION}, {"arch", ARQUITECTURA_ACTUALIZACION}};
  for (const auto& [nombre, valor] : VALORES) {
    reemplazar_todo(texto, "{{" + std::string(nombre) + "}}", valor);
    reemplazar_todo(texto, "%7B%7B" + std::string(nombre) + "%7D%7D", valor);
  }
  return texto;
}

Resultado<std::string> direccion_de_busqueda(const std::string& servidor) {
  std::string ruta = std::string(RUTA_DE_BUSQUEDA) +
                     "?version={{current_version}}&variante=" + std::string(VARIANTE_ACTUALIZACION) +
                     "&target={{target}}&arch={{arch}}";
  auto url = url_de_ruta(servidor, ruta);
  if (!url) return fallo(url.error());
  return con_valores(url->href());
}

// One check: nothing newer (204, or a record not above this version) or
// the record found. No credential goes out. Fails with a journal text.
Resultado<std::optional<Hallazgo>> consultar(const std::string& direccion, std::chrono::milliseconds limite) {
  PeticionHttp p{.metodo = "GET",
                 .url = direccion,
                 .agente = "Morvasta-Escritorio/" + std::string(VERSION_PROGRAMA),
                 .limite = limite,
                 .tope = TOPE_SESION};
  p.cabeceras = {{"X-Morvasta-Version", std::string(VERSION_PROGRAMA)}, {"Accept", "application/json"}};
  auto r = enviar_http(p);
  if (!r) return fallo(r.error().texto);
  if (r->estado == 204) return std::nullopt;
  if (r->estado < 200 || r->estado > 299)
    return fallo("the update check answered with status " + std::to_string(r->estado));
  auto registro_leido = leer_registro(r->cuerpo);
  if (!registro_leido) return fallo(registro_leido.error());
  if (comparar_versiones(registro_leido->version, VERSION_PROGRAMA) <= 0) return std::nullopt;
  return Hallazgo{std::move(*registro_leido), std::move(r->cuerpo)};
}

std::unexpected<std::string> sin_conexion() { return fallo(errores::BUSQUEDA_SIN_CONEXION.texto()); }

}  // namespace

Resultado<registro> buscar_actualizacion(Entorno&, Pendiente* pendiente, const AjustesDelActualizador& ajustes) {
  auto config = cargar_configuracion_app();
  if (!config) return fallo(config.error());
  // A developer's loopback server over http is never asked.
  if (!config->urlBackend.starts_with("https://")) return registro(nullptr);
  auto direccion = direccion_de_busqueda(config->urlBackend);
  if (!direccion) return fallo(direccion.error());

  if (auto clave = revisar_clave_publica(ajustes.clave_publica); !clave) {
    registrar_en_diario(NivelDiario::warn, "actualizacion.preparar", {{"error", clave.error()}});
    return sin_conexion();
  }
  auto hallazgo = consultar(*direccion, ajustes.limite_busqueda);
  if (!hallazgo) {
    registrar_en_diario(NivelDiario::warn, "actualizacion.buscar", {{"error", hallazgo.error()}});
    return sin_conexion();  // what Pendiente holds stays installable
  }
  if (!pendiente) return sin_conexion();
  if (!*hallazgo) {
    pendiente->guardar(std::nullopt);
    return registro(nullptr);
  }

  Actualizacion& nueva = (*hallazgo)->actualizacion;
  const bool obligatoria = leer_obligatoria(nueva.datos);
  registro respuesta;
  respuesta["version"] = nueva.version;
  respuesta["obligatoria"] = obligatoria;
  respuesta["novedades"] = leer_novedades(nueva.datos, (*hallazgo)->texto);
  registrar_en_diario(NivelDiario::info, "actualizacion.disponible",
                      {{"actual", VERSION_PROGRAMA}, {"nueva", nueva.version}, {"obligatoria", obligatoria}});
  pendiente->guardar(std::move(nueva));
  return respuesta;
}

Resultado<registro> cuerpo_buscar_actualizacion(Entorno& e, const SinArgumentos&) {
  return buscar_actualizacion(e, pendiente_registrado(), ajustes_del_actualizador());
}
