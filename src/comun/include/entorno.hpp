#pragma once
#include <string_view>

#include "json.hpp"

// What a command body may ask of the application around it. The window
// implements it over the web view; tests and the harness record instead.
class Entorno {
 public:
  virtual ~Entorno() = default;
  // Sends an event to the page. Any thread; never fails; an event sent
  // while no page listens is lost.
  virtual void emitir(std::string_view evento, const registro& datos) = 0;
};
