// How reading JSON grows with the number of sibling values. Four times the
// siblings should cost about four times as much: the library's own parser
// without a callback reads the same text in linear time and builds the same
// values, so its growth is the yardstick, and the caches weigh on both
// alike. The old reader grew two and a half to five times faster than the
// yardstick. Counted in instructions (perf_event_open, user space only),
// which a busy machine does not change; in CPU time, best of several runs,
// where the kernel allows no counting.
// Prints one line per shape and reader; exits 1 when a reader grows twice
// as fast as the yardstick or more.
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"

namespace {

class Contador {
 public:
  Contador() {
    perf_event_attr a{};
    a.type = PERF_TYPE_HARDWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
  }
  ~Contador() {
    if (fd_ >= 0) ::close(fd_);
  }
  const char* unidad() const { return fd_ >= 0 ? "instructions" : "CPU seconds"; }

  // The least `tarea` cost over a few runs.
  double medir(const std::function<void()>& tarea) {
    double menor = 1e300;
    for (int i = 0; i < (fd_ >= 0 ? 3 : 7); ++i) menor = std::min(menor, una_vez(tarea));
    return menor;
  }

 private:
  double una_vez(const std::function<void()>& tarea) {
    if (fd_ < 0) {
      // A task runs enough times in a row to span far more than the clock's step.
      int veces = 1;
      for (;;) {
        double s = segundos(tarea, veces);
        if (s > 0.005 || veces >= (1 << 16)) return s / veces;
        veces *= 2;
      }
    }
    ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    tarea();
    ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t n = 0;
    if (::read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 0;
    return static_cast<double>(n);
  }

  static double segundos(const std::function<void()>& tarea, int veces) {
    timespec antes{}, despues{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &antes);
    for (int i = 0; i < veces; ++i) tarea();
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &despues);
    return static_cast<double>(despues.tv_sec - antes.tv_sec) +
           1e-9 * static_cast<double>(despues.tv_nsec - antes.tv_nsec);
  }

  int fd_ = -1;
};

std::string hermanos(std::size_t n, std::string_view uno) {
  std::string texto = "[";
  for (std::size_t i = 0; i < n; ++i) (texto += i ? "," : "") += uno;
  return texto + "]";
}

struct Forma {
  const char* nombre;
  std::string_view uno;  // one sibling
  std::size_t n;         // siblings of the smaller text
};

constexpr Forma FORMAS[] = {{"empty objects", "{}", 2000},
                            {"objects with members", R"({"id":"x","n":[1,{"a":null}]})", 4000},
                            {"empty arrays", "[]", 5000},
                            {"numbers", "7", 5000}};

}  // namespace

int main() {
  Contador contador;
  bool bien = true;
  std::printf("growth from N to 4N siblings, in %s; the yardstick is the library's own parser\n", contador.unidad());
  for (const Forma& f : FORMAS) {
    const std::string chico = hermanos(f.n, f.uno), grande = hermanos(4 * f.n, f.uno);
    volatile std::size_t leidos = 0;  // keeps every parse from being optimised away
    auto referencia = [&](const std::string& t) { return contador.medir([&] { leidos = json::parse(t).size(); }); };
    const double vara = referencia(grande) / referencia(chico);
    struct Lector {
      const char* nombre;
      std::optional<json> (*leer)(std::string_view);
    };
    for (Lector l :
         {Lector{"leer_json", +[](std::string_view t) { return leer_json(t); }},
          Lector{"leer_json_sin_repetidas", +[](std::string_view t) { return leer_json_sin_repetidas(t); }}}) {
      const double propio = contador.medir([&] { leidos = l.leer(grande)->size(); }) /
                            contador.medir([&] { leidos = l.leer(chico)->size(); });
      const double relativo = propio / vara;
      bien = bien && relativo < 2.0;
      std::printf("%-22s %-24s N=%-6zu x%.2f, yardstick x%.2f: %.2f times the yardstick's growth%s\n", f.nombre,
                  l.nombre, f.n, propio, vara, relativo, relativo < 2.0 ? "" : "  <- faster than linear");
    }
  }
  return bien ? 0 : 1;
}
