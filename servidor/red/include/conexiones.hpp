// conexiones: the stand-in's sockets. cpp-httplib parses each request and
// writes its answer; this layer owns the connection underneath: a listen
// queue for many clients at once, no Nagle delay on small writes, TLS when
// asked, a cap on the request head (431 beyond it) so that a header flood
// is never read into memory, and deadlines so that a slow or idle client
// holds its worker only for a bounded time (a slow but steady one, as long
// as it keeps reading or sending).
// Threads: one worker per open connection, up to TRABAJADORES, each started
// when first needed (piscina.hpp); the accept loop queues the rest.
// Limits: a connection whose descriptor reaches FD_SETSIZE (1024) is
// answered 500 by cpp-httplib, so the stand-in serves well under a thousand
// connections at once.
#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "comun.hpp"

namespace conexiones {

using namespace std::chrono_literals;

struct Limites {
  std::size_t cabeceras = 100;                          // header lines in one request
  std::size_t bytes_de_cabeza = 64 * 1024;              // request line and headers together
  std::chrono::milliseconds plazo_de_cabeza = 10s;      // from its first byte to its blank line
  std::chrono::milliseconds espera_entre_pedidos = 5s;  // a kept-alive connection left idle
  std::chrono::milliseconds plazo_de_lectura = 10s;     // between pieces of a body
  std::chrono::milliseconds plazo_de_escritura = 10s;   // between pieces the client takes
  std::size_t pedidos_por_conexion = 1000;
  // The clock the deadlines are kept on; a test gives one of its own, so
  // that how the machine schedules its threads moves no deadline.
  std::function<std::chrono::steady_clock::time_point()> reloj = [] { return std::chrono::steady_clock::now(); };
};

inline constexpr std::size_t TRABAJADORES = 256;

// The TLS certificate chain and private key, PEM files.
struct Certificado {
  std::string cadena;
  std::string clave;
};

class ServidorHttp : public httplib::Server {
 public:
  explicit ServidorHttp(Limites limites = {}, const std::optional<Certificado>& tls = std::nullopt);
  ~ServidorHttp() override;

  // False when the certificate or its key could not be loaded.
  bool is_valid() const override;

  // Binds 127.0.0.1 (port 0: the system picks one) with a long listen
  // queue; the port, or nullopt.
  std::optional<int> escuchar_en(int puerto);

 private:
  bool process_and_close_socket(socket_t sock) override;

  Limites limites_;
  SSL_CTX* tls_ = nullptr;  // cpp-httplib brings OpenSSL in
  bool tls_pedido_ = false;
};

}  // namespace conexiones
