#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "diario.hpp"

namespace fs = std::filesystem;

namespace {

// What the file holds: a usable id, nothing (no file), or something that
// is not an id (blank, not text).
struct Guardado {
  bool existe = false;
  std::optional<std::string> id;
  bool ilegible = false;  // there, but it could not be read
};

Guardado id_guardado(const fs::path& ruta) {
  std::error_code ec;
  (void)fs::file_size(ruta, ec);
  if (ec) return {};
  auto bytes = leer_entero(ruta);
  if (!bytes) return {true, std::nullopt, true};
  if (!utf8_valido(*bytes)) return {true, std::nullopt};
  std::string id(recortar(*bytes));
  if (id.empty()) return {true, std::nullopt};
  return {true, id};
}

// Windows refuses, for a moment, to open a file while another process
// deletes another name of it (the temporary link of crear_id): a read that
// fails is tried again before the file counts as unusable.
Guardado id_guardado_con_paciencia(const fs::path& ruta) {
  Guardado g = id_guardado(ruta);
  for (int intento = 0; intento < 20 && g.ilegible; ++intento) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    g = id_guardado(ruta);
  }
  return g;
}

// Makes the file appear whole and only if it is still missing: written
// under a private name, then linked to the real one. A process that loses
// the race takes the winner's id.
std::string crear_id(const fs::path& ruta) {
  std::string nuevo = "mor_" + hex_aleatorio(6);
  fs::path temporal = ruta;
  temporal += "." + hex_aleatorio(4) + ".tmp";
  std::error_code ec;
  {
    std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
    f << nuevo;
    if (!f.flush()) {
      fs::remove(temporal, ec);
      return nuevo;  // used all the same; the next run tries again
    }
  }
  fs::create_hard_link(temporal, ruta, ec);
  if (ec && !fs::exists(ruta, ec)) fs::rename(temporal, ruta, ec);  // a volume without hard links
  fs::remove(temporal, ec);
  return id_guardado_con_paciencia(ruta).id.value_or(nuevo);
}

InfoPrograma cargar_info_programa() {
  return InfoPrograma{id_de_instalacion(plataforma::ruta_de_carpeta_configuracion()),
                      ID_DE_EJECUCION(),
                      std::string(VERSION_PROGRAMA),
                      std::string(BUILD_PROGRAMA),
                      describir_so(plataforma::descripcion_del_sistema(), plataforma::version_del_webview()),
                      std::string(ORIGEN_PROGRAMA)};
}

}  // namespace

std::string hex_aleatorio(std::size_t n) {
  std::vector<std::byte> bytes(n);
  if (!plataforma::bytes_aleatorios(bytes)) {
    std::random_device otra;  // the system refused; ids must still differ
    for (auto& b : bytes) b = static_cast<std::byte>(otra());
  }
  static constexpr char DIGITOS[] = "0123456789abcdef";
  std::string texto;
  for (std::byte b : bytes) {
    texto.push_back(DIGITOS[static_cast<unsigned>(b) >> 4]);
    texto.push_back(DIGITOS[static_cast<unsigned>(b) & 0xF]);
  }
  return texto;
}

const std::string& ID_DE_EJECUCION() {
  static const auto* id = new std::string("s_" + hex_aleatorio(8));
  return *id;
}

std::string id_de_instalacion(const Resultado<fs::path>& carpeta) {
  if (!carpeta) return "sin-identificar";
  std::error_code ec;
  fs::create_directories(*carpeta, ec);  // without it the new id is only not kept
  fs::path ruta = *carpeta / "instalacion.txt";
  Guardado guardado = id_guardado_con_paciencia(ruta);
  if (guardado.id) return *guardado.id;
  // Removed only when seen to be unusable: a file that was missing may by
  // now hold the id another process just made.
  if (guardado.existe) fs::remove(ruta, ec);
  return crear_id(ruta);
}

std::string describir_so(const std::optional<std::string>& sistema, const std::optional<std::string>& version_webview) {
  std::string version = "webview?";
  if (version_webview && !recortar(*version_webview).empty()) version = recortar(*version_webview);
  std::string_view descripcion = sistema ? recortar(*sistema) : std::string_view();
  if (!descripcion.empty())
    return std::string(descripcion) + " · " + std::string(plataforma::MOTOR_WEBVIEW) + " " + version;
  return std::string(plataforma::NOMBRE_DEL_SISTEMA) + " " + std::string(plataforma::ARQUITECTURA) + " · WebView " +
         version;
}

const InfoPrograma& INFO_PROGRAMA() {
  static const auto* info = new InfoPrograma(cargar_info_programa());
  return *info;
}

registro version_programa(const InfoPrograma& info) {
  registro r;
  r["version"] = info.version;
  r["build"] = info.build;
  r["instalacion"] = info.instalacion;
  r["so"] = info.so;
  return r;
}

Resultado<registro> cuerpo_version_del_programa(Entorno&, const SinArgumentos&) {
  return version_programa(INFO_PROGRAMA());
}
