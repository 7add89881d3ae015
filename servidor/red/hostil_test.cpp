// The stand-in under hostile and careless clients, over real loopback
// sockets: header floods, clients that send slowly, a burst of clients at
// once, a long kept-alive connection. Bounds are only ever on the failing
// side: a healthy server answers long before any of them.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "servidor_de_prueba.hpp"

namespace {

using namespace std::chrono_literals;

const std::string RUTA = "/api/escritorio/version";

// A plain client socket to the stand-in; blocking unless told otherwise.
int conectar(std::uint16_t puerto, bool bloqueante = true) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (bloqueante ? 0 : SOCK_NONBLOCK), 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(puerto);
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
  if (r != 0 && !(errno == EINPROGRESS && !bloqueante)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool enviar(int fd, std::string_view datos) {
  while (!datos.empty()) {
    ssize_t n = ::send(fd, datos.data(), datos.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    datos.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Everything the server sends until it closes (or resets) the connection.
std::string leer_hasta_el_cierre(int fd) {
  std::string salida;
  char b[4096];
  for (ssize_t n; (n = ::recv(fd, b, sizeof b, 0)) > 0;) salida.append(b, static_cast<std::size_t>(n));
  return salida;
}

// One answer on a kept-alive connection: its head and Content-Length bytes.
std::string leer_respuesta(int fd) {
  std::string salida;
  char c;
  while (salida.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) salida += c;
  auto p = salida.find("Content-Length: ");
  std::size_t largo = p == std::string::npos ? 0 : std::stoul(salida.substr(p + 16));
  std::string cuerpo(largo, '\0');
  for (std::size_t leido = 0; leido < largo;) {
    ssize_t n = ::recv(fd, cuerpo.data() + leido, largo - leido, 0);
    if (n <= 0) break;
    leido += static_cast<std::size_t>(n);
  }
  return salida + cuerpo;
}

std::string pedido_con(const std::string& cabeceras) {
  return "GET " + RUTA + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + cabeceras + "\r\n";
}

// The server's peak resident memory, in KiB.
long memoria_pico_kib(pid_t pid) {
  std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
  for (std::string linea; std::getline(estado, linea);)
    if (linea.starts_with("VmHWM:")) return std::stol(linea.substr(6));
  return -1;
}

class Hostil : public ::testing::Test {
 protected:
  // A request of the test's own, on a connection of its own.
  int normal() { return servidor_.pedir("GET", RUTA).estado; }
  apoyo::ServidorDePrueba servidor_;
};

struct CasoCabeceras {
  const char* nombre;
  int cuantas;
  std::size_t largo;  // of each value
  int estado;
};

class Cabeceras : public Hostil, public ::testing::WithParamInterface<CasoCabeceras> {};

TEST_P(Cabeceras, UnTopeDeCantidadYDeTamano) {
  const auto& caso = GetParam();
  std::string cabeceras;
  for (int i = 0; i < caso.cuantas; ++i) cabeceras += "X-Repetida: " + std::string(caso.largo, 'v') + "\r\n";
  cabeceras += "Connection: close\r\n";
  int fd = conectar(servidor_.puerto());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(enviar(fd, pedido_con(cabeceras)));
  std::string respuesta = leer_hasta_el_cierre(fd);
  ::close(fd);
  ASSERT_TRUE(respuesta.starts_with("HTTP/1.1 " + std::to_string(caso.estado) + " ")) << respuesta.substr(0, 200);
  if (caso.estado == 431) {
    EXPECT_NE(respuesta.find(R"({"error":"cabeceras","mensaje":")"), std::string::npos) << respuesta;
    EXPECT_TRUE(servidor_.pedidos().empty()) << "a refused head never reaches the log";
  }
  EXPECT_EQ(normal(), 200);
}

// Host and Connection count too: 98 more make 100.
INSTANTIATE_TEST_SUITE_P(Tabla, Cabeceras,
                         ::testing::Values(CasoCabeceras{"CienEnTotal", 98, 10, 200},
                                           CasoCabeceras{"UnaDeMas", 99, 10, 431},
                                           CasoCabeceras{"DiezMilRepetidas", 10000, 10, 431},
                                           CasoCabeceras{"UnaLarga", 1, 8000, 200},
                                           CasoCabeceras{"MasDe64KiB", 9, 8000, 431}),
                         [](const auto& info) { return info.param.nombre; });

// Floods of 10,000 repeated 1 KiB headers on several connections at once,
// over and over: every normal request still answers, no flood is ever
// taken in, and the server's memory stays far below what the floods send.
TEST_F(Hostil, UnaLluviaDeCabecerasNoDetieneANadie) {
  const long antes = memoria_pico_kib(servidor_.pid());
  ASSERT_GT(antes, 0);
  const std::string linea = "X-Relleno: " + std::string(1024, 'r') + "\r\n";
  std::string lluvia = "GET " + RUTA + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (int i = 0; i < 10000; ++i) lluvia += linea;
  std::atomic<bool> seguir = true;
  std::atomic<int> cerradas = 0, respuestas_431 = 0, aceptadas = 0;
  std::mutex m;
  std::set<std::string> otras;  // how any other flood ended, for the failure message
  std::vector<std::thread> inundadores;
  for (int i = 0; i < 8; ++i)
    inundadores.emplace_back([&] {
      while (seguir) {
        int fd = conectar(servidor_.puerto());
        if (fd < 0) continue;
        (void)enviar(fd, lluvia);  // the server stops reading long before the end
        std::string r = leer_hasta_el_cierre(fd);
        ::close(fd);
        respuestas_431 += r.starts_with("HTTP/1.1 431 ");
        aceptadas += r.starts_with("HTTP/1.1 2");
        if (!r.starts_with("HTTP/1.1 431 ")) {
          std::lock_guard l(m);
          otras.insert("[" + r.substr(0, 40) + "] errno " + std::to_string(errno));
        }
        ++cerradas;
      }
    });
  // The normal requests go while floods keep coming, once several have
  // been turned away.
  EXPECT_TRUE(apoyo::esperar_hasta([&] { return cerradas >= 16; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(normal(), 200) << "request " << i;
  seguir = false;
  for (auto& t : inundadores) t.join();
  EXPECT_EQ(aceptadas, 0);
  EXPECT_EQ(respuestas_431, cerradas) << "each flood is answered 431 before its connection ends; others:"
                                      << testing::PrintToString(otras);
  EXPECT_EQ(servidor_.pedidos().size(), 20u) << "only the normal requests reach the log";
  // Each flood is 10 MiB; reading even one into memory would show here.
  EXPECT_LT(memoria_pico_kib(servidor_.pid()) - antes, 16 * 1024);
}

// 200 connections that send a header line now and then and never finish:
// a normal request is answered while they are open, and each of them is
// cut once its head has taken too long.
TEST_F(Hostil, DoscientasConexionesLentasNoAcaparanElServidor) {
  const long antes = memoria_pico_kib(servidor_.pid());
  std::vector<int> lentas;
  for (int i = 0; i < 200; ++i) {
    int fd = conectar(servidor_.puerto());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(enviar(fd, "GET " + RUTA + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    lentas.push_back(fd);
  }
  std::atomic<bool> seguir = true;
  std::atomic<int> cortadas = 0;
  std::thread gotero([&] {
    std::vector<bool> viva(lentas.size(), true);
    while (seguir && cortadas < static_cast<int>(lentas.size())) {
      for (std::size_t i = 0; i < lentas.size(); ++i)
        if (viva[i] && !enviar(lentas[i], "X-Lento: 1\r\n")) viva[i] = false, ++cortadas;
      std::this_thread::sleep_for(200ms);
    }
  });
  EXPECT_EQ(normal(), 200) << "answered while 200 slow clients are connected";
  EXPECT_EQ(normal(), 200);
  EXPECT_LT(memoria_pico_kib(servidor_.pid()) - antes, 64 * 1024);
  // The head's deadline ends them; the bound only keeps a broken server
  // from hanging the test.
  for (int i = 0; i < 1200 && cortadas < 200; ++i) std::this_thread::sleep_for(100ms);
  seguir = false;
  gotero.join();
  EXPECT_EQ(cortadas, 200);
  for (int fd : lentas) ::close(fd);
}

// Resumes the server when the test ends, whatever happened.
struct Detenido {
  explicit Detenido(pid_t p) : pid(p) { ::kill(pid, SIGSTOP); }
  ~Detenido() { ::kill(pid, SIGCONT); }
  pid_t pid;
};

// A hundred clients arrive while the server cannot accept any: the kernel
// queues them all (a queue of 5 would drop the rest, who retry only after a
// second), and each is answered once it can.
TEST_F(Hostil, CienClientesALaVezEntranEnLaCola) {
  std::vector<int> clientes;
  {
    Detenido detenido(servidor_.pid());
    for (int i = 0; i < 100; ++i) {
      int fd = conectar(servidor_.puerto(), false);
      ASSERT_GE(fd, 0);
      clientes.push_back(fd);
    }
    std::size_t conectados = 0;
    for (int vuelta = 0; vuelta < 600 && conectados < clientes.size(); ++vuelta) {
      conectados = 0;
      for (int fd : clientes) {
        pollfd p{fd, POLLOUT, 0};
        conectados += ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT);
      }
      if (conectados < clientes.size()) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(conectados, clientes.size()) << "connected while the server was stopped";
  }
  for (int fd : clientes) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    EXPECT_TRUE(enviar(fd, pedido_con("Connection: close\r\n")));
  }
  for (int fd : clientes) {
    EXPECT_TRUE(leer_hasta_el_cierre(fd).starts_with("HTTP/1.1 200 "));
    ::close(fd);
  }
}

// One connection carries many requests, not just a handful.
TEST_F(Hostil, UnaConexionMantenidaSirveMuchosPedidos) {
  int fd = conectar(servidor_.puerto());
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(enviar(fd, pedido_con(""))) << "request " << i;
    std::string r = leer_respuesta(fd);
    ASSERT_TRUE(r.starts_with("HTTP/1.1 200 ")) << "request " << i << ": " << r;
    EXPECT_EQ(r.find("Connection: close"), std::string::npos) << "request " << i;
  }
  ::close(fd);
  auto log = servidor_.pedidos();
  ASSERT_EQ(log.size(), 50u);
  EXPECT_EQ(log[49]["cabeceras"]["host"], "127.0.0.1");
}

}  // namespace
