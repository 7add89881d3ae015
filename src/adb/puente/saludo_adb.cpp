// The handshake with whatever holds the bridge server's port: the request
// every client sends first ("host:version"), under a short limit of our
// own, so that a program that took the port and never answers is named in
// moments instead of hanging each run of the tool until its limit.
#include <array>
#include <cstdlib>

#include "puente_adb.hpp"

namespace {

// The tool's default server port.
constexpr std::uint16_t PUERTO_POR_OMISION = 5037;

// "host:version" in the host protocol: four hex digits of length, the text.
constexpr std::string_view PEDIDO_DE_VERSION = "000chost:version";
// "OKAY", four hex digits of length (always "0004"), four hex digits of version.
constexpr std::size_t LARGO_DE_LA_RESPUESTA = 12;

// Nothing when the port text names no TCP port: the tool then says so.
std::optional<std::uint16_t> puerto_del_servidor() {
  // The tool's own environment variable counts too: the child inherits it.
  std::optional<std::string> texto = puerto_adb_configurado();
  if (!texto) texto = leer_puerto_adb(std::getenv("ANDROID_ADB_SERVER_PORT"));
  return texto ? numero_de_puerto(*texto) : PUERTO_POR_OMISION;
}

std::optional<int> hex(std::string_view texto) {
  int n = 0;
  for (char ch : texto) {
    const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                           : -1;
    if (d < 0) return std::nullopt;
    n = n * 16 + d;
  }
  return n;
}

SaludoAdb leer_respuesta(std::string_view r, std::uint16_t puerto) {
  if (r.size() == LARGO_DE_LA_RESPUESTA && r.starts_with("OKAY") && hex(r.substr(4, 4)) == 4)
    if (hex(r.substr(8, 4))) return {SaludoAdb::Clase::servidor, ""};
  return {SaludoAdb::Clase::extrano,
          "en el puerto " + std::to_string(puerto) + " contesta un programa que no habla como adb"};
}

}  // namespace

std::optional<std::uint16_t> numero_de_puerto(std::string_view texto) {
  if (texto.empty()) return std::nullopt;
  std::uint32_t puerto = 0;
  for (char ch : texto) {
    if (ch < '0' || ch > '9') return std::nullopt;
    puerto = puerto * 10 + static_cast<std::uint32_t>(ch - '0');
    if (puerto > 65535) return std::nullopt;
  }
  if (puerto == 0) return std::nullopt;
  return static_cast<std::uint16_t>(puerto);
}

SaludoAdb saludar_al_servidor_adb(const ContextoAdb& c) {
  using Tipo = plataforma::IntentoDeConexion::Tipo;
  const std::optional<std::uint16_t> numero = puerto_del_servidor();
  if (!numero) return {};
  const std::uint16_t puerto = *numero;
  const auto inicio = std::chrono::steady_clock::now();
  // A refused or slow connection, or one closed at once, says nothing for
  // sure (no server yet, a server going away): the tool itself decides.
  auto intento = plataforma::ConexionLocal::conectar(puerto, c.limite_del_saludo);
  if (intento.tipo != Tipo::conectada) return {};
  plataforma::ConexionLocal& conexion = *intento.conexion;
  conexion.enviar(PEDIDO_DE_VERSION);
  std::string respuesta;
  std::array<char, LARGO_DE_LA_RESPUESTA> buffer{};
  while (respuesta.size() < LARGO_DE_LA_RESPUESTA) {
    const auto queda = c.limite_del_saludo -
                       std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    if (queda.count() <= 0 || !conexion.limite_de_recepcion(queda)) break;
    auto r = conexion.recibir(std::span(buffer.data(), LARGO_DE_LA_RESPUESTA - respuesta.size()));
    if (r.tipo == plataforma::Recepcion::Tipo::datos) {
      respuesta.append(buffer.data(), r.bytes);
      continue;
    }
    // Closed before a word: a server going away, not a stranger.
    if (r.tipo != plataforma::Recepcion::Tipo::tiempo_agotado && respuesta.empty()) return {};
    break;
  }
  if (respuesta.empty())
    return {SaludoAdb::Clase::mudo, "el puerto " + std::to_string(puerto) + " lo tiene un programa que no contesta"};
  return leer_respuesta(respuesta, puerto);
}
