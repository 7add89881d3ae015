#pragma once
#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>

// An error that knows where it was raised; the fatal-error hook reports
// "file:line" for it.
class ErrorConUbicacion : public std::runtime_error {
 public:
  explicit ErrorConUbicacion(const std::string& que, std::source_location donde = std::source_location::current())
      : std::runtime_error(que), donde_(donde) {}
  const std::source_location& donde() const { return donde_; }

 private:
  std::source_location donde_;
};

// Where and what of an unexpected failure, as the journal tells it:
// "file:line" or "desconocido", and the message or "sin mensaje".
struct DescripcionDeFallo {
  std::string donde;
  std::string que;
};
DescripcionDeFallo describir_fallo(std::exception_ptr fallo);

// The process-wide fatal-error hook. Installing returns the previous one.
// Task and thread guards call it with the failure they caught; it must not
// throw.
using GanchoDeFallo = void (*)(const DescripcionDeFallo&);
GanchoDeFallo instalar_gancho_de_fallo(GanchoDeFallo nuevo);
void informar_fallo(std::exception_ptr fallo);
// What happens to a failure while no hook is installed: one line on stderr.
void informe_predeterminado(const DescripcionDeFallo& fallo);
