#pragma once
// The files the page asks for first (the page itself, its script and its
// style sheet), decoded on another thread while the window is being built:
// the engine can start on the script only once its bytes are in.
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ventana.hpp"

namespace ventana::detalle {

class PrimerosActivos {
 public:
  // Starts decoding at once; the table's data must outlive this object.
  explicit PrimerosActivos(const TablaDeActivos& tabla);

  // The file's bytes (or why it does not decode) when it is one of the
  // first and was not taken yet; waits for the decoding if still running.
  // Each is handed out once: a reload is served from the table.
  std::optional<Resultado<std::string>> tomar(std::string_view ruta);

 private:
  using Listos = std::vector<std::pair<std::string_view, Resultado<std::string>>>;
  std::future<Listos> pendientes_;
  Listos listos_;
};

}  // namespace ventana::detalle
