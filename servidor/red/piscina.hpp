// piscina: the stand-in's workers for cpp-httplib. A thread is started only
// when a task finds every worker busy, up to a maximum; beyond it tasks wait
// in order. Idle workers stay for the next task. A stand-in that serves a
// few clients (every test starts one) starts a few threads, not the maximum.
#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace conexiones {

class PiscinaCreciente : public httplib::TaskQueue {
 public:
  explicit PiscinaCreciente(std::size_t maximo);
  ~PiscinaCreciente() override;

  void enqueue(std::function<void()> tarea) override;
  // Runs what is queued, then joins every worker.
  void shutdown() override;

  // Workers started and not yet joined: none once shut down.
  std::size_t hilos();

 private:
  void trabajar();

  const std::size_t maximo_;
  std::mutex candado_;
  std::condition_variable hay_tarea_;
  std::deque<std::function<void()>> tareas_;
  std::vector<std::thread> hilos_;
  std::size_t ocupados_ = 0;
  bool cerrando_ = false;
};

}  // namespace conexiones
