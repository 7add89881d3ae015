// One upload pass of the journal: the spool is moved aside as the batch
// file, whose newest entries go to the back end; the file shrinks only
// once they were accepted, so a failed pass loses nothing.
#include <span>

#include "configuracion.hpp"
#include "envio_interno.hpp"
#include "pedido_backend.hpp"
#include "url.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ENVIANDO = "diario-enviando.ndjson";

bool rechazo_de_credencial(std::uint16_t estado) { return estado == 401 || estado == 403; }

// The batch file's bytes, the spool moved there first when no batch waits;
// or the pass's result when there is nothing to read now.
std::expected<std::string, ResultadoEnvio> tomar_lote(const fs::path& pendiente, const fs::path& enviando) {
  CerrojoDiario cerrojo(enviando.parent_path());
  std::error_code ec;
  bool hay_lote = fs::exists(enviando, ec);
  if (ec) return std::unexpected(ResultadoEnvio::fallido);
  if (!hay_lote) {
    auto tamano = fs::file_size(pendiente, ec);
    if (ec || tamano == 0) return std::unexpected(ResultadoEnvio::nada);
    fs::rename(pendiente, enviando, ec);
    if (ec) return std::unexpected(ResultadoEnvio::fallido);
  }
  // Unreadable now is not empty: the file stays for a later pass.
  auto bytes = leer_entero(enviando);
  if (!bytes) return std::unexpected(ResultadoEnvio::fallido);
  return std::move(*bytes);
}

// Each line that reads as JSON is an entry; bytes that are not UTF-8 are
// replaced, so only lines that are not JSON at all are dropped.
std::vector<json> entradas_de(std::string_view bytes) {
  std::vector<json> entradas;
  const std::string texto = utf8_con_reemplazo(bytes);
  for (std::string_view linea : dividir_en_lineas(texto)) {
    linea = recortar(linea);
    if (linea.empty()) continue;
    if (auto entrada = leer_json(linea)) entradas.push_back(std::move(*entrada));
  }
  return entradas;
}

// Leaves `resto` as the batch file (none when empty), but only when the
// file still holds what this pass read: another pass, or another copy of
// the program, may have made a new batch meanwhile.
void dejar_lote(const fs::path& enviando, std::string_view leido, std::span<const json> resto) {
  CerrojoDiario cerrojo(enviando.parent_path());
  auto actual = leer_entero(enviando);
  if (!actual || *actual != leido) return;
  std::error_code ec;
  if (resto.empty()) {
    fs::remove(enviando, ec);
    return;
  }
  std::string texto;
  for (const auto& entrada : resto) texto += volcar(entrada) + "\n";
  (void)reemplazar_archivo(enviando, texto);
}

std::string cuerpo_del_lote(std::span<const json> lineas, const Configuracion& config) {
  const InfoPrograma& info = INFO_PROGRAMA();
  json lote = {{"tEnvio", ahora_ms()},  {"origen", info.origen},   {"instalacion", info.instalacion},
               {"sesion", info.sesion}, {"version", info.version}, {"build", info.build},
               {"so", info.so},         {"lineas", json::array()}};
  for (const auto& linea : lineas) lote["lineas"].push_back(linea);
  if (config.sesion && !recortar(config.sesion->negocioId).empty()) lote["negocioId"] = config.sesion->negocioId;
  return volcar(lote);
}

ResultadoPedido enviar_lote(const Url& url, std::string_view credencial, std::string cuerpo) {
  PeticionHttp p{.metodo = "POST",
                 .url = url.href(),
                 .cuerpo = std::move(cuerpo),
                 .limite = LIMITE_PEDIDO,
                 .descartar_cuerpo = true};
  p.cabeceras = {{"Authorization", "Bearer " + std::string(recortar(credencial))},
                 {"Content-Type", "application/json"},
                 {"X-Morvasta", "1"},
                 {"X-Morvasta-Version", std::string(VERSION_PROGRAMA)}};
  return enviar_http(p);
}

}  // namespace

std::optional<fs::path> ruta_enviando() {
  auto carpeta = carpeta_diario();
  if (!carpeta) return std::nullopt;
  return *carpeta / ENVIANDO;
}

ResultadoEnvio pasada_de_envio(std::string_view credencial) {
  auto pendiente = ruta_pendiente();
  auto enviando = ruta_enviando();
  if (!pendiente || !enviando) return ResultadoEnvio::nada;
  auto leido = tomar_lote(*pendiente, *enviando);
  if (!leido) return leido.error();

  std::vector<json> entradas = entradas_de(*leido);
  if (entradas.empty()) {
    dejar_lote(*enviando, *leido, {});
    return ResultadoEnvio::nada;
  }
  // The newest entries go first; the older ones wait for the next passes.
  const std::size_t quedan = entradas.size() - std::min(entradas.size(), ENTRADAS_POR_LOTE);
  std::span<const json> resto(entradas.data(), quedan);
  std::span<const json> lote(entradas.data() + quedan, entradas.size() - quedan);

  auto config = cargar_configuracion_app();
  if (!config) return ResultadoEnvio::fallido;
  auto url = url_de_ruta(config->urlBackend, "/api/diario");
  if (!url) return ResultadoEnvio::fallido;
  auto respuesta = enviar_lote(*url, credencial, cuerpo_del_lote(lote, *config));
  if (!respuesta) return ResultadoEnvio::fallido;

  const std::uint16_t estado = respuesta->estado;
  if (rechazo_de_credencial(estado)) {
    DIARIO_ACTIVO.store(false);
    std::error_code ec;
    fs::remove(*pendiente, ec);
    fs::remove(*enviando, ec);
    return ResultadoEnvio::fallido;
  }
  if (estado >= 200 && estado <= 299) {
    dejar_lote(*enviando, *leido, resto);
    return ResultadoEnvio::aceptado;
  }
  // Any other answer: the same batch goes again on a later pass.
  return ResultadoEnvio::fallido;
}
