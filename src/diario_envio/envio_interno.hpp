// Shared by the upload's files; not part of the module's offer.
#pragma once
#include <string_view>

#include "diario_envio.hpp"

// One pass as enviar_diario describes it, without taking the pass lock.
ResultadoEnvio pasada_de_envio(std::string_view credencial);
