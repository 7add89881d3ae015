// The workers start as tasks need them, never beyond the maximum, and the
// tasks beyond it wait their turn, none lost.
#include "piscina.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace piscina_test {

// Tasks that hold their worker until `soltar`.
struct Retenidas {
  std::mutex candado;
  std::condition_variable cambio;
  int empezadas = 0;
  int terminadas = 0;
  bool sueltas = false;

  std::function<void()> tarea() {
    return [this] {
      std::unique_lock l(candado);
      ++empezadas;
      cambio.notify_all();
      cambio.wait(l, [&] { return sueltas; });
      ++terminadas;
      cambio.notify_all();
    };
  }
  void esperar_empezadas(int n) {
    std::unique_lock l(candado);
    cambio.wait(l, [&] { return empezadas == n; });
  }
  void soltar() {
    std::lock_guard l(candado);
    sueltas = true;
    cambio.notify_all();
  }
};

TEST(PiscinaCreciente, SinTareasNoArrancaNingunHilo) {
  conexiones::PiscinaCreciente piscina(256);
  EXPECT_EQ(piscina.hilos(), 0u);
  piscina.shutdown();
}

TEST(PiscinaCreciente, CreceHastaElMaximoYLasDemasEsperanSuTurno) {
  Retenidas retenidas;
  conexiones::PiscinaCreciente piscina(3);
  for (int i = 0; i < 5; ++i) piscina.enqueue(retenidas.tarea());
  // Three workers, each held by a task: the other two cannot have started.
  retenidas.esperar_empezadas(3);
  EXPECT_EQ(piscina.hilos(), 3u);
  {
    std::lock_guard l(retenidas.candado);
    EXPECT_EQ(retenidas.empezadas, 3);
  }
  retenidas.soltar();
  retenidas.esperar_empezadas(5);
  piscina.shutdown();
  EXPECT_EQ(retenidas.terminadas, 5);
  EXPECT_EQ(piscina.hilos(), 0u);
}

TEST(PiscinaCreciente, AlCerrarCorreLoQueQuedabaEnCola) {
  Retenidas retenidas;
  conexiones::PiscinaCreciente piscina(1);
  piscina.enqueue(retenidas.tarea());
  retenidas.esperar_empezadas(1);
  int corridas = 0;
  for (int i = 0; i < 4; ++i) piscina.enqueue([&] { ++corridas; });
  retenidas.soltar();
  piscina.shutdown();
  EXPECT_EQ(corridas, 4);
  EXPECT_EQ(retenidas.terminadas, 1);
}

}  // namespace piscina_test
