/*
 * Helpers for the tests: a temporary folder removed when its owner goes, an environment variable
 * set for a scope and put back, a home whose HOME and XDG folders point into such a folder, an
 * environment that records emitted events, two fake clocks, and file and polling helpers.
 * RelojDePausas records each pause asked of it but sleeps a twentieth of it, and its monotonic
 * time is the sum of those pauses; RelojFalso moves only through dormir and avanzar. The clocks
 * and the event record take their mutex on each access and hand out copies, so a test can read
 * them while other threads write.
 */
#include "apoyo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <numeric>
#include <thread>

namespace fs = std::filesystem;

namespace apoyo {

CarpetaTemporal::CarpetaTemporal() : ruta_(detalle::carpeta_unica(fs::temp_directory_path())) {}

CarpetaTemporal::~CarpetaTemporal() {
  std::error_code ec;
  // Gives the owner full rights on the folder itself first, so a test that took them away does not
  // stop the removal; errors go to ec, so the destructor never throws.
  fs::permissions(ruta_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(ruta_, ec);
}

VariableDeEntorno::VariableDeEntorno(std::string nombre, std::optional<std::string> valor)
    : nombre_(std::move(nombre)) {
  // The old value, or none when unset, is kept for the destructor to put back.
  if (const char* v = std::getenv(nombre_.c_str())) anterior_ = v;
  detalle::poner_variable(nombre_, valor);
}

VariableDeEntorno::~VariableDeEntorno() { detalle::poner_variable(nombre_, anterior_); }

HogarTemporal::HogarTemporal()
    : home_("HOME", carpeta_.ruta().string()),
      config_("XDG_CONFIG_HOME", (carpeta_.ruta() / "config").string()),
      datos_("XDG_DATA_HOME", (carpeta_.ruta() / "datos").string()),
      descargas_("XDG_DOWNLOAD_DIR", (carpeta_.ruta() / "Descargas").string()),
      perfil_("MORVASTA_PERFIL_DE_PRUEBA", carpeta_.ruta().string()) {}

void EntornoDePrueba::emitir(std::string_view evento, const registro& datos) {
  std::lock_guard lock(m_);
  eventos_.push_back({std::string(evento), datos});
}

std::vector<EventoEmitido> EntornoDePrueba::eventos() const {
  std::lock_guard lock(m_);
  return eventos_;
}

std::vector<registro> EntornoDePrueba::datos_de(std::string_view nombre) const {
  std::vector<registro> datos;
  // Filters a copy taken under the lock, so no lock is held while comparing.
  for (const auto& e : eventos())
    if (e.nombre == nombre) datos.push_back(e.datos);
  return datos;
}

std::int64_t RelojDePausas::monotono_ms() const {
  std::lock_guard l(m_);
  // Pauses of 100 and 250 ms read as 350.
  return std::accumulate(pausas_.begin(), pausas_.end(), std::int64_t{0});
}

void RelojDePausas::dormir(std::chrono::milliseconds d) {
  {
    std::lock_guard l(m_);
    pausas_.push_back(d.count());
  }
  // A pause of 1000 ms sleeps 50 ms for real.
  std::this_thread::sleep_for(d / 20);
}

std::vector<std::int64_t> RelojDePausas::pausas() const {
  std::lock_guard l(m_);
  return pausas_;
}

std::int64_t RelojDePausas::desde_la_ultima(std::int64_t pausa) const {
  std::lock_guard l(m_);
  auto ultima = std::find(pausas_.rbegin(), pausas_.rend(), pausa);
  if (ultima == pausas_.rend()) return -1;
  // Sums from the newest pause back to the last one equal to `pausa`, inclusive: with [100, 500,
  // 200, 300] and 500 that is 300+200+500 = 1000; -1 when no pause matches.
  return std::accumulate(pausas_.rbegin(), ultima + 1, std::int64_t{0});
}

std::int64_t RelojFalso::ahora_ms() const {
  std::lock_guard lock(m_);
  return ahora_;
}

std::int64_t RelojFalso::monotono_ms() const { return ahora_ms(); }

void RelojFalso::dormir(std::chrono::milliseconds duracion) {
  std::lock_guard lock(m_);
  suenos_.push_back(duracion.count());
  // Records the pause and advances the time without sleeping.
  ahora_ += duracion.count();
}

void RelojFalso::avanzar(std::chrono::milliseconds duracion) {
  std::lock_guard lock(m_);
  ahora_ += duracion.count();
}

std::vector<std::int64_t> RelojFalso::suenos() const {
  std::lock_guard lock(m_);
  return suenos_;
}

std::vector<json> entradas_de_diario(const std::optional<fs::path>& spool, std::string_view evento) {
  std::vector<json> salida;
  if (!spool) return salida;
  std::ifstream archivo(*spool, std::ios::binary);
  for (std::string linea; std::getline(archivo, linea);)
    if (auto e = leer_json(linea); e && e->is_object() && (*e)["evento"] == evento) salida.push_back(*e);
  return salida;
}

std::string repetir(std::string_view texto, int veces) {
  std::string salida;
  for (int i = 0; i < veces; ++i) salida += texto;
  return salida;
}

void escribir_archivo(const fs::path& ruta, std::string_view contenido) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
  ASSERT_TRUE(f.good()) << ruta;
}

std::string leer_archivo(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool esperar_hasta(const std::function<bool()>& condicion) {
  const auto fin = std::chrono::steady_clock::now() + ESPERA_MAXIMA;
  // Polls every 5 ms until ESPERA_MAXIMA; at the deadline the condition is checked once more, so
  // one that turned true during the last sleep still counts.
  while (!condicion()) {
    if (std::chrono::steady_clock::now() >= fin) return condicion();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string esperar_archivo(const fs::path& ruta) {
  // Waits until the file opens, not only until it is there: under Wine a
  // file just moved into place can refuse a reader for a moment, and a
  // failed open would read as an empty file.
  std::string texto;
  const bool leido = esperar_hasta([&] {
    std::ifstream f(ruta, std::ios::binary);
    if (!f.is_open()) return false;
    std::stringstream s;
    s << f.rdbuf();
    texto = s.str();
    return true;
  });
  // A timeout marks the test failed but lets it go on with an empty text.
  if (!leido) ADD_FAILURE() << ruta << " never came";
  return texto;
}

}  // namespace apoyo
