/*
 * Builds the compact JSON error texts, including the fixed internal-error answer.
 */
#include "error_comando.hpp"

#include "json.hpp"

std::string armar_error(std::string_view codigo, std::string_view mensaje) {
  return volcar(json{{"error", codigo}, {"mensaje", mensaje}});
}

std::string error_interno() { return armar_error("interno", "Morvasta tuvo un error inesperado. Probá de nuevo."); }
