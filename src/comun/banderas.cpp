/*
 * Defines the process-wide flags with their starting values.
 */
#include "banderas.hpp"

std::atomic<bool> ALTA_EN_CURSO{false};
std::atomic<bool> VIGILANTE_ACTIVO{true};
std::atomic<bool> DIARIO_ACTIVO{true};
std::atomic<bool> INSTALANDO_ACTUALIZACION{false};
