#pragma once
#include <chrono>
#include <cstdint>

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
};

// The real clock; lives for the whole process.
Reloj& reloj_del_sistema();

// Unix time in milliseconds from the precise system clock.
std::int64_t ahora_ms();
