// Tests only: the program's bridge work through the real `adb` client
// against one simulated adb server per test process, which listens before
// any run and is named by MORVASTA_PUERTO_ADB (read once per process).
#pragma once
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "adb.hpp"
#include "apoyo.hpp"
#include "diario.hpp"
#include "simulador.hpp"

namespace prueba {

inline const std::string S = "R58N123ABC";
inline const std::string OTRO = "RF8T40ZZK1";
// A one-time ticket as the back end makes them.
inline const std::string BOLETO = "Zx8_Qm2-Lp5vRt9yWb3nHc7kJd1fGs4aUe6iOo0qPz-";

// A phone enrolled earlier: our agent, at `version`, is its device owner.
inline void nuestro(simulador::Telefono& t, std::uint64_t version = 140) {
  t.version_agente = version;
  t.dueno = simulador::PAQUETE_AGENTE;
}

// Records the events from any thread, lets a test act on one as it is
// sent (a cable pulled when a stage begins) and wait for one.
class Eventos : public Entorno {
 public:
  void emitir(std::string_view evento, const registro& datos) override {
    if (gancho) gancho(evento, datos);
    std::lock_guard lock(m_);
    todos_.push_back({std::string(evento), datos});
    cambio_.notify_all();
  }
  std::vector<apoyo::EventoEmitido> todos() const {
    std::lock_guard lock(m_);
    return todos_;
  }
  // The events since the last call.
  std::vector<apoyo::EventoEmitido> nuevos() {
    std::lock_guard lock(m_);
    std::vector<apoyo::EventoEmitido> r(todos_.begin() + static_cast<std::ptrdiff_t>(vistos_), todos_.end());
    vistos_ = todos_.size();
    return r;
  }
  bool esperar(const std::function<bool(const apoyo::EventoEmitido&)>& cual) {
    std::unique_lock lock(m_);
    return cambio_.wait_for(lock, apoyo::ESPERA_MAXIMA, [&] { return std::ranges::any_of(todos_, cual); });
  }
  std::function<void(std::string_view evento, const registro& datos)> gancho;

 private:
  mutable std::mutex m_;
  std::condition_variable cambio_;
  std::vector<apoyo::EventoEmitido> todos_;
  std::size_t vistos_ = 0;
};

// Time that stands still while the runner's pauses are slept for real, so
// runs end by themselves and never reach their limit.
class RelojQuieto : public Reloj {
 public:
  std::int64_t ahora_ms() const override { return 1'700'000'000'000; }
  std::int64_t monotono_ms() const override { return 0; }
  void dormir(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
};

// Stands still until `cuando` holds; from then on every pause lasts ten
// seconds, so a run that is known to hang reaches its limit at once.
class RelojQueSalta : public Reloj {
 public:
  explicit RelojQueSalta(std::function<bool()> cuando) : cuando_(std::move(cuando)) {}
  std::int64_t ahora_ms() const override { return monotono_ms(); }
  std::int64_t monotono_ms() const override { return ms_.load(); }
  void dormir(std::chrono::milliseconds d) override {
    std::this_thread::sleep_for(std::min(d, std::chrono::milliseconds(20)));
    if (cuando_()) ms_ += 10'000;
  }

 private:
  std::function<bool()> cuando_;
  std::atomic<std::int64_t> ms_{0};
};

// What every test of the process shares: a home of its own (the cable log
// and the journal land there), no TERM or ANDROID_SERIAL reaching the
// client, and the simulator.
struct Mundo {
  Mundo() {
    auto puerto = sim.iniciar();
    if (!puerto) throw std::runtime_error(puerto.error());
    variable_del_puerto.emplace("MORVASTA_PUERTO_ADB", std::to_string(*puerto));
  }
  apoyo::HogarTemporal hogar;
  apoyo::VariableDeEntorno sin_term{"TERM", std::nullopt};
  apoyo::VariableDeEntorno sin_serial{"ANDROID_SERIAL", std::nullopt};
  apoyo::VariableDeEntorno sin_puerto_propio{"ANDROID_ADB_SERVER_PORT", std::nullopt};
  apoyo::RelojFalso reloj_del_simulador;
  simulador::Simulador sim{reloj_del_simulador};
  std::optional<apoyo::VariableDeEntorno> variable_del_puerto;
};

inline Mundo& mundo() {
  static Mundo m;
  return m;
}

class ConTelefonos : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& t : sim.telefonos()) sim.quitar(t.serial);
    sim.quitar_fallas();
    sim.fijar_version(simulador::VERSION_DEL_CLIENTE);
    sim.borrar_transcripcion();
    CACHE_DE_TELEFONOS().vaciar();
    std::error_code ec;
    if (auto archivo = archivo_de_bitacora()) std::filesystem::remove(*archivo, ec);
    if (auto spool = ruta_pendiente()) std::filesystem::remove(*spool, ec);
  }

  // The phone-side command lines sent to `serial`, in order.
  std::vector<std::string> servicios_de(const std::string& serial) const {
    std::vector<std::string> r;
    for (const auto& p : sim.transcripcion())
      if (p.serial == serial) r.push_back(p.servicio);
    return r;
  }
  // The server's own services, but the version, feature and transport
  // requests that come before every phone command.
  std::vector<std::string> servicios_del_servidor() const {
    std::vector<std::string> r;
    for (const auto& p : sim.transcripcion()) {
      const std::string& s = p.servicio;
      if (!p.serial.empty() || s == "host:version" || s.starts_with("host:tport:") ||
          (s.starts_with("host-serial:") && s.ends_with(":features")))
        continue;
      r.push_back(s);
    }
    return r;
  }
  bool pidio(const std::string& servicio) const {
    for (const auto& p : sim.transcripcion())
      if (p.servicio == servicio) return true;
    return false;
  }

  std::string bitacora() const {
    auto archivo = archivo_de_bitacora();
    if (!archivo || !std::filesystem::exists(*archivo)) return "";
    return apoyo::leer_archivo(*archivo);
  }
  // Every line of the cable log, without its time stamp.
  std::vector<std::string> lineas_de_bitacora() const {
    const std::string todo = bitacora();
    std::vector<std::string> r;
    for (std::string_view l : dividir_en_lineas(todo)) r.emplace_back(l.substr(l.find("  ") + 2));
    return r;
  }
  std::string diario() const {
    auto spool = ruta_pendiente();
    if (!spool || !std::filesystem::exists(*spool)) return "";
    return apoyo::leer_archivo(*spool);
  }

  simulador::Simulador& sim = mundo().sim;
  RelojQuieto quieto;
  apoyo::RelojFalso reloj;  // the cache's ages and the pauses between runs
  ContextoAdb c{RECURSOS_DE_PRUEBA, &quieto, &reloj};
};

// For the work that changes a phone: the shipped packages are known to the
// simulated phones, no enrolment is running, and every wait and pause runs
// on the simulator's own clock, so a phone that left comes back once the
// program has waited long enough (in no real time).
class ConAgente : public ConTelefonos {
 protected:
  void SetUp() override {
    ConTelefonos::SetUp();
    ASSERT_EQ(sim.cargar_paquetes(RECURSOS_DE_PRUEBA).value_or(0), 2);
    ALTA_EN_CURSO = false;
    pausas_previas = esperas.suenos().size();
  }
  void TearDown() override { ALTA_EN_CURSO = false; }

  // The pauses taken since the test began, in milliseconds.
  std::vector<std::int64_t> pausas() const {
    auto todas = esperas.suenos();
    return {todas.begin() + static_cast<std::ptrdiff_t>(pausas_previas), todas.end()};
  }
  void agregar(const std::function<void(simulador::Telefono&)>& cambio = {}, const std::string& serial = S) {
    auto t = simulador::telefono_de_muestra(serial);
    if (cambio) cambio(t);
    sim.agregar(t);
  }

  apoyo::RelojFalso& esperas = mundo().reloj_del_simulador;
  ContextoAdb ca{RECURSOS_DE_PRUEBA, &quieto, &esperas};
  std::size_t pausas_previas = 0;
};

}  // namespace prueba
