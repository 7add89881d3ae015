// The stand-in back end as a test peer on Linux: a child process of the
// test, asked through cpp-httplib; the sockets of PeerCrudo.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "enchufes.hpp"
#include "servidor_de_prueba.hpp"

extern char** environ;

namespace apoyo {

CertificadosDePrueba::CertificadosDePrueba(const std::string& nombres) {
  std::string orden =
      std::string("sh '") + MORVASTA_SCRIPT_CERTIFICADOS + "' '" + carpeta_.ruta().string() + "' '" + nombres + "'";
  if (std::system(orden.c_str()) != 0) throw std::runtime_error("openssl");
}

std::string ServidorDePrueba::ruta_para_el_servidor(const std::filesystem::path& ruta) { return ruta.string(); }

std::uint16_t ServidorDePrueba::lanzar(const std::vector<std::string>& argumentos) {
  std::vector<std::string> textos{MORVASTA_PROGRAMA_SERVIDOR};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);

  int tubo[2];
  if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
  posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int r = posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
  manija_ = pid;
  posix_spawn_file_actions_destroy(&acciones);
  close(tubo[1]);
  if (r != 0) {
    close(tubo[0]);
    throw std::runtime_error("no se pudo ejecutar " + textos[0]);
  }
  // The first line on stdout is the port it listens on, once the demo
  // seed (with its portfolio) is written. The bound only ends a server that
  // hangs, far beyond what a busy machine needs.
  std::string linea;
  pollfd p{tubo[0], POLLIN, 0};
  char c = 0;
  while (linea.find('\n') == std::string::npos && poll(&p, 1, 120'000) > 0 && read(tubo[0], &c, 1) == 1) linea += c;
  close(tubo[0]);
  return static_cast<std::uint16_t>(std::atoi(linea.c_str()));
}

ServidorDePrueba::~ServidorDePrueba() {
  pid_t pid = static_cast<pid_t>(manija_);
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10'000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

RespuestaDePrueba ServidorDePrueba::pedir(const std::string& metodo, const std::string& ruta, const std::string& cuerpo,
                                          const std::string& token) {
  httplib::Client cliente(url());
  // The test's own line to its own stand-in, whatever names its certificate
  // was made for; checking certificates is the code under test's job.
  if (tls_) cliente.enable_server_certificate_verification(false);
  cliente.set_read_timeout(30, 0);
  httplib::Request req;
  req.method = metodo;
  req.path = ruta;
  req.body = cuerpo;
  if (!cuerpo.empty()) req.set_header("Content-Type", "application/json");
  if (!token.empty()) req.set_header("Authorization", "Bearer " + token);
  auto res = cliente.send(req);
  if (!res) {
    ADD_FAILURE() << metodo << " " << ruta << ": no answer";
    return {};
  }
  return {res->status, res->body};
}

namespace enchufes {

std::intptr_t escuchar(std::uint16_t& puerto) {
  int oyente = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  if (bind(oyente, reinterpret_cast<sockaddr*>(&dir), largo) != 0 || listen(oyente, 1) != 0 ||
      getsockname(oyente, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
    throw std::runtime_error("socket");
  puerto = ntohs(dir.sin_port);
  return oyente;
}

void cerrar_escucha(std::intptr_t oyente, std::thread& hilo) {
  shutdown(static_cast<int>(oyente), SHUT_RDWR);  // ends an accept still waiting
  if (hilo.joinable()) hilo.join();
  close(static_cast<int>(oyente));
}

std::intptr_t aceptar(std::intptr_t oyente) {
  int c = accept(static_cast<int>(oyente), nullptr, nullptr);
  return c < 0 ? -1 : c;
}

long recibir(std::intptr_t conexion, char* destino, std::size_t largo) {
  return read(static_cast<int>(conexion), destino, largo);
}

void enviar(std::intptr_t conexion, std::string_view bytes) {
  (void)!write(static_cast<int>(conexion), bytes.data(), bytes.size());
}

void cerrar(std::intptr_t conexion) { close(static_cast<int>(conexion)); }

}  // namespace enchufes

}  // namespace apoyo
