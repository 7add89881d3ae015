// Runs a program to its end with both output streams captured.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <system_error>

#include "plataforma.hpp"

extern char** environ;

namespace plataforma {
namespace {

std::string texto_de_error(int error) { return std::generic_category().message(error); }

// Owns one file descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~Descriptor() { cerrar(); }
  int get() const { return fd_; }
  void cerrar() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

// A close-on-exec pipe whose ends sit above 2, so that placing the write end
// on the child's stdout or stderr never lands on itself.
Resultado<std::pair<Descriptor, Descriptor>> tubo() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return fallo(texto_de_error(errno));
  Descriptor extremos[2] = {Descriptor(fds[0]), Descriptor(fds[1])};
  for (auto& d : extremos) {
    if (d.get() > 2) continue;
    int alto = fcntl(d.get(), F_DUPFD_CLOEXEC, 3);
    if (alto < 0) return fallo(texto_de_error(errno));
    d = Descriptor(alto);
  }
  return std::pair{std::move(extremos[0]), std::move(extremos[1])};
}

// The read ends of stdout and stderr, drained by the thread that waits for
// the child: each pause between checks polls them too, so a child that
// fills one pipe while we wait never blocks, and no other thread has to
// wake up to hand the text over.
class Tubos {
 public:
  Tubos(Descriptor salida, Descriptor errores, std::size_t tope) : tope_(tope) {
    flujos_[0].fd = std::move(salida);
    flujos_[1].fd = std::move(errores);
    for (auto& f : flujos_) fcntl(f.fd.get(), F_SETFL, O_NONBLOCK);  // a pipe's read end has no other flags
  }

  // Reads what both pipes hold now, without waiting.
  void vaciar() {
    for (auto& f : flujos_) vaciar(f);
  }

  // One stream reached its end (0 stdout, 1 stderr).
  bool terminado(int cual) const { return flujos_[cual].fin; }

  // Waits at most `tope` for `evento` to turn readable (-1: none), reading
  // the pipes meanwhile; true when it came. With a stream `flujo` (0, 1;
  // -1: none), that stream reaching its end is the event.
  bool esperar(int evento, int flujo, std::chrono::milliseconds tope) {
    using reloj = std::chrono::steady_clock;
    const auto limite = reloj::now() + tope;
    auto llego = [&] { return flujo >= 0 && terminado(flujo); };
    for (;;) {
      if (llego()) return true;
      auto resta = std::chrono::ceil<std::chrono::milliseconds>(limite - reloj::now()).count();
      std::array<pollfd, 3> p{{{flujos_[0].fin ? -1 : flujos_[0].fd.get(), POLLIN, 0},
                               {flujos_[1].fin ? -1 : flujos_[1].fd.get(), POLLIN, 0},
                               {evento, POLLIN, 0}}};
      int n = poll(p.data(), p.size(), static_cast<int>(std::max<std::int64_t>(0, resta)));
      if (n > 0) {
        if (p[2].revents != 0) return true;
        for (int i = 0; i < 2; ++i)
          if (p[i].revents != 0) vaciar(flujos_[i]);
      } else if (n == 0 || errno != EINTR) {
        return false;  // the pause is over (or poll failed: the caller checks again anyway)
      }
      if (llego()) return true;
      // A child that never stops writing keeps the pipes readable: the
      // pause still ends on time.
      if (reloj::now() >= limite) return false;
    }
  }

  // What a stream carried when it reached its end; "" when it did not.
  std::string texto(int cual) { return flujos_[cual].fin ? std::move(flujos_[cual].bytes) : ""; }

 private:
  struct Flujo {
    Descriptor fd;
    std::string bytes;
    bool fin = false;
  };

  // Reads what the pipe holds now (a bounded amount, so a writer that never
  // pauses cannot keep us from the next check); marks the end at EOF or a
  // read error (what came before an error still counts).
  void vaciar(Flujo& f) {
    std::array<char, 65536> buf;
    for (int lecturas = 0; !f.fin && lecturas < 32; ++lecturas) {
      ssize_t n = read(f.fd.get(), buf.data(), buf.size());
      if (n > 0) {
        std::size_t cabe = std::min(static_cast<std::size_t>(n), tope_ - std::min(tope_, f.bytes.size()));
        f.bytes.append(buf.data(), cabe);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        f.fin = true;
      } else if (errno == EAGAIN) {
        return;
      }
    }
  }

  std::size_t tope_;
  std::array<Flujo, 2> flujos_;
};

// A pause that the child's end cuts short: its pidfd turns readable once it
// ended (it stays ours to reap). Without one (a kernel older than pidfd)
// the pause runs whole, reading output as it comes.
class AvisoDeFin final : public Aviso {
 public:
  AvisoDeFin(Tubos& tubos, int pidfd) : tubos_(tubos), pidfd_(pidfd) {}
  bool esperar(std::chrono::milliseconds tope) override { return tubos_.esperar(pidfd_, -1, tope); }

 private:
  Tubos& tubos_;
  int pidfd_;
};

// A pause that one stream reaching its end cuts short.
class AvisoDeFlujo final : public Aviso {
 public:
  AvisoDeFlujo(Tubos& tubos, int cual) : tubos_(tubos), cual_(cual) {}
  bool esperar(std::chrono::milliseconds tope) override { return tubos_.esperar(-1, cual_, tope); }

 private:
  Tubos& tubos_;
  int cual_;
};

// The inherited environment with the extra variables put in.
std::vector<std::string> armar_entorno(const PedidoDeEjecucion& p) {
  std::vector<std::string> entorno;
  for (char** e = environ; e && *e; ++e) {
    std::string_view v(*e);
    bool reemplazada = std::ranges::any_of(p.entorno_extra, [&](const auto& extra) {
      return v.size() > extra.first.size() && v.starts_with(extra.first) && v[extra.first.size()] == '=';
    });
    if (!reemplazada) entorno.emplace_back(v);
  }
  for (const auto& [nombre, valor] : p.entorno_extra) entorno.push_back(nombre + "=" + valor);
  return entorno;
}

std::vector<char*> punteros(std::vector<std::string>& textos) {
  std::vector<char*> p;
  for (auto& t : textos) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Starts the child with default signal handling, an empty signal mask,
// stdin on /dev/null, the two pipes, and nothing else open.
Resultado<pid_t> arrancar(const PedidoDeEjecucion& p, int salida, int errores) {
  std::vector<std::string> args = {p.programa.string()};
  args.insert(args.end(), p.argumentos.begin(), p.argumentos.end());
  std::vector<std::string> entorno = armar_entorno(p);
  auto argv = punteros(args);
  auto envp = punteros(entorno);

  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acciones, salida, 1);
  posix_spawn_file_actions_adddup2(&acciones, errores, 2);
  posix_spawn_file_actions_addclosefrom_np(&acciones, 3);

  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t senales;
  sigemptyset(&senales);
  posix_spawnattr_setsigmask(&atributos, &senales);
  sigfillset(&senales);
  sigdelset(&senales, SIGKILL);
  sigdelset(&senales, SIGSTOP);
  posix_spawnattr_setsigdefault(&atributos, &senales);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int error = posix_spawn(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acciones);
  posix_spawnattr_destroy(&atributos);
  if (error != 0) return fallo(p.programa.string() + ": " + texto_de_error(error));
  return pid;
}

void esperar_sin_limite(pid_t pid) {
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
}

std::int32_t codigo_de_salida(int estado) {
  if (WIFEXITED(estado)) return WEXITSTATUS(estado);
  if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
  return -1;
}

constexpr std::int64_t ESPERA_TRAS_EL_FINAL_MS = 3000;
constexpr std::int64_t PAUSA_INICIAL_MS = 4;
constexpr std::int64_t PAUSA_MAXIMA_MS = 120;

// The pause is only the longest wait between two checks: the event that
// the next check looks for ends it as soon as it comes.
void dormir_y_doblar(Reloj& reloj, std::int64_t& pausa, Aviso& aviso) {
  reloj.dormir_atento(std::chrono::milliseconds(pausa), aviso);
  pausa = std::min(pausa * 2, PAUSA_MAXIMA_MS);
}

// After the child ended: its output is in the pipes already, but a process
// it started may hold them open. Stdout gets up to 3 seconds to close, then
// stderr up to 3 more; both are read all the while.
EjecucionTerminada recoger(Tubos& tubos, Reloj& reloj, int estado) {
  std::int64_t pausa = PAUSA_INICIAL_MS;
  for (int cual : {0, 1}) {
    AvisoDeFlujo fin_del_flujo(tubos, cual);
    const std::int64_t desde = reloj.monotono_ms();
    for (tubos.vaciar(); !tubos.terminado(cual) && reloj.monotono_ms() - desde < ESPERA_TRAS_EL_FINAL_MS;
         tubos.vaciar())
      dormir_y_doblar(reloj, pausa, fin_del_flujo);
  }
  return {false, codigo_de_salida(estado), tubos.texto(0), tubos.texto(1)};
}

}  // namespace

Resultado<EjecucionTerminada> ejecutar_capturando(const PedidoDeEjecucion& pedido, Reloj& reloj) {
  auto con_programa = [&](std::string texto) { return fallo(pedido.programa.string() + ": " + texto); };
  auto salida = tubo();
  if (!salida) return con_programa(salida.error());
  auto errores = tubo();
  if (!errores) return con_programa(errores.error());

  auto pid = arrancar(pedido, salida->second.get(), errores->second.get());
  if (!pid) return fallo(pid.error());
  // Only the child may hold the write ends, or the pipes never reach EOF.
  salida->second.cerrar();
  errores->second.cerrar();

  Tubos tubos(std::move(salida->first), std::move(errores->first), pedido.tope_por_flujo);
  // -1 on a kernel without pidfd.
  Descriptor proceso(static_cast<int>(syscall(SYS_pidfd_open, *pid, 0)));  // glibc's wrapper lacks C linkage
  AvisoDeFin fin_del_hijo(tubos, proceso.get());
  std::int64_t inicio = reloj.monotono_ms(), pausa = PAUSA_INICIAL_MS;
  for (;;) {
    int estado = 0;
    pid_t r = waitpid(*pid, &estado, WNOHANG);
    if (r == *pid) return recoger(tubos, reloj, estado);
    // Not ours to wait for any more (reaped elsewhere): its number may
    // already name another process, so nothing is killed.
    if (r < 0 && errno != EINTR) return fallo(texto_de_error(errno));
    auto segundos = static_cast<std::uint64_t>(std::max<std::int64_t>(0, reloj.monotono_ms() - inicio) / 1000);
    if (segundos >= pedido.limite_s) {
      // The child alone: a server it started lives on.
      kill(*pid, SIGKILL);
      esperar_sin_limite(*pid);
      return EjecucionTerminada{.tiempo_agotado = true};
    }
    dormir_y_doblar(reloj, pausa, fin_del_hijo);
    tubos.vaciar();  // a fake clock's pause reads nothing
  }
}

}  // namespace plataforma
