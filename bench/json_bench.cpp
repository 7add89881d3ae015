// Reading JSON: sibling objects (once quadratic), the same with the
// duplicate-member rule, and a session answer of 1.2 MB with 300,000 objects.
#include <benchmark/benchmark.h>

#include "json.hpp"

namespace {

// Builds a JSON array of n empty objects with commas between them, 3n+1 bytes for n of one or
// more: n=3 gives "[{},{},{}]", ten bytes; n=0 gives "[]".
std::string hermanos(std::int64_t n) {
  std::string texto = "[";
  for (std::int64_t i = 0; i < n; ++i) texto += i ? ",{}" : "{}";
  return texto + "]";
}

void ObjetosHermanos(benchmark::State& estado) {
  const std::string texto = hermanos(estado.range(0));
  for (auto _ : estado) benchmark::DoNotOptimize(leer_json(texto));
  estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(texto.size()));
  estado.SetComplexityN(estado.range(0));
}
// N steps by four from 10,000 to 640,000 (10k, 40k, 160k, 640k), and Complexity fits the times
// against N, so growth faster than linear shows in the fitted order.
BENCHMARK(ObjetosHermanos)->RangeMultiplier(4)->Range(10'000, 640'000)->Complexity()->Unit(benchmark::kMillisecond);

// The same texts through leer_json_sin_repetidas, without a bytes-per-second figure.
void ObjetosHermanosSinRepetidas(benchmark::State& estado) {
  const std::string texto = hermanos(estado.range(0));
  for (auto _ : estado) benchmark::DoNotOptimize(leer_json_sin_repetidas(texto));
  estado.SetComplexityN(estado.range(0));
}
BENCHMARK(ObjetosHermanosSinRepetidas)
    ->RangeMultiplier(4)
    ->Range(10'000, 640'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// What sesion_actual reads from a hostile /api/auth/yo.
void RespuestaDeSesionGrande(benchmark::State& estado) {
  // Two small objects, a 299,900-byte string and an array of 300,000 empty objects (900,001 bytes)
  // make up about 1.2 MB.
  std::string texto = R"({"usuario":{"id":"u"},"negocio":{"id":"n"},"relleno":")" + std::string(299'900, 'x') +
                      R"(","lista":)" + hermanos(300'000) + "}";
  for (auto _ : estado) benchmark::DoNotOptimize(leer_json(texto));
  estado.SetLabel(std::to_string(texto.size()) + " bytes");
}
BENCHMARK(RespuestaDeSesionGrande)->Unit(benchmark::kMillisecond);

}  // namespace
