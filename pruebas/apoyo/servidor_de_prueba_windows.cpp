// The stand-in back end as a test peer for the Windows tests under Wine:
// it runs on the Linux side, started, asked and stopped through
// pruebas/windows/puente_linux.py (its port in MORVASTA_PUENTE_LINUX).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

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

json RespuestaDePrueba::valor() const { return leer_json(cuerpo).value_or(json()); }

ServidorDePrueba::ServidorDePrueba(const std::vector<std::string>& opciones) { arrancar(opciones); }

ServidorDePrueba::ServidorDePrueba(const CertificadosDePrueba& c, const std::vector<std::string>& opciones)
    : tls_(true) {
  std::vector<std::string> todas{"--certificado", ruta_linux(c.certificado()), "--clave-privada",
                                 ruta_linux(c.clave())};
  todas.insert(todas.end(), opciones.begin(), opciones.end());
  arrancar(std::move(todas));
}

void ServidorDePrueba::arrancar(std::vector<std::string> opciones) {
  std::vector<std::string> args{"--puerto", "0", "--base", ":memory:", "--prueba"};
  args.insert(args.end(), opciones.begin(), opciones.end());
  SOCKET s = al_puente({{"op", "arrancar"}, {"args", args}});
  manija_ = static_cast<std::int64_t>(s);
  // The first line is the port it listens on.
  puerto_ = static_cast<std::uint16_t>(std::atoi(leer_linea(s).c_str()));
  if (puerto_ == 0) throw std::runtime_error("el servidor de prueba no arrancó");
  pedir("GET", "/__prueba/fallas");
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

std::string ServidorDePrueba::url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(puerto_);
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

json ServidorDePrueba::pedidos() { return pedir("GET", "/__prueba/pedidos").valor(); }

void ServidorDePrueba::vaciar_pedidos() { pedir("DELETE", "/__prueba/pedidos"); }

void ServidorDePrueba::esperar_pedidos(std::size_t n) {
  if (!esperar_hasta([&] { return pedidos().size() >= n; })) ADD_FAILURE() << "fewer than " << n << " requests came";
}

void ServidorDePrueba::soltar() { EXPECT_EQ(pedir("POST", "/__prueba/soltar").estado, 204); }

void ServidorDePrueba::falla(const json& falla) {
  auto r = pedir("POST", "/__prueba/fallas", volcar(falla));
  EXPECT_EQ(r.estado, 201) << r.cuerpo;
}

json ServidorDePrueba::diario() { return pedir("GET", "/__prueba/diario").valor(); }

std::string ServidorDePrueba::entrar(const std::string& correo) {
  json datos{{"correo", correo}, {"clave", "demo-1234"}, {"tipo", "escritorio"}};
  auto r = pedir("POST", "/api/auth/entrar", volcar(datos));
  EXPECT_EQ(r.estado, 200) << r.cuerpo;
  return r.valor().value("token", "");
}

PeerCrudo::PeerCrudo() {
  iniciar_winsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int largo = sizeof dir;
  if (bind(s, reinterpret_cast<sockaddr*>(&dir), largo) != 0 || listen(s, 1) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
    throw std::runtime_error("socket");
  oyente_ = static_cast<std::intptr_t>(s);
  puerto_ = ntohs(dir.sin_port);
  hilo_ = std::thread([this] { atender(); });
}

PeerCrudo::~PeerCrudo() {
  closesocket(static_cast<SOCKET>(oyente_));  // ends an accept still waiting
  if (hilo_.joinable()) hilo_.join();
}

std::string PeerCrudo::url(const std::string& ruta) const {
  return "http://127.0.0.1:" + std::to_string(puerto_) + ruta;
}

std::string PeerCrudo::recibido() {
  if (hilo_.joinable()) hilo_.join();
  return recibido_;
}

void PeerCrudo::atender() {
  SOCKET c = accept(static_cast<SOCKET>(oyente_), nullptr, nullptr);
  if (c == INVALID_SOCKET) return;
  auto completo = [this] {
    auto fin = recibido_.find("\r\n\r\n");
    if (fin == std::string::npos) return false;
    auto p = recibido_.find("Content-Length: ");
    std::size_t largo = p < fin ? std::stoul(recibido_.substr(p + 16)) : 0;
    return recibido_.size() >= fin + 4 + largo;
  };
  char b[4096];
  while (!completo()) {
    int n = recv(c, b, sizeof b, 0);
    if (n <= 0) break;
    recibido_.append(b, static_cast<std::size_t>(n));
  }
  const char respuesta[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
  send(c, respuesta, sizeof respuesta - 1, 0);
  closesocket(c);
}

}  // namespace apoyo
