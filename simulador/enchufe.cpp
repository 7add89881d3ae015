/*
 * Byte-level framing for one adb socket: blocking exact reads and writes that retry on EINTR, the
 * four-hex-digit length of requests and OKAY/FAIL answers, little-endian 32-bit fields, and shell
 * v2 packets. `leer`, `leer_pedido` and `leer_u32` all rest on `leer_exacto`, and `okay`, `fail`
 * and `paquete` all go through `escribir`. `terminar` and `esperar_cierre` both loop on
 * `seguir_esperando`, which drains and drops client input and stops once `detenido_` is set.
 */
#include "enchufe.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace simulador::detalle {

// Only the low 16 bits are kept, so 0x10000 prints "0000". Callers must keep payloads at 0xffff
// bytes or fewer.
std::string hex4(std::size_t n) {
  char b[8];
  std::snprintf(b, sizeof b, "%04zx", n & 0xffff);
  return b;
}

// For example, 0x01020304 becomes the bytes 04 03 02 01.
std::string u32_le(std::uint32_t n) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return s;
}

// `recv` may return fewer bytes than asked, so this loops. A peer close (0) or an error returns
// false, and any partial data stays in `destino`.
bool Enchufe::leer_exacto(char* destino, std::size_t n) {
  while (n > 0) {
    ssize_t r = ::recv(fd_, destino, n, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    destino += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

std::optional<std::string> Enchufe::leer(std::size_t n) {
  std::string s(n, '\0');
  if (!leer_exacto(s.data(), n)) return std::nullopt;
  return s;
}

// The prefix "000c" gives 12, so at most 0xffff bytes follow. Any non-hex character ends the
// connection's requests.
std::optional<std::string> Enchufe::leer_pedido() {
  auto largo = leer(4);
  if (!largo) return std::nullopt;
  unsigned n = 0;
  for (char c : *largo) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    n = n * 16 + static_cast<unsigned>(d);
  }
  return leer(n);
}

std::optional<std::uint32_t> Enchufe::leer_u32() {
  unsigned char b[4];
  if (!leer_exacto(reinterpret_cast<char*>(b), 4)) return std::nullopt;
  // `b[3]` is widened first, because promoting it to int and shifting by 24 could reach the sign
  // bit.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

bool Enchufe::escribir(std::string_view datos) {
  while (!datos.empty()) {
    // `MSG_NOSIGNAL` turns a closed peer into an error return instead of a SIGPIPE.
    ssize_t r = ::send(fd_, datos.data(), datos.size(), MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    datos.remove_prefix(static_cast<std::size_t>(r));
  }
  return true;
}

// With no payload only "OKAY" is sent. An empty payload sends "OKAY0000", which is a different
// answer.
bool Enchufe::okay(std::optional<std::string_view> carga) {
  std::string s = "OKAY";
  if (carga) s += hex4(carga->size()) + std::string(*carga);
  return escribir(s);
}

bool Enchufe::fail(std::string_view texto) { return escribir("FAIL" + hex4(texto.size()) + std::string(texto)); }

bool Enchufe::paquete(std::uint8_t id, std::string_view datos) {
  // Chunks well under the client's buffer.
  constexpr std::size_t TROZO = 32 * 1024;
  // The do-while still sends one zero-length packet for empty data. For example, 70000 bytes go
  // out as 32768, 32768 and 4464.
  do {
    std::string_view trozo = datos.substr(0, TROZO);
    if (!escribir(std::string(1, static_cast<char>(id)) + u32_le(static_cast<std::uint32_t>(trozo.size())) +
                  std::string(trozo)))
      return false;
    datos.remove_prefix(trozo.size());
  } while (!datos.empty());
  return true;
}

// This polls for up to 100 ms. It returns true on a timeout or after reading data, and false on
// stop, peer close or error.
bool Enchufe::seguir_esperando() {
  if (detenido_) return false;
  pollfd p{fd_, POLLIN, 0};
  int r = ::poll(&p, 1, 100);
  if (r < 0) return errno == EINTR;
  if (r == 0) return true;
  char basura[4096];
  ssize_t n = ::recv(fd_, basura, sizeof basura, 0);
  if (n < 0 && errno == EINTR) return true;
  // The client's close-stdin packet and the like are read and dropped.
  return n > 0;
}

void Enchufe::terminar() {
  ::shutdown(fd_, SHUT_WR);
  // A client that never closes is cut loose after a few seconds.
  int vueltas = 0;
  while (vueltas++ < 50 && seguir_esperando()) {
  }
}

// There is no cap here. It returns only when the client closes, on an error, or once `detenido_`
// is seen, which is checked at least every 100 ms.
void Enchufe::esperar_cierre() {
  while (seguir_esperando()) {
  }
}

}  // namespace simulador::detalle
