#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "plataforma.hpp"

namespace plataforma {
namespace {

std::string texto_de_errno(int numero) { return std::strerror(numero); }

// Reads the current status flags and changes only O_NONBLOCK, so the other flags stay as they
// were. Returns false if either fcntl fails, leaving errno set for the caller.
bool poner_bloqueo(int fd, bool bloquear) {
  int banderas = ::fcntl(fd, F_GETFL);
  if (banderas < 0) return false;
  banderas = bloquear ? (banderas & ~O_NONBLOCK) : (banderas | O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, banderas) == 0;
}

}  // namespace

void ConexionLocal::cerrar() {
  if (manija_ != -1) ::close(static_cast<int>(std::exchange(manija_, -1)));
}

bool ConexionLocal::bloqueante() { return poner_bloqueo(static_cast<int>(manija_), true); }

bool ConexionLocal::limite_de_recepcion(std::chrono::milliseconds limite) {
  // A zero SO_RCVTIMEO means wait forever, so the limit is raised to at least 1 ms. For example,
  // 1500 ms becomes 1 s and 500000 µs.
  auto ms = std::max<std::int64_t>(limite.count(), 1);
  timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
  return ::setsockopt(static_cast<int>(manija_), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

Recepcion ConexionLocal::recibir(std::span<char> destino) {
  for (;;) {
    ssize_t n = ::recv(static_cast<int>(manija_), destino.data(), destino.size(), 0);
    if (n > 0) return {Recepcion::Tipo::datos, static_cast<std::size_t>(n), {}};
    // An orderly close by the peer, like ECONNRESET below, returns a default-built Recepcion.
    if (n == 0) return {};
    if (errno == EINTR) continue;
    if (errno == ECONNRESET) return {};
    // SO_RCVTIMEO runs out as EAGAIN on Linux.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {Recepcion::Tipo::tiempo_agotado, 0, {}};
    return {Recepcion::Tipo::error, 0, texto_de_errno(errno)};
  }
}

void ConexionLocal::enviar(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL stops a send to a closed peer from raising SIGPIPE. After an error or a
    // zero-byte send, the loop stops and the rest goes unsent without any report.
    ssize_t n = ::send(static_cast<int>(manija_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

IntentoDeConexion ConexionLocal::conectar(std::uint16_t puerto, std::chrono::milliseconds limite) {
  using Tipo = IntentoDeConexion::Tipo;
  // The socket starts non-blocking so that connect returns EINPROGRESS and the wait can be bounded
  // by limite. Blocking mode is restored once connected.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return {Tipo::error, std::nullopt, texto_de_errno(errno)};
  ConexionLocal conexion(fd);
  sockaddr_in direccion{};
  direccion.sin_family = AF_INET;
  direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  direccion.sin_port = htons(puerto);
  int error = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0) {
    if (errno != EINPROGRESS) {
      error = errno;
    } else {
      pollfd p{fd, POLLOUT, 0};
      int listos;
      do {
        // A limit of zero or less becomes 1 ms, because poll treats 0 as no wait and negative
        // values as forever. After EINTR, the wait restarts with the full limit.
        listos = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(limite.count(), 1)));
      } while (listos < 0 && errno == EINTR);
      if (listos == 0) return {Tipo::tiempo_agotado, std::nullopt, {}};
      socklen_t largo = sizeof error;
      if (listos < 0) error = errno;
      else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &largo) != 0) error = errno;
    }
  }
  // A refused connection, meaning no listener on that port, gets its own kind so callers can tell
  // it apart from other errors.
  if (error == ECONNREFUSED) return {Tipo::rechazada, std::nullopt, {}};
  if (error != 0) return {Tipo::error, std::nullopt, texto_de_errno(error)};
  if (!poner_bloqueo(fd, true)) return {Tipo::error, std::nullopt, texto_de_errno(errno)};
  return {Tipo::conectada, std::move(conexion), {}};
}

Resultado<EscuchaLocal> EscuchaLocal::abrir(int cola) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fallo(texto_de_errno(errno));
  EscuchaLocal escucha(fd);
  sockaddr_in direccion{};
  direccion.sin_family = AF_INET;
  direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which puerto() reads back with getsockname.
  direccion.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0 || ::listen(fd, cola) != 0)
    return fallo(texto_de_errno(errno));
  return escucha;
}

Resultado<std::uint16_t> EscuchaLocal::puerto() const {
  sockaddr_in direccion{};
  socklen_t largo = sizeof direccion;
  if (::getsockname(static_cast<int>(manija_), reinterpret_cast<sockaddr*>(&direccion), &largo) != 0)
    return fallo(texto_de_errno(errno));
  return ntohs(direccion.sin_port);
}

Resultado<void> EscuchaLocal::sin_bloqueo() {
  if (!poner_bloqueo(static_cast<int>(manija_), false)) return fallo(texto_de_errno(errno));
  return {};
}

Resultado<std::optional<ConexionLocal>> EscuchaLocal::aceptar() {
  for (;;) {
    // accept4 sets close-on-exec atomically. On Linux the new socket does not inherit the
    // listener's O_NONBLOCK, so it starts out blocking.
    int fd = ::accept4(static_cast<int>(manija_), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return std::optional<ConexionLocal>(ConexionLocal(fd));
    if (errno == EINTR) continue;
    // After sin_bloqueo, having no pending connection yields an empty optional instead of a
    // failure.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return std::optional<ConexionLocal>();
    return fallo(texto_de_errno(errno));
  }
}

void EscuchaLocal::cerrar() {
  if (manija_ != -1) ::close(static_cast<int>(std::exchange(manija_, -1)));
}

}  // namespace plataforma
