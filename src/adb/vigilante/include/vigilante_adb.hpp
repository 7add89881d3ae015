// adb watcher: the thread that keeps the phone list current, revives the
// bridge and brings enrolled phones' agents up to the shipped version.
#pragma once
#include "alta_adb.hpp"

// ---- The device watcher ---------------------------------------------------------

// What the watcher compares between probes: the phone's facts, leaving out
// its problem text, seconds and battery; joined by "|".
std::string firma_de(const Telefono& telefono);

// The device watcher: keeps the interface's list of phones current
// ("telefonos-cambiaron"), reports the bridge breaking and coming back
// ("adb-fallo", "adb-ok"), revives a broken server and brings the agent on
// enrolled phones up to the shipped version ("agente-actualizacion"),
// writing every change to the cable log. Its state lives from one cycle to
// the next; one thread runs it, never stopping. Each wait and pause runs on
// c.esperas, so tests step it cycle by cycle on a fake clock.
class Vigilante {
 public:
  Vigilante(const ContextoAdb& c, Entorno& e) : c_(c), e_(e) {}
  // Starts the bridge server and says how that went.
  void arrancar();
  // One turn: nothing but a 0.5 s pause while an enrolment runs; else a
  // probe, the agent updates and the report, then the wait its pace asks
  // for (2, 8 or 30 s in 0.5 s steps, cut short by an enrolment or by the
  // window coming back). The flag is looked at only there: a turn under
  // way ends as it began, and the enrolment does not wait for it.
  void ciclo();

 private:
  struct Firma {
    std::string serial, texto;
    bool operator==(const Firma&) const = default;
  };
  bool revisar();  // true when the bus counts as empty for the pace
  void al_fallar(const EstadoAdb& fallo);
  void al_recuperar();
  bool actualizar_agentes(const std::vector<Telefono>& telefonos);
  bool actualizar_agente(const Telefono& telefono);
  void informar(const std::vector<Telefono>& telefonos);
  std::uint64_t ritmo(bool vacio);
  void esperar(std::uint64_t segundos);

  ContextoAdb c_;
  Entorno& e_;
  std::optional<EstadoAdb> ultimo_fallo_;
  std::uint32_t seguidos_ = 0;
  std::optional<std::int64_t> ultima_reanimacion_;
  std::vector<Firma> firmas_;
  std::map<std::string, std::uint64_t> intentos_;  // serial → version last tried
  std::optional<std::int64_t> inactivo_desde_;
  // The next good list is reported even when it looks the same: after the
  // start, a failure or a recovery the interface's list may be stale.
  bool informar_siempre_ = true;
};

// The watcher's thread body: arrancar, then ciclo for ever.
[[noreturn]] void vigilar_telefonos(const ContextoAdb& c, Entorno& e);
// Starts the watcher's thread with the program's own context; never joined.
void iniciar_vigilante(Entorno& e);
