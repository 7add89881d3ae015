#pragma once
#include <string>
#include <string_view>

// The compact JSON error text {"error": code, "mensaje": message}.
std::string armar_error(std::string_view codigo, std::string_view mensaje);

// The answer of a body that failed in an unexpected way.
std::string error_interno();
