// The connection layer's write limit is about progress: a client that keeps
// taking a long answer gets all of it, however long it takes in total.
#include "conexiones.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Conexiones, UnClienteQueSigueLeyendoRecibeTodaLaRespuesta) {
  // The server's clock moves on a fiftieth of the limit each time the server
  // looks at it, and never by itself: however the machine schedules the
  // client, only the server's own steps age a deadline. Its send buffer is
  // small, so the answer goes in hundreds of pieces (each a look at the
  // clock), and the server writes for longer than the limit on its clock.
  conexiones::Limites limites;
  limites.plazo_de_escritura = 10s;
  constexpr auto PASO = 200ms;
  std::atomic<std::int64_t> miradas = 0;
  limites.reloj = [&] { return std::chrono::steady_clock::time_point{} + ++miradas * PASO; };
  constexpr std::size_t TROZO = 64 * 1024;
  const std::string cuerpo(16 * 1024 * 1024, 'x');

  conexiones::ServidorHttp http(limites);
  http.set_socket_options([](socket_t sock) {
    int si = 1;
    int chico = 64 * 1024;  // the accepted connection takes this from the listening socket
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &chico, sizeof chico);
  });
  http.Get("/grande", [&](const httplib::Request&, httplib::Response& res) { res.set_content(cuerpo, "text/plain"); });
  auto puerto = http.escuchar_en(0);
  ASSERT_TRUE(puerto);
  std::thread escucha([&] { http.listen_after_bind(); });

  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int chico = 64 * 1024;  // little room on this side, so the server waits on the client
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &chico, sizeof chico);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(static_cast<std::uint16_t>(*puerto));
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
  const std::string pedido = "GET /grande HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(::send(fd, pedido.data(), pedido.size(), MSG_NOSIGNAL), static_cast<ssize_t>(pedido.size()));

  std::string recibido;
  std::string trozo(TROZO, '\0');
  for (ssize_t n; (n = ::recv(fd, trozo.data(), trozo.size(), 0)) > 0;)
    recibido.append(trozo.data(), static_cast<std::size_t>(n));
  ::close(fd);
  http.stop();
  escucha.join();

  ASSERT_GT(miradas.load() * PASO, limites.plazo_de_escritura) << "the answer must take longer than the limit to write";
  EXPECT_TRUE(recibido.ends_with("\r\n\r\n" + cuerpo)) << recibido.size() << " bytes received";
}

}  // namespace
