// activos: the interface's files embedded at build time (generated from
// interfaz/dist), the window icon, and the interface scripts' hashes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ventana.hpp"

ventana::TablaDeActivos tabla_de_activos();

// 32 x 32 RGBA pixels.
std::span<const std::uint8_t> icono_rgba();

// "'sha256-…'" of the command-call, event, interface and window scripts.
std::vector<std::string> hashes_de_scripts();
