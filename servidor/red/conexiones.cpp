#include "conexiones.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "piscina.hpp"

namespace conexiones {
namespace {

using Instante = std::chrono::steady_clock::time_point;

// Checked every so often while a connection waits for its next request, so
// that a stopping server is not held up by idle clients.
constexpr auto PASO_DE_ESPERA = 100ms;

// After a refused head: how long, and how much, is read and dropped.
constexpr auto PLAZO_DE_DESCARTE = 1s;
constexpr std::size_t DESCARTE_MAXIMO = 1u << 20;

const std::string RESPUESTA_431 = [] {
  const std::string cuerpo =
      volcar(json{{"error", "cabeceras"}, {"mensaje", "El pedido trae demasiadas cabeceras o son demasiado largas."}});
  return "HTTP/1.1 431 Request Header Fields Too Large\r\n"
         "Content-Type: application/json; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}();

int milisegundos_hasta(Instante hasta, Instante ahora) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(hasta - ahora).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

// Waits for the socket to become readable or writable; false at the deadline.
bool esperar(int fd, short eventos, Instante hasta, const Limites& limites) {
  for (;;) {
    pollfd p{fd, eventos, 0};
    int r = ::poll(&p, 1, milisegundos_hasta(hasta, limites.reloj()));
    if (r > 0) return true;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || limites.reloj() >= hasta) return false;
  }
}

std::string direccion_de(const sockaddr_storage& d, int& puerto) {
  char texto[INET6_ADDRSTRLEN] = "";
  if (d.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(d);
    ::inet_ntop(AF_INET, &v4.sin_addr, texto, sizeof texto);
    puerto = ntohs(v4.sin_port);
  } else if (d.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(d);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, texto, sizeof texto);
    puerto = ntohs(v6.sin6_port);
  }
  return texto;
}

// One connection as cpp-httplib reads and writes it. The socket is
// non-blocking: every wait has a deadline of ours.
class Conexion final : public httplib::Stream {
 public:
  Conexion(int fd, SSL* ssl, const Limites& limites) : fd_(fd), ssl_(ssl), limites_(limites) {}

  bool acordar_tls() {
    const Instante hasta = ahora() + limites_.plazo_de_cabeza;
    for (;;) {
      int r = SSL_accept(ssl_);
      if (r == 1) return true;
      if (!esperar_por(SSL_get_error(ssl_, r), hasta)) return false;
    }
  }

  // Waits for the first byte of the next request; false when the client
  // left, stayed idle too long, or the server is stopping.
  bool esperar_pedido(const std::atomic<socket_t>& servidor) {
    const Instante hasta = ahora() + limites_.espera_entre_pedidos;
    while (!pendiente()) {
      if (servidor == INVALID_SOCKET || ahora() >= hasta) return false;
      if (aguardar(POLLIN, std::min(hasta, ahora() + PASO_DE_ESPERA)) && !llenar(hasta)) return false;
    }
    return true;
  }

  // The head of a new request starts now: its caps and its deadline.
  void empezar_pedido() {
    en_cabeza_ = true;
    bytes_de_cabeza_ = lineas_ = largo_de_linea_ = 0;
    fin_de_cabeza_ = ahora() + limites_.plazo_de_cabeza;
  }

  // Past a cap, a deadline, the end of the stream or an error: nothing more
  // is read or written on this connection.
  bool terminada() const { return terminada_; }

  bool is_readable() const override { return pendiente(); }

  bool is_writable() const override {
    pollfd p{fd_, POLLOUT, 0};
    return !terminada_ && ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) == 0;
  }

  ssize_t read(char* ptr, size_t size) override {
    if (terminada_) return -1;
    if (inicio_ == fin_) {
      Instante hasta = en_cabeza_ ? fin_de_cabeza_ : ahora() + limites_.plazo_de_lectura;
      if (!llenar(hasta)) {
        terminada_ = true;  // a client too slow gets no answer at all
        return -1;
      }
    }
    size_t n = std::min(size, fin_ - inicio_);
    std::copy_n(buffer_.data() + inicio_, n, ptr);
    inicio_ += n;
    if (en_cabeza_ && !contar_cabeza(ptr, n)) {
      rechazar_cabeza();
      return -1;
    }
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (terminada_) return -1;  // the 431, or nothing, was the answer
    if (enviar(ptr, size)) return static_cast<ssize_t>(size);
    terminada_ = true;
    return -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& puerto) const override {
    sockaddr_storage d{};
    socklen_t largo = sizeof d;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&d), &largo) == 0) ip = direccion_de(d, puerto);
  }

  void get_local_ip_and_port(std::string& ip, int& puerto) const override {
    sockaddr_storage d{};
    socklen_t largo = sizeof d;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&d), &largo) == 0) ip = direccion_de(d, puerto);
  }

  socket_t socket() const override { return fd_; }

 private:
  Instante ahora() const { return limites_.reloj(); }
  bool aguardar(short eventos, Instante hasta) const { return esperar(fd_, eventos, hasta, limites_); }

  bool pendiente() const { return inicio_ < fin_ || (ssl_ && SSL_pending(ssl_) > 0); }

  // Answers 431 and ends the connection. What the client is still sending
  // is read and dropped for a moment first: closing on unread bytes resets
  // the connection, and the reset could reach the client before the answer.
  void rechazar_cabeza() {
    terminada_ = true;
    if (!enviar(RESPUESTA_431.data(), RESPUESTA_431.size()) || ssl_) return;
    ::shutdown(fd_, SHUT_WR);
    const Instante hasta = ahora() + PLAZO_DE_DESCARTE;
    for (std::size_t descartado = 0; descartado < DESCARTE_MAXIMO;) {
      ssize_t n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
      if (n > 0) descartado += static_cast<std::size_t>(n);
      else if (n == 0 || (errno != EAGAIN && errno != EINTR) || !aguardar(POLLIN, hasta)) break;
    }
  }

  // Waits as TLS asks after a call that could not finish yet.
  bool esperar_por(int error_tls, Instante hasta) {
    if (error_tls == SSL_ERROR_WANT_READ) return aguardar(POLLIN, hasta);
    if (error_tls == SSL_ERROR_WANT_WRITE) return aguardar(POLLOUT, hasta);
    return false;
  }

  // Reads what the socket has into the empty buffer; false at the end of
  // the stream, on an error or at the deadline.
  bool llenar(Instante hasta) {
    for (;;) {
      ssize_t n;
      if (ssl_) {
        int r = SSL_read(ssl_, buffer_.data(), static_cast<int>(buffer_.size()));
        if (r <= 0) {
          if (!esperar_por(SSL_get_error(ssl_, r), hasta)) return false;
          continue;
        }
        n = r;
      } else {
        n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
          if (!aguardar(POLLIN, hasta)) return false;
          continue;
        }
        if (n <= 0) return false;
      }
      inicio_ = 0;
      fin_ = static_cast<size_t>(n);
      return true;
    }
  }

  // The deadline is about progress: it starts again with every piece the
  // client takes, so a large answer to a slow but steady client (a 60 MiB
  // export under Wine) is never cut, and a client that stops is.
  bool enviar(const char* datos, size_t largo) {
    Instante hasta = ahora() + limites_.plazo_de_escritura;
    while (largo > 0) {
      ssize_t n;
      if (ssl_) {
        int r = SSL_write(ssl_, datos, static_cast<int>(std::min<size_t>(largo, 1 << 20)));
        if (r <= 0) {
          if (!esperar_por(SSL_get_error(ssl_, r), hasta)) return false;
          continue;
        }
        n = r;
      } else {
        n = ::send(fd_, datos, largo, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
          if (!aguardar(POLLOUT, hasta)) return false;
          continue;
        }
        if (n <= 0) return false;
      }
      datos += n;
      largo -= static_cast<size_t>(n);
      hasta = ahora() + limites_.plazo_de_escritura;
    }
    return true;
  }

  // Follows the head byte by byte up to its blank line; false when it goes
  // past the caps.
  bool contar_cabeza(const char* datos, size_t n) {
    for (size_t i = 0; i < n && en_cabeza_; ++i) {
      if (++bytes_de_cabeza_ > limites_.bytes_de_cabeza) return false;
      char c = datos[i];
      if (c == '\r') continue;
      if (c != '\n') {
        ++largo_de_linea_;
        continue;
      }
      if (largo_de_linea_ == 0) {
        en_cabeza_ = false;  // the blank line: what follows is the body
        continue;
      }
      largo_de_linea_ = 0;
      // The request line plus the headers.
      if (++lineas_ > limites_.cabeceras + 1) return false;
    }
    return true;
  }

  int fd_;
  SSL* ssl_;
  const Limites& limites_;
  std::array<char, 16 * 1024> buffer_{};
  size_t inicio_ = 0, fin_ = 0;
  bool en_cabeza_ = false, terminada_ = false;
  size_t bytes_de_cabeza_ = 0, lineas_ = 0, largo_de_linea_ = 0;
  Instante fin_de_cabeza_{};
};

void cerrar(int fd, SSL* ssl, bool bien) {
  if (ssl) {
    if (bien) SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace

ServidorHttp::ServidorHttp(Limites limites, const std::optional<Certificado>& tls) : limites_(limites) {
  new_task_queue = [] { return new PiscinaCreciente(TRABAJADORES); };
  // No SO_REUSEPORT (cpp-httplib's default): another process must never be
  // able to share this port and take a share of its clients.
  set_socket_options([](socket_t sock) {
    int si = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  });
  if (!tls) return;
  tls_pedido_ = true;
  tls_ = SSL_CTX_new(TLS_server_method());
  if (!tls_) return;
  SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION);
  SSL_CTX_set_options(tls_, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  if (SSL_CTX_use_certificate_chain_file(tls_, tls->cadena.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(tls_, tls->clave.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(tls_) != 1) {
    SSL_CTX_free(tls_);
    tls_ = nullptr;
  }
}

ServidorHttp::~ServidorHttp() {
  if (tls_) SSL_CTX_free(tls_);
}

bool ServidorHttp::is_valid() const { return !tls_pedido_ || tls_; }

std::optional<int> ServidorHttp::escuchar_en(int puerto) {
  int elegido = puerto == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", puerto) ? puerto : -1);
  if (elegido <= 0) return std::nullopt;
  // cpp-httplib listens with a queue of 5: a burst of clients overflows it
  // and the dropped ones wait a second before trying again. Listening again
  // on the same socket only lengthens the queue.
  if (::listen(svr_sock_, SOMAXCONN) != 0) return std::nullopt;
  return elegido;
}

bool ServidorHttp::process_and_close_socket(socket_t sock) {
  int si = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_);
    if (!ssl || SSL_set_fd(ssl, sock) != 1) {
      cerrar(sock, ssl, false);
      return false;
    }
  }
  Conexion conexion(sock, ssl, limites_);
  if (ssl && !conexion.acordar_tls()) {
    cerrar(sock, ssl, false);
    return false;
  }
  bool bien = false;
  for (std::size_t quedan = limites_.pedidos_por_conexion; quedan > 0; --quedan) {
    if (!conexion.esperar_pedido(svr_sock_)) break;
    conexion.empezar_pedido();
    bool cerrada = false;
    bien = process_request(conexion, quedan == 1, cerrada, nullptr);
    if (!bien || cerrada || conexion.terminada()) break;
  }
  cerrar(sock, ssl, bien);
  return bien;
}

}  // namespace conexiones
