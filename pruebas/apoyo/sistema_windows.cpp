// The system calls of the test helpers (Windows).
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "apoyo.hpp"

namespace apoyo::detalle {

std::filesystem::path carpeta_unica(const std::filesystem::path& dentro) {
  static unsigned contador = 0;
  for (int intento = 0; intento < 1000; ++intento) {
    auto ruta = dentro / ("morvasta-prueba-" + std::to_string(GetCurrentProcessId()) + "-" +
                          std::to_string(GetTickCount64()) + "-" + std::to_string(contador++));
    if (CreateDirectoryW(ruta.c_str(), nullptr)) return ruta;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("no se pudo crear una carpeta temporal");
}

// Both the C runtime's copy (getenv) and the process's own (children).
void poner_variable(const std::string& nombre, const std::optional<std::string>& valor) {
  _putenv_s(nombre.c_str(), valor ? valor->c_str() : "");
  SetEnvironmentVariableA(nombre.c_str(), valor ? valor->c_str() : nullptr);
}

}  // namespace apoyo::detalle

namespace apoyo {

// Shell pipelines are the Linux side's: a test that needs one has no
// Windows run.
std::string salida_de(const std::string& linea) {
  ADD_FAILURE() << "no shell in the Windows tests: " << linea;
  return "";
}

}  // namespace apoyo
