// limitador: counts attempts per key in a sliding window (for example failed
// sign-ins per e-mail). Not thread-safe: used under the core's lock.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

struct Limite {
  int intentos;  // attempts allowed in the window
  std::int64_t ventana_ms;
};

class Limitador {
 public:
  // Seconds until one more attempt is allowed, or nullopt when it is now.
  std::optional<std::int64_t> espera(const std::string& clave, const Limite& limite, std::int64_t ahora_ms);
  void anotar(const std::string& clave, std::int64_t ahora_ms);
  void olvidar(const std::string& clave);
  void vaciar();

 private:
  std::map<std::string, std::deque<std::int64_t>> intentos_;
};
