// apoyo: helpers for tests only: temporary folders, environment overrides,
// a recording Entorno and a fake clock.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comun.hpp"

namespace apoyo {

// A fresh folder under the system's temporary folder, removed at the end.
class CarpetaTemporal {
 public:
  CarpetaTemporal();
  ~CarpetaTemporal();
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const std::filesystem::path& ruta() const { return ruta_; }

 private:
  std::filesystem::path ruta_;
};

// Sets (or unsets, with nullopt) an environment variable for one scope.
class VariableDeEntorno {
 public:
  VariableDeEntorno(std::string nombre, std::optional<std::string> valor);
  ~VariableDeEntorno();

 private:
  std::string nombre_;
  std::optional<std::string> anterior_;
};

// Points HOME and the XDG folders (on Windows, the test builds' folder
// override) into a temporary folder for one scope.
class HogarTemporal {
 public:
  HogarTemporal();
  const std::filesystem::path& ruta() const { return carpeta_.ruta(); }

 private:
  CarpetaTemporal carpeta_;
  VariableDeEntorno home_, config_, datos_, descargas_, perfil_;
};

struct EventoEmitido {
  std::string nombre;
  registro datos;
};

// Records every event; thread-safe.
class EntornoDePrueba : public Entorno {
 public:
  void emitir(std::string_view evento, const registro& datos) override;
  std::vector<EventoEmitido> eventos() const;
  // The data of every event with this name, in order.
  std::vector<registro> datos_de(std::string_view nombre) const;

 private:
  mutable std::mutex m_;
  std::vector<EventoEmitido> eventos_;
};

// A clock that only moves when told to, or when someone sleeps on it.
class RelojFalso : public Reloj {
 public:
  explicit RelojFalso(std::int64_t inicio_ms = 1'700'000'000'000) : ahora_(inicio_ms) {}
  std::int64_t ahora_ms() const override;
  std::int64_t monotono_ms() const override;
  void dormir(std::chrono::milliseconds duracion) override;
  void avanzar(std::chrono::milliseconds duracion);
  std::vector<std::int64_t> suenos() const;

 private:
  mutable std::mutex m_;
  std::int64_t ahora_;
  std::vector<std::int64_t> suenos_;
};

// Time that passes only in the pauses taken on it, each also slept for real
// at a twentieth of its length so that other processes still get to run:
// the pauses are exact, and a 3 s wait takes 150 ms.
class RelojDePausas : public Reloj {
 public:
  std::int64_t ahora_ms() const override { return monotono_ms(); }
  std::int64_t monotono_ms() const override;
  void dormir(std::chrono::milliseconds d) override;
  std::vector<std::int64_t> pausas() const;
  // The time from the last pause of length `pausa` on (the runner's pauses
  // start again at 4 ms once its child has ended); -1 without one.
  std::int64_t desde_la_ultima(std::int64_t pausa) const;

 private:
  mutable std::mutex m_;
  std::vector<std::int64_t> pausas_;
};

// Writes `contenido` to `ruta`, replacing it; fails the test on error.
void escribir_archivo(const std::filesystem::path& ruta, std::string_view contenido);
std::string leer_archivo(const std::filesystem::path& ruta);

// How long a test waits for something that happens on its own (another
// thread, another process) before calling it a failure. A healthy run gets
// there long before, however loaded the machine; the bound only keeps a
// broken one from hanging.
inline constexpr std::chrono::seconds ESPERA_MAXIMA{120};

// Polls `condicion` until it holds or ESPERA_MAXIMA has passed; its last
// answer.
bool esperar_hasta(const std::function<bool()>& condicion);

// Waits for a file that a started program writes, then reads it; for
// launchers that do not wait for their child. The writer must move the
// finished file into place, so that it is never seen half-written.
std::string esperar_archivo(const std::filesystem::path& ruta);

// The journal entries (JSON lines) in `spool` whose "evento" is `evento`,
// in file order; none when there is no spool.
std::vector<json> entradas_de_diario(const std::optional<std::filesystem::path>& spool, std::string_view evento);

// `texto` written `veces` times in a row.
std::string repetir(std::string_view texto, int veces);

// Runs a shell command line and returns its standard output (tests only).
std::string salida_de(const std::string& linea);

namespace detalle {
// A new folder with a name no other call gets, inside `dentro`.
std::filesystem::path carpeta_unica(const std::filesystem::path& dentro);
// Sets the variable, or removes it with nullopt.
void poner_variable(const std::string& nombre, const std::optional<std::string>& valor);
}  // namespace detalle

}  // namespace apoyo
