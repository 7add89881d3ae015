#pragma once
#include <functional>
#include <span>
#include <string_view>

#include "comun.hpp"

// How a command runs: inline on the thread that delivers calls, as a task
// on the shared pool, or as a task on a thread of its own because its body
// can block for minutes (phones, the browser wait, big downloads) and must
// never hold a pool worker that short commands need.
enum class Modo { en_linea, tarea, tarea_larga };

using Correr = Resultado<registro> (*)(Entorno&, const Argumentos&);

struct Comando {
  std::string_view nombre;
  Modo modo;
  Correr correr;
};

// The 27 host commands.
std::span<const Comando> tabla_de_comandos();

// The task runtime. `lanzar` runs work on the pool; `lanzar_largo` on a new
// thread. Neither waits.
class Ejecutor {
 public:
  virtual ~Ejecutor() = default;
  virtual void lanzar(std::function<void()> trabajo) = 0;
  virtual void lanzar_largo(std::function<void()> trabajo) = 0;
};

// The process's runtime: a pool sized for blocking work. Never destroyed.
Ejecutor& ejecutor_del_proceso();

// Handles one call: false (and no answer) for a name outside `tabla`;
// otherwise reads the arguments, runs the body inline or as a task, and
// answers exactly once, also when the body fails unexpectedly.
bool despachar_invocacion(Entorno& entorno, Ejecutor& ejecutor, std::span<const Comando> tabla, Llamada llamada);

// The text of the refusal of an unknown command.
std::string error_comando_desconocido(std::string_view nombre);
