#pragma once
#include <filesystem>
#include <string>

#include "resultado.hpp"

// A whole file's bytes. A read error (a vanished /proc entry, a failing
// disk) is an error value, never an exception.
Resultado<std::string> leer_archivo_entero(const std::filesystem::path& ruta);
