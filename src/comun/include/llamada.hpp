#pragma once
#include <functional>
#include <string>

#include "json.hpp"
#include "resultado.hpp"

// One call from the page: command name, arguments, and the means to answer
// it. `responder` may be called from any thread and must be called once.
struct Llamada {
  std::string nombre;
  json argumentos;
  std::function<void(Resultado<registro>)> responder;
};
