/*
 * Sets signal handling for the whole process, and runs one job on a new named thread with a chosen
 * stack size, waiting for it to finish.
 */
#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "plataforma.hpp"

namespace plataforma {

// With SIGPIPE ignored, writing to a closed pipe or socket fails with EPIPE instead of ending the
// process.
void preparar_proceso() { signal(SIGPIPE, SIG_IGN); }

Resultado<void> correr_en_hilo(std::string_view nombre, std::size_t pila, void (*trabajo)(void*), void* datos) {
  struct Paquete {
    void (*trabajo)(void*);
    void* datos;
    std::string nombre;
  } paquete{trabajo, datos, std::string(nombre.substr(0, 15))};  // the kernel keeps 15 bytes and a NUL
  pthread_attr_t atributos;
  pthread_attr_init(&atributos);
  int error = pthread_attr_setstacksize(&atributos, pila);
  pthread_t hilo;
  if (error == 0)
    error = pthread_create(
        &hilo, &atributos,
        [](void* p) -> void* {
          auto* k = static_cast<Paquete*>(p);
          pthread_setname_np(pthread_self(), k->nombre.c_str());
          k->trabajo(k->datos);
          return nullptr;
        },
        &paquete);
  pthread_attr_destroy(&atributos);
  if (error != 0) return fallo(std::strerror(error));
  // The join keeps paquete, which lives on this stack, valid for the thread's whole run.
  pthread_join(hilo, nullptr);
  return {};
}

}  // namespace plataforma
