#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "despacho.hpp"

namespace {

class EjecutorDelProceso final : public Ejecutor {
 public:
  void lanzar(std::function<void()> trabajo) override { asio::post(pool(), std::move(trabajo)); }

  void lanzar_largo(std::function<void()> trabajo) override { std::thread(std::move(trabajo)).detach(); }

 private:
  // Started by the first short task, not before: a process that runs only
  // long ones (an enrolment from morvasta-invocar) never pays for its
  // threads, at start or at exit. Bodies block (HTTP up to 120 s, files),
  // so the pool is sized for waiting, not for the core count.
  asio::thread_pool& pool() {
    std::call_once(creado_, [this] {
      pool_ = std::make_unique<asio::thread_pool>(
          std::max<unsigned>(16, 4 * std::max(1u, std::thread::hardware_concurrency())));
    });
    return *pool_;
  }

  std::once_flag creado_;
  std::unique_ptr<asio::thread_pool> pool_;
};

}  // namespace

Ejecutor& ejecutor_del_proceso() {
  static auto* ejecutor = new EjecutorDelProceso();  // never joined: the process ends with _Exit
  return *ejecutor;
}
