// textos: reading text members and counting characters, as the store and
// the routes both check them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "comun.hpp"

// A member that must be text; nullptr when absent or of another type.
const std::string* texto_de(const json& objeto, std::string_view clave);

// Length in Unicode code points.
std::size_t caracteres(std::string_view texto);
