/*
 * Implements the growing task queue that cpp-httplib hands its connections to. enqueue, shutdown
 * and the workers share one mutex-guarded queue, busy count and closing flag.
 */
#include "piscina.hpp"

namespace conexiones {

PiscinaCreciente::PiscinaCreciente(std::size_t maximo) : maximo_(maximo) {}

PiscinaCreciente::~PiscinaCreciente() { shutdown(); }

void PiscinaCreciente::enqueue(std::function<void()> tarea) {
  {
    std::lock_guard candado(candado_);
    tareas_.push_back(std::move(tarea));
    // A worker just started counts as free: it takes a task as soon as it runs.
    bool todos_ocupados = tareas_.size() + ocupados_ > hilos_.size();
    if (!cerrando_ && todos_ocupados && hilos_.size() < maximo_) hilos_.emplace_back([this] { trabajar(); });
  }
  hay_tarea_.notify_one();
}

void PiscinaCreciente::shutdown() {
  std::vector<std::thread> hilos;
  {
    std::lock_guard candado(candado_);
    cerrando_ = true;
    hilos.swap(hilos_);
  }
  hay_tarea_.notify_all();
  for (auto& h : hilos) h.join();
}

std::size_t PiscinaCreciente::hilos() {
  std::lock_guard candado(candado_);
  return hilos_.size();
}

void PiscinaCreciente::trabajar() {
  std::unique_lock candado(candado_);
  for (;;) {
    hay_tarea_.wait(candado, [&] { return cerrando_ || !tareas_.empty(); });
    // Workers leave only when closing and the queue is empty, so shutdown first runs everything
    // still queued.
    if (tareas_.empty()) return;  // closing, nothing left to run
    auto tarea = std::move(tareas_.front());
    tareas_.pop_front();
    ++ocupados_;
    candado.unlock();
    tarea();
    candado.lock();
    --ocupados_;
  }
}

}  // namespace conexiones
