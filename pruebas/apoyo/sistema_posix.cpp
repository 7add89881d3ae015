// The system calls of the test helpers (Linux).
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "apoyo.hpp"

namespace apoyo {

namespace detalle {

std::filesystem::path carpeta_unica(const std::filesystem::path& dentro) {
  std::string plantilla = (dentro / "morvasta-prueba-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the returned path
  // names a folder no other call got.
  if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
  return plantilla;
}

void poner_variable(const std::string& nombre, const std::optional<std::string>& valor) {
  if (valor) setenv(nombre.c_str(), valor->c_str(), 1);
  else unsetenv(nombre.c_str());
}

}  // namespace detalle

std::string salida_de(const std::string& linea) {
  std::string salida;
  FILE* p = popen(linea.c_str(), "r");
  // When the shell cannot be started, the output is empty.
  if (!p) return salida;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) salida.append(buf.data(), n);
  pclose(p);
  return salida;
}

}  // namespace apoyo
