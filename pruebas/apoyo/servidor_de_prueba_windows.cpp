// The stand-in back end as a test peer for the Windows tests under Wine:
// it runs on the Linux side, started, asked and stopped through
// pruebas/windows/puente_linux.py (its port in MORVASTA_PUENTE_LINUX); the
// sockets of PeerCrudo.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "enchufes.hpp"
#include "servidor_de_prueba.hpp"

namespace fs = std::filesystem;

namespace apoyo {
namespace {

void iniciar_winsock() {
  static const bool iniciado = [] {
    WSADATA datos;
    return WSAStartup(MAKEWORD(2, 2), &datos) == 0;
  }();
  if (!iniciado) throw std::runtime_error("WSAStartup");
}

// A connection to the bridge carrying one request line.
SOCKET al_puente(const json& pedido) {
  iniciar_winsock();
  const char* puerto = std::getenv("MORVASTA_PUENTE_LINUX");
  if (!puerto) throw std::runtime_error("MORVASTA_PUENTE_LINUX is not set: run herramientas/windows/probar.sh");
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dir.sin_port = htons(static_cast<u_short>(std::atoi(puerto)));
  if (connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) throw std::runtime_error("bridge not answering");
  std::string linea = volcar(pedido) + "\n";
  send(s, linea.data(), static_cast<int>(linea.size()), 0);
  return s;
}

std::string leer_linea(SOCKET s) {
  std::string linea;
  char c = 0;
  while (recv(s, &c, 1, 0) == 1 && c != '\n') linea += c;
  return linea;
}

std::string leer_todo(SOCKET s) {
  std::string todo;
  char buf[65536];
  for (int n; (n = recv(s, buf, sizeof buf, 0)) > 0;) todo.append(buf, static_cast<std::size_t>(n));
  return todo;
}

// The Linux name of a Windows path (Wine maps every file).
std::string ruta_linux(const fs::path& ruta) {
  using Convertir = char*(CDECL*)(LPCWSTR);
  static auto convertir = reinterpret_cast<Convertir>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convertir) throw std::runtime_error("not running under Wine");
  char* unix = convertir(fs::absolute(ruta).c_str());
  if (!unix) throw std::runtime_error("no Linux name for " + ruta.string());
  std::string texto(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return texto;
}

}  // namespace

CertificadosDePrueba::CertificadosDePrueba(const std::string& nombres) {
  SOCKET s = al_puente({{"op", "certificados"}, {"carpeta", ruta_linux(carpeta_.ruta())}, {"nombres", nombres}});
  std::string respuesta = leer_linea(s);
  closesocket(s);
  if (!respuesta.starts_with("0 ")) throw std::runtime_error("openssl");
}

std::string ServidorDePrueba::ruta_para_el_servidor(const fs::path& ruta) { return ruta_linux(ruta); }

std::uint16_t ServidorDePrueba::lanzar(const std::vector<std::string>& argumentos) {
  SOCKET s = al_puente({{"op", "arrancar"}, {"args", argumentos}});
  manija_ = static_cast<std::int64_t>(s);
  // The first line is the port it listens on.
  return static_cast<std::uint16_t>(std::atoi(leer_linea(s).c_str()));
}

ServidorDePrueba::~ServidorDePrueba() {
  if (manija_ == -1) return;
  // Our half of the line ends: the bridge stops the stand-in, says so and
  // closes, so that its port is free once this returns.
  SOCKET s = static_cast<SOCKET>(manija_);
  shutdown(s, SD_SEND);
  leer_todo(s);
  closesocket(s);
}

RespuestaDePrueba ServidorDePrueba::pedir(const std::string& metodo, const std::string& ruta, const std::string& cuerpo,
                                          const std::string& token) {
  SOCKET s =
      al_puente({{"op", "pedir"}, {"metodo", metodo}, {"url", url() + ruta}, {"cuerpo", cuerpo}, {"token", token}});
  std::string todo = leer_todo(s);
  closesocket(s);
  int estado = 0;
  std::size_t largo = 0;
  std::size_t fin = todo.find('\n');
  if (fin == std::string::npos || std::sscanf(todo.c_str(), "%d %zu", &estado, &largo) != 2) {
    ADD_FAILURE() << metodo << " " << ruta << ": no answer";
    return {};
  }
  return {estado, todo.substr(fin + 1, largo)};
}

namespace enchufes {

std::intptr_t escuchar(std::uint16_t& puerto) {
  iniciar_winsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int largo = sizeof dir;
  if (bind(s, reinterpret_cast<sockaddr*>(&dir), largo) != 0 || listen(s, 1) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
    throw std::runtime_error("socket");
  puerto = ntohs(dir.sin_port);
  return static_cast<std::intptr_t>(s);
}

void cerrar_escucha(std::intptr_t oyente, std::thread& hilo) {
  closesocket(static_cast<SOCKET>(oyente));  // ends an accept still waiting
  if (hilo.joinable()) hilo.join();
}

std::intptr_t aceptar(std::intptr_t oyente) {
  SOCKET c = accept(static_cast<SOCKET>(oyente), nullptr, nullptr);
  return c == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(c);
}

long recibir(std::intptr_t conexion, char* destino, std::size_t largo) {
  return recv(static_cast<SOCKET>(conexion), destino, static_cast<int>(largo), 0);
}

void enviar(std::intptr_t conexion, std::string_view bytes) {
  send(static_cast<SOCKET>(conexion), bytes.data(), static_cast<int>(bytes.size()), 0);
}

void cerrar(std::intptr_t conexion) { closesocket(static_cast<SOCKET>(conexion)); }

}  // namespace enchufes

}  // namespace apoyo
