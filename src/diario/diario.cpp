#include "diario.hpp"

#include <algorithm>

namespace fs = std::filesystem;

std::atomic<std::uint64_t> SECUENCIA_DIARIO{0};
std::mutex CANDADO_DIARIO;

namespace {

std::atomic<Senal*> AVISO_DE_ENVIO{nullptr};
thread_local bool DIARIO_TOMADO = false;

constexpr std::string_view PENDIENTE = "diario-pendiente.ndjson";
// Never renamed or replaced, unlike the spool, so every running copy of
// the program locks the same file.
constexpr std::string_view CERROJO = "diario.lock";

// Keeps the newer lines of a spool above the cap: of n lines the last
// n - floor(n/2). Bytes that are not UTF-8 are replaced rather than
// blocking the halving for good.
void recortar_pendiente(const fs::path& ruta) {
  std::error_code ec;
  auto tamano = fs::file_size(ruta, ec);
  if (ec || tamano <= TOPE_DE_ARCHIVO) return;
  auto bytes = leer_entero(ruta);
  if (!bytes) return;
  std::string texto = utf8_con_reemplazo(*bytes);
  auto lineas = dividir_en_lineas(texto);
  std::string nuevo;
  for (std::size_t i = lineas.size() / 2; i < lineas.size(); ++i) {
    nuevo.append(lineas[i]);
    nuevo.push_back('\n');
  }
  (void)reemplazar_archivo(ruta, nuevo);
}

}  // namespace

CerrojoDiario::CerrojoDiario(const fs::path& carpeta) : candado_(CANDADO_DIARIO), archivo_(carpeta / CERROJO) {
  DIARIO_TOMADO = true;
}

CerrojoDiario::~CerrojoDiario() { DIARIO_TOMADO = false; }

bool CerrojoDiario::tomado_en_este_hilo() { return DIARIO_TOMADO; }

Senal* aviso_de_envio() { return AVISO_DE_ENVIO.load(); }

Senal& crear_aviso_de_envio() {
  auto* nueva = new Senal();  // lives as long as the process
  Senal* vacia = nullptr;
  if (!AVISO_DE_ENVIO.compare_exchange_strong(vacia, nueva)) {
    delete nueva;
    return *vacia;
  }
  return *nueva;
}

std::optional<fs::path> carpeta_diario() {
  auto local = plataforma::carpeta_local();
  if (!local) return std::nullopt;
  fs::path carpeta = *local / "logs";
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (ec) return std::nullopt;
  return carpeta;
}

std::optional<fs::path> ruta_pendiente() {
  auto carpeta = carpeta_diario();
  if (!carpeta) return std::nullopt;
  return *carpeta / PENDIENTE;
}

std::string_view texto_de_nivel(NivelDiario nivel) {
  switch (nivel) {
    case NivelDiario::warn:
      return "warn";
    case NivelDiario::error:
      return "error";
    default:
      return "info";
  }
}

void registrar_en_diario(NivelDiario nivel, std::string_view evento, const json& datos) {
  if (!DIARIO_ACTIVO.load()) return;
  try {
    json entrada = json::object();
    entrada["seq"] = SECUENCIA_DIARIO.fetch_add(1);
    entrada["t"] = std::max<std::int64_t>(0, ahora_ms());
    entrada["nivel"] = texto_de_nivel(nivel);
    entrada["evento"] = evento;
    entrada["datos"] = datos;
    std::string linea = volcar(entrada) + "\n";

    // A thread that already holds the lock (a failure reported from inside
    // the journal's own file work) would wait for itself: that entry is lost.
    auto carpeta = carpeta_diario();
    if (carpeta && !CerrojoDiario::tomado_en_este_hilo()) {
      CerrojoDiario cerrojo(*carpeta);
      fs::path ruta = *carpeta / PENDIENTE;
      recortar_pendiente(ruta);
      anexar(ruta, linea);
    }
  } catch (...) {
    // Out of memory at worst; the entry is lost, the caller goes on.
  }
  if (nivel == NivelDiario::error)
    if (Senal* aviso = aviso_de_envio()) aviso->avisar();
}
