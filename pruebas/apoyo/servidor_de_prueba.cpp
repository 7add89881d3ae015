#include "servidor_de_prueba.hpp"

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

extern char** environ;

namespace apoyo {

CertificadosDePrueba::CertificadosDePrueba(const std::string& nombres) {
  std::string orden =
      std::string("sh '") + MORVASTA_SCRIPT_CERTIFICADOS + "' '" + carpeta_.ruta().string() + "' '" + nombres + "'";
  if (std::system(orden.c_str()) != 0) throw std::runtime_error("openssl");
}

json RespuestaDePrueba::valor() const { return leer_json(cuerpo).value_or(json()); }

ServidorDePrueba::ServidorDePrueba(const std::vector<std::string>& opciones) { arrancar(opciones); }

ServidorDePrueba::ServidorDePrueba(const CertificadosDePrueba& c, const std::vector<std::string>& opciones)
    : tls_(true) {
  std::vector<std::string> todas{"--certificado", c.certificado().string(), "--clave-privada", c.clave().string()};
  todas.insert(todas.end(), opciones.begin(), opciones.end());
  arrancar(std::move(todas));
}

void ServidorDePrueba::arrancar(std::vector<std::string> opciones) {
  std::vector<std::string> textos{MORVASTA_PROGRAMA_SERVIDOR, "--puerto", "0", "--base", ":memory:", "--prueba"};
  textos.insert(textos.end(), opciones.begin(), opciones.end());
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
  puerto_ = static_cast<std::uint16_t>(std::atoi(linea.c_str()));
  if (puerto_ == 0) throw std::runtime_error("el servidor de prueba no arrancó");
  // Answering means it serves; a stop asked for before that would be lost.
  pedir("GET", "/__prueba/fallas");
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

std::string ServidorDePrueba::url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(puerto_);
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

json ServidorDePrueba::pedidos() { return pedir("GET", "/__prueba/pedidos").valor(); }

void ServidorDePrueba::vaciar_pedidos() { pedir("DELETE", "/__prueba/pedidos"); }

void ServidorDePrueba::esperar_pedidos(std::size_t n) {
  if (!esperar_hasta([&] { return pedidos().size() >= n; })) ADD_FAILURE() << "fewer than " << n << " requests came";
}

void ServidorDePrueba::soltar() { EXPECT_EQ(pedir("POST", "/__prueba/soltar").estado, 204); }

void ServidorDePrueba::falla(const json& falla) {
  auto r = pedir("POST", "/__prueba/fallas", volcar(falla));
  EXPECT_EQ(r.estado, 201) << r.cuerpo;
}

json ServidorDePrueba::diario() { return pedir("GET", "/__prueba/diario").valor(); }

std::string ServidorDePrueba::entrar(const std::string& correo) {
  json datos{{"correo", correo}, {"clave", "demo-1234"}, {"tipo", "escritorio"}};
  auto r = pedir("POST", "/api/auth/entrar", volcar(datos));
  EXPECT_EQ(r.estado, 200) << r.cuerpo;
  return r.valor().value("token", "");
}

PeerCrudo::PeerCrudo() {
  oyente_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  if (bind(oyente_, reinterpret_cast<sockaddr*>(&dir), largo) != 0 || listen(oyente_, 1) != 0 ||
      getsockname(oyente_, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
    throw std::runtime_error("socket");
  puerto_ = ntohs(dir.sin_port);
  hilo_ = std::thread([this] { atender(); });
}

PeerCrudo::~PeerCrudo() {
  shutdown(oyente_, SHUT_RDWR);  // ends an accept still waiting
  if (hilo_.joinable()) hilo_.join();
  close(oyente_);
}

std::string PeerCrudo::url(const std::string& ruta) const {
  return "http://127.0.0.1:" + std::to_string(puerto_) + ruta;
}

std::string PeerCrudo::recibido() {
  if (hilo_.joinable()) hilo_.join();
  return recibido_;
}

void PeerCrudo::atender() {
  int c = accept(oyente_, nullptr, nullptr);
  if (c < 0) return;
  auto completo = [this] {
    auto fin = recibido_.find("\r\n\r\n");
    if (fin == std::string::npos) return false;
    auto p = recibido_.find("Content-Length: ");
    std::size_t largo = p < fin ? std::stoul(recibido_.substr(p + 16)) : 0;
    return recibido_.size() >= fin + 4 + largo;
  };
  char b[4096];
  while (!completo()) {
    ssize_t n = read(c, b, sizeof b);
    if (n <= 0) break;
    recibido_.append(b, static_cast<std::size_t>(n));
  }
  const char respuesta[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
  (void)!write(c, respuesta, sizeof respuesta - 1);
  close(c);
}

}  // namespace apoyo
