// "adb.exe" for the tests under Wine: Wine starts Linux programs but gives
// the Windows side neither their output nor their exit code, so this
// Windows program hands its arguments over loopback to puente_linux.py,
// which runs the real Linux adb client, and gives back what that printed
// and its exit code, byte for byte. The port comes in MORVASTA_PUENTE_ADB;
// the adb server's port travels as the runner set it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "comun.hpp"

namespace {
std::string utf8(const wchar_t* w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string t(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, t.data(), n, nullptr, nullptr);
  return t;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  const char* puerto = std::getenv("MORVASTA_PUENTE_ADB");
  if (!puerto) {
    std::fprintf(stderr, "adb.exe de prueba: falta MORVASTA_PUENTE_ADB\n");
    return 127;
  }
  json pedido{{"args", json::array()}};
  for (int i = 1; i < argc; ++i) pedido["args"].push_back(utf8(argv[i]));
  for (const char* nombre : {"ANDROID_ADB_SERVER_PORT", "ADB_MDNS", "ADB_MDNS_OPENSCREEN"})
    if (const char* v = std::getenv(nombre)) pedido["entorno"][nombre] = v;

  WSADATA datos;
  WSAStartup(MAKEWORD(2, 2), &datos);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dir.sin_port = htons(static_cast<u_short>(std::atoi(puerto)));
  if (connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
    std::fprintf(stderr, "adb.exe de prueba: el puente no atiende\n");
    return 127;
  }
  std::string linea = volcar(pedido) + "\n";
  send(s, linea.data(), static_cast<int>(linea.size()), 0);
  // The answer: "code stdout-length stderr-length\n", then the bytes.
  std::string todo;
  char buf[65536];
  for (int n; (n = recv(s, buf, sizeof buf, 0)) > 0;) todo.append(buf, static_cast<std::size_t>(n));
  closesocket(s);
  int codigo = 0;
  std::size_t largo_salida = 0, largo_errores = 0;
  std::size_t fin = todo.find('\n');
  if (fin == std::string::npos ||
      std::sscanf(todo.c_str(), "%d %zu %zu", &codigo, &largo_salida, &largo_errores) != 3 ||
      todo.size() < fin + 1 + largo_salida + largo_errores)
    return 127;
  std::fwrite(todo.data() + fin + 1, 1, largo_salida, stdout);
  std::fwrite(todo.data() + fin + 1 + largo_salida, 1, largo_errores, stderr);
  std::fflush(nullptr);
  return codigo;
}
