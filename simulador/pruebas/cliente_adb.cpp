/*
 * Starts the adb client as a child process, with stdin read from /dev/null and stdout and stderr
 * sent into two pipes, then collects both streams and its exit status. The constructor spawns the
 * process. esperar reads both pipes with poll until each reaches end of file or the deadline
 * passes, then reaps the child. matar sends SIGKILL and then collects through esperar. terminado_
 * records that the child was reaped, so later calls never signal or wait on a reused pid. The
 * destructor kills and reaps an unfinished child before closing the read ends.
 */
#include "cliente_adb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace prueba {

ClienteAdb::ClienteAdb(std::uint16_t puerto, const std::vector<std::string>& argumentos) {
  int so[2], se[2];
  // O_CLOEXEC stops processes spawned at the same time, such as the 16 in MuchosClientesALaVez,
  // from inheriting these write ends; a stray write end would hold off end of file. dup2 onto 1
  // and 2 clears the flag on the child's copies.
  if (pipe2(so, O_CLOEXEC) != 0 || pipe2(se, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  // With stdin on /dev/null, the client cannot block reading the test's input.
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acciones, so[1], 1);
  posix_spawn_file_actions_adddup2(&acciones, se[1], 2);

  std::vector<std::string> textos{"adb"};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  // The child's environment is built from scratch: only these entries reach it.
  std::vector<std::string> entorno{"ANDROID_ADB_SERVER_PORT=" + std::to_string(puerto)};
  for (const char* nombre : {"PATH", "HOME"})
    if (const char* v = std::getenv(nombre)) entorno.push_back(std::string(nombre) + "=" + v);
  std::vector<char*> argv, envp;
  for (auto& t : textos) argv.push_back(t.data());
  for (auto& t : entorno) envp.push_back(t.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int r = posix_spawnp(&pid_, "adb", &acciones, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acciones);
  // Each pipe reaches end of file only after every write end is closed, so the parent drops its
  // copies here, or esperar would run until its deadline.
  close(so[1]);
  close(se[1]);
  salida_ = so[0];
  error_ = se[0];
  if (r != 0) throw std::runtime_error("no se pudo ejecutar adb");
}

ClienteAdb::~ClienteAdb() {
  if (!terminado_) matar();
  if (salida_ >= 0) close(salida_);
  if (error_ >= 0) close(error_);
}

bool ClienteAdb::sigue_corriendo() {
  if (terminado_) return false;
  // WNOHANG returns 0 while the child runs; on reaping, estado_ holds the status that esperar
  // later decodes.
  pid_t r = waitpid(pid_, &estado_, WNOHANG);
  if (r == pid_) terminado_ = true;
  return !terminado_;
}

Corrida ClienteAdb::esperar(std::chrono::milliseconds limite) {
  Corrida c;
  const auto fin = std::chrono::steady_clock::now() + limite;
  pollfd p[2] = {{salida_, POLLIN, 0}, {error_, POLLIN, 0}};
  std::string* destino[2] = {&c.salida, &c.error};
  int abiertos = 2;
  while (abiertos > 0) {
    // The time left is recomputed on each pass, so with limite 60000 ms and 250 ms already spent,
    // poll waits at most 59750.
    auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    if (falta.count() <= 0) {
      // Once reaped, its number may already name another process.
      if (!terminado_) kill(pid_, SIGKILL);
      break;
    }
    // EINTR just retries the loop; any other poll error gives up reading and goes on to reaping.
    if (poll(p, 2, static_cast<int>(falta.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP also counts: a closed pipe with no data then reads 0 and is dropped, and poll
      // ignores the negative fd from then on.
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP))) continue;
      char b[4096];
      ssize_t n = read(p[i].fd, b, sizeof b);
      if (n > 0) destino[i]->append(b, static_cast<std::size_t>(n));
      else p[i].fd = -1, --abiertos;
    }
  }
  if (!terminado_) waitpid(pid_, &estado_, 0), terminado_ = true;
  // A client killed by SIGKILL (9) yields 137.
  c.codigo = WIFEXITED(estado_) ? WEXITSTATUS(estado_) : 128 + WTERMSIG(estado_);
  return c;
}

Corrida ClienteAdb::matar() {
  if (!terminado_) kill(pid_, SIGKILL);
  return esperar();
}

Corrida correr_adb(std::uint16_t puerto, const std::vector<std::string>& argumentos) {
  // The temporary is reaped inside esperar, so its destructor only closes the descriptors.
  return ClienteAdb(puerto, argumentos).esperar();
}

}  // namespace prueba
