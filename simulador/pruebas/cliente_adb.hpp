// Tests only: runs the real `adb` client against a simulator's port.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace prueba {

struct Corrida {
  std::string salida;
  std::string error;
  int codigo = -1;  // the exit code; 128 + signal when killed
};

// A running client. Its environment has only PATH and HOME of ours plus
// ANDROID_ADB_SERVER_PORT, so no TERM, ANDROID_SERIAL or real server port
// leaks in from the machine.
class ClienteAdb {
 public:
  ClienteAdb(std::uint16_t puerto, const std::vector<std::string>& argumentos);
  ~ClienteAdb();
  ClienteAdb(const ClienteAdb&) = delete;
  ClienteAdb& operator=(const ClienteAdb&) = delete;

  bool sigue_corriendo();
  // Reads everything and waits for the end; kills the client after `limite`
  // (a safety net only: no test relies on timing).
  Corrida esperar(std::chrono::milliseconds limite = std::chrono::seconds(60));
  // Kills it now and collects what it printed.
  Corrida matar();

 private:
  pid_t pid_ = -1;
  int salida_ = -1, error_ = -1;
  bool terminado_ = false;
  int estado_ = 0;
};

Corrida correr_adb(std::uint16_t puerto, const std::vector<std::string>& argumentos);

}  // namespace prueba
