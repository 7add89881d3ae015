/*
 * Turns a caught exception into a where-and-what description and hands it to the installed hook,
 * or to stderr when there is none. The hook sits in an atomic pointer, so it can be installed and
 * read from different threads without a lock.
 */
#include "fallos.hpp"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<GanchoDeFallo> GANCHO{nullptr};
}

// A null pointer or a non-standard exception gives "desconocido" and "sin mensaje", and an empty
// what() gives "sin mensaje" too.
DescripcionDeFallo describir_fallo(std::exception_ptr fallo) {
  try {
    if (fallo) std::rethrow_exception(fallo);
  } catch (const ErrorConUbicacion& e) {
    return {std::string(e.donde().file_name()) + ":" + std::to_string(e.donde().line()), e.what()};
  } catch (const std::exception& e) {
    std::string que = e.what();
    return {"desconocido", que.empty() ? "sin mensaje" : que};
  } catch (...) {
  }
  return {"desconocido", "sin mensaje"};
}

GanchoDeFallo instalar_gancho_de_fallo(GanchoDeFallo nuevo) { return GANCHO.exchange(nuevo); }

void informar_fallo(std::exception_ptr fallo) {
  DescripcionDeFallo d = describir_fallo(fallo);
  GanchoDeFallo g = GANCHO.load();
  (g ? g : informe_predeterminado)(d);
}

void informe_predeterminado(const DescripcionDeFallo& d) {
  std::fprintf(stderr, "morvasta: fallo en %s: %s\n", d.donde.c_str(), d.que.c_str());
}
