// Inside the simulator: one client connection and the framing of the adb
// host protocol (OKAY/FAIL, hex lengths, shell v2 packets).
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace simulador::detalle {

class Enchufe {
 public:
  Enchufe(int fd, const std::atomic<bool>& detenido) : fd_(fd), detenido_(detenido) {}

  bool leer_exacto(char* destino, std::size_t n);
  std::optional<std::string> leer(std::size_t n);
  // A request: four hex digits of length, then the text.
  std::optional<std::string> leer_pedido();
  std::optional<std::uint32_t> leer_u32();

  bool escribir(std::string_view datos);
  bool okay(std::optional<std::string_view> carga = std::nullopt);
  bool fail(std::string_view texto);
  // A shell protocol v2 packet: id, little-endian length, data.
  bool paquete(std::uint8_t id, std::string_view datos);

  // Half-closes and reads until the client closes: closing with unread
  // data would make the kernel reset the connection and lose the answer.
  void terminar();
  // Blocks until the client closes or the simulator stops.
  void esperar_cierre();
  // Blocks until the client closes, the simulator stops, or `listo()`.
  template <class F>
  bool esperar_hasta(F listo);
  int fd() const { return fd_; }

 private:
  // Waits up to 100 ms for data; false when the connection ended.
  bool seguir_esperando();
  int fd_;
  const std::atomic<bool>& detenido_;
};

std::string hex4(std::size_t n);
std::string u32_le(std::uint32_t n);

template <class F>
bool Enchufe::esperar_hasta(F listo) {
  while (!listo())
    if (!seguir_esperando()) return false;
  return true;
}

}  // namespace simulador::detalle
