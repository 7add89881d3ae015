// Slow work with the core's lock released: other requests take the lock
// meanwhile, and the caller gets it back however the work ends.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "nucleo.hpp"

namespace {

std::unique_ptr<Estado> estado() {
  auto base = Base::abrir(":memory:");
  return std::make_unique<Estado>(Opciones{}, std::move(*base), json::object());
}

// From another thread: std::mutex::try_lock may fail spuriously, but never
// succeeds on a mutex that is held.
bool libre(std::mutex& m) {
  return std::async(std::launch::async,
                    [&] {
                      if (!m.try_lock()) return false;
                      m.unlock();
                      return true;
                    })
      .get();
}

TEST(SinCandado, OtroPedidoTomaElCandadoMientrasTrabaja) {
  auto e = estado();
  std::lock_guard l(e->candado);
  int r = e->sin_candado([&] {
    // A request that needs the lock gets it and finishes while the work runs.
    std::thread([&] { std::lock_guard otro(e->candado); }).join();
    return 7;
  });
  EXPECT_EQ(r, 7);
  EXPECT_FALSE(libre(e->candado));
}

TEST(SinCandado, UnTrabajoQueFallaDevuelveElCandado) {
  auto e = estado();
  std::lock_guard l(e->candado);
  EXPECT_THROW(e->sin_candado([]() -> int { throw std::runtime_error("sin memoria"); }), std::runtime_error);
  EXPECT_FALSE(libre(e->candado));
}

// Other requests share the one connection: they would write inside this
// request's transaction.
TEST(SinCandado, NuncaDentroDeUnaTransaccion) {
  auto e = estado();
  std::lock_guard l(e->candado);
  Transaccion t(e->base());
  bool corrio = false;
  EXPECT_THROW(e->sin_candado([&] { corrio = true; }), std::logic_error);
  EXPECT_FALSE(corrio);
  EXPECT_FALSE(libre(e->candado));
}

}  // namespace
