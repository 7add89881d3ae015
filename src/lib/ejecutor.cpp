#include <algorithm>
#include <thread>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "despacho.hpp"

namespace {

class EjecutorDelProceso final : public Ejecutor {
 public:
  // Bodies block (HTTP up to 120 s, files), so the pool is sized for
  // waiting, not for the core count.
  EjecutorDelProceso()
      : pool_(std::max<unsigned>(16, 4 * std::max(1u, std::thread::hardware_concurrency()))) {}

  void lanzar(std::function<void()> trabajo) override { asio::post(pool_, std::move(trabajo)); }

  void lanzar_largo(std::function<void()> trabajo) override {
    std::thread(std::move(trabajo)).detach();
  }

 private:
  asio::thread_pool pool_;
};

}  // namespace

Ejecutor& ejecutor_del_proceso() {
  static auto* ejecutor = new EjecutorDelProceso();  // never joined: the process ends with _Exit
  return *ejecutor;
}
