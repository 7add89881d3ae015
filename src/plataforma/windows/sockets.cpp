// Windows loopback sockets; compiled only in Windows builds. winsock2.h
// must come before windows.h, hence a file of its own.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "plataforma.hpp"
#include "texto_windows.hpp"

namespace plataforma {
namespace {

// Turns the stored intptr_t handle back into a Winsock SOCKET; the conversion is lossless because
// the handle was stored from a SOCKET in the first place.
SOCKET s(std::intptr_t manija) { return static_cast<SOCKET>(manija); }

// FIONBIO takes the opposite sense: 1 turns blocking off, so bloquear = true passes 0. Returns
// true when ioctlsocket succeeds.
bool poner_bloqueo(std::intptr_t manija, bool bloquear) {
  u_long sin_bloqueo = bloquear ? 0 : 1;
  return ::ioctlsocket(s(manija), FIONBIO, &sin_bloqueo) == 0;
}

// Winsock must be started once per process before any socket call.
bool iniciar_winsock() {
  // The lambda runs once, on the first call. Its result is kept, so a failed WSAStartup is never
  // retried and every later call also returns false.
  static const bool iniciado = [] {
    WSADATA datos;
    return ::WSAStartup(MAKEWORD(2, 2), &datos) == 0;
  }();
  return iniciado;
}

}  // namespace

void ConexionLocal::cerrar() {
  // -1 marks "no socket". std::exchange stores -1 before closesocket runs, so a second cerrar does
  // nothing.
  if (manija_ != -1) ::closesocket(s(std::exchange(manija_, -1)));
}

bool ConexionLocal::bloqueante() { return poner_bloqueo(manija_, true); }

// The limit is kept here and waited for with select: SO_RCVTIMEO is not
// honoured on accepted sockets everywhere (Wine 8 ignores it).
bool ConexionLocal::limite_de_recepcion(std::chrono::milliseconds limite) {
  // A zero or negative limit is raised to 1 ms. After this call, recibir always waits in select,
  // and a zero wait would only poll.
  limite_ms_ = std::max<std::int64_t>(limite.count(), 1);
  return true;
}

Recepcion ConexionLocal::recibir(std::span<char> destino) {
  for (;;) {
    // While limite_ms_ is 0 or less, select is skipped and recv waits according to the socket's
    // own mode.
    if (limite_ms_ > 0) {
      fd_set lectura;
      FD_ZERO(&lectura);
      FD_SET(s(manija_), &lectura);
      // Splits milliseconds into seconds and microseconds. For example, 2500 ms becomes {2,
      // 500000}.
      timeval espera{static_cast<long>(limite_ms_ / 1000), static_cast<long>(limite_ms_ % 1000 * 1000)};
      // Winsock ignores select's first argument. A result of 0 means the limit passed with nothing
      // to read.
      int listos = ::select(0, &lectura, nullptr, nullptr, &espera);
      if (listos == 0) return {Recepcion::Tipo::tiempo_agotado, 0, {}};
      if (listos < 0) {
        int error = ::WSAGetLastError();
        // An interrupted wait starts over with the full limit, so the total wait can be longer
        // than limite_ms_.
        if (error == WSAEINTR) continue;
        return {Recepcion::Tipo::error, 0, texto_de_error(error)};
      }
    }
    int n = ::recv(s(manija_), destino.data(), static_cast<int>(destino.size()), 0);
    if (n > 0) return {Recepcion::Tipo::datos, static_cast<std::size_t>(n), {}};
    // 0 is an orderly close by the peer. It gets the default Recepcion, the same value a reset
    // gets below.
    if (n == 0) return {};
    int error = ::WSAGetLastError();
    if (error == WSAEINTR) continue;
    if (error == WSAECONNRESET) return {};
    if (error == WSAETIMEDOUT) return {Recepcion::Tipo::tiempo_agotado, 0, {}};
    return {Recepcion::Tipo::error, 0, texto_de_error(error)};
  }
}

void ConexionLocal::enviar(std::string_view bytes) {
  // send may take fewer bytes than it was given, hence the loop. An error or a 0 return leaves the
  // remaining bytes unsent, and the method returns without a result.
  while (!bytes.empty()) {
    int n = ::send(s(manija_), bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

IntentoDeConexion ConexionLocal::conectar(std::uint16_t puerto, std::chrono::milliseconds limite) {
  using Tipo = IntentoDeConexion::Tipo;
  if (!iniciar_winsock()) return {Tipo::error, std::nullopt, texto_de_error(::WSAGetLastError())};
  // WSA_FLAG_NO_HANDLE_INHERIT keeps processes started later from inheriting this socket.
  SOCKET fd = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (fd == INVALID_SOCKET) return {Tipo::error, std::nullopt, texto_de_error(::WSAGetLastError())};
  ConexionLocal conexion(static_cast<std::intptr_t>(fd));
  // Non-blocking so that connect can be bounded by limite through select. Blocking mode is
  // restored before the connection is returned.
  if (!poner_bloqueo(conexion.manija_, false)) return {Tipo::error, std::nullopt, texto_de_error(::WSAGetLastError())};
  sockaddr_in direccion{};
  direccion.sin_family = AF_INET;
  direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  direccion.sin_port = htons(puerto);
  int error = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0) {
    error = ::WSAGetLastError();
    // A non-blocking connect that is still in progress reports WSAEWOULDBLOCK. Any other error
    // goes straight to the checks below.
    if (error == WSAEWOULDBLOCK) {
      // A refused connection shows among the exceptions, not the writable.
      fd_set escritura, excepcion;
      FD_ZERO(&escritura);
      FD_ZERO(&excepcion);
      FD_SET(fd, &escritura);
      FD_SET(fd, &excepcion);
      const std::int64_t ms = std::max<std::int64_t>(limite.count(), 1);
      timeval espera{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
      int listos = ::select(0, nullptr, &escritura, &excepcion, &espera);
      if (listos == 0) return {Tipo::tiempo_agotado, std::nullopt, {}};
      // Writable with no exception means connected, so error stays 0. An exception's SO_ERROR
      // gives the reason, for example WSAECONNREFUSED, which becomes rechazada.
      error = 0;
      int largo = sizeof error;
      if (listos < 0) error = ::WSAGetLastError();
      else if (FD_ISSET(fd, &excepcion) &&
               ::getsockopt(fd, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &largo) != 0)
        error = ::WSAGetLastError();
    }
  }
  // A refusal is kept apart from other errors, so the caller can tell that nothing listens on that
  // port.
  if (error == WSAECONNREFUSED) return {Tipo::rechazada, std::nullopt, {}};
  if (error != 0) return {Tipo::error, std::nullopt, texto_de_error(error)};
  if (!poner_bloqueo(conexion.manija_, true)) return {Tipo::error, std::nullopt, texto_de_error(::WSAGetLastError())};
  return {Tipo::conectada, std::move(conexion), {}};
}

Resultado<EscuchaLocal> EscuchaLocal::abrir(int cola) {
  if (!iniciar_winsock()) return fallo(texto_de_error(::WSAGetLastError()));
  SOCKET fd = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (fd == INVALID_SOCKET) return fallo(texto_de_error(::WSAGetLastError()));
  EscuchaLocal escucha(static_cast<std::intptr_t>(fd));
  // No other program may bind the same port and take the browser's answer
  // (with SO_REUSEADDR Windows would let it).
  BOOL exclusivo = TRUE;
  if (::setsockopt(fd, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusivo), sizeof exclusivo) !=
      0)
    return fallo(texto_de_error(::WSAGetLastError()));
  sockaddr_in direccion{};
  direccion.sin_family = AF_INET;
  direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free loopback port. puerto() reads back which one it chose.
  direccion.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0 || ::listen(fd, cola) != 0)
    return fallo(texto_de_error(::WSAGetLastError()));
  return escucha;
}

// getsockname returns the port bound in abrir, in network byte order; ntohs converts it.
Resultado<std::uint16_t> EscuchaLocal::puerto() const {
  sockaddr_in direccion{};
  int largo = sizeof direccion;
  if (::getsockname(s(manija_), reinterpret_cast<sockaddr*>(&direccion), &largo) != 0)
    return fallo(texto_de_error(::WSAGetLastError()));
  return ntohs(direccion.sin_port);
}

Resultado<void> EscuchaLocal::sin_bloqueo() {
  if (!poner_bloqueo(manija_, false)) return fallo(texto_de_error(::WSAGetLastError()));
  return {};
}

// In blocking mode accept waits. After sin_bloqueo, an empty optional means no connection is
// pending. Winsock gives accepted sockets the listening socket's mode, so bloqueante may be needed
// on them.
Resultado<std::optional<ConexionLocal>> EscuchaLocal::aceptar() {
  for (;;) {
    SOCKET fd = ::accept(s(manija_), nullptr, nullptr);
    if (fd != INVALID_SOCKET) return std::optional<ConexionLocal>(ConexionLocal(static_cast<std::intptr_t>(fd)));
    int error = ::WSAGetLastError();
    if (error == WSAEINTR) continue;
    if (error == WSAEWOULDBLOCK) return std::optional<ConexionLocal>();
    return fallo(texto_de_error(error));
  }
}

void EscuchaLocal::cerrar() {
  // Same pattern as ConexionLocal::cerrar: the handle is cleared before it is closed, so repeated
  // calls close nothing twice.
  if (manija_ != -1) ::closesocket(s(std::exchange(manija_, -1)));
}

}  // namespace plataforma
#endif
