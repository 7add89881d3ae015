#pragma once
#include <chrono>
#include <cstdint>

// Something a pause may end early for: a child's exit, a pipe's end.
class Aviso {
 public:
  virtual ~Aviso() = default;
  // Blocks until the event has come or `tope` has passed; true when it came.
  virtual bool esperar(std::chrono::milliseconds tope) = 0;
};

// Time as the program reads it. Bodies take a Reloj so that tests can run
// minutes-long limits in milliseconds with a fake one.
class Reloj {
 public:
  virtual ~Reloj() = default;
  // Wall clock, Unix milliseconds.
  virtual std::int64_t ahora_ms() const = 0;
  // Monotonic milliseconds from an arbitrary origin; for durations.
  virtual std::int64_t monotono_ms() const = 0;
  virtual void dormir(std::chrono::milliseconds duracion) = 0;
  // A pause of at most `duracion` that ends as soon as `aviso` comes. The
  // real clock waits on the event; a fake one keeps to its pause, so that a
  // test still counts (and sets) every pause.
  virtual void dormir_atento(std::chrono::milliseconds duracion, Aviso& aviso) {
    (void)aviso;
    dormir(duracion);
  }
};

// The real clock; lives for the whole process.
Reloj& reloj_del_sistema();

// Unix time in milliseconds from the precise system clock.
std::int64_t ahora_ms();
