/*
 * The process's real clock: wall time comes from system_clock, durations from steady_clock, and
 * sleeps block the calling thread; one instance is created on first use.
 */
#include "reloj.hpp"

#include <thread>

namespace {

class RelojDelSistema final : public Reloj {
 public:
  std::int64_t ahora_ms() const override { return ::ahora_ms(); }
  std::int64_t monotono_ms() const override {
    using namespace std::chrono;
    // steady_clock never goes backwards, so differences stay non-negative even when the wall clock
    // is set.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void dormir(std::chrono::milliseconds duracion) override { std::this_thread::sleep_for(duracion); }
  void dormir_atento(std::chrono::milliseconds duracion, Aviso& aviso) override { aviso.esperar(duracion); }
};

}  // namespace

Reloj& reloj_del_sistema() {
  static auto* reloj = new RelojDelSistema();  // never destroyed: threads outlive main
  return *reloj;
}

std::int64_t ahora_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
