// The proxy's floor without a page: N requests in a row with libcurl, a new
// handle (so a new connection) for each, the same headers the program
// sends. Prints the milliseconds per request.
// Usage: curl_suelto URL N [TOKEN]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pedido_curl.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: curl_suelto URL N [TOKEN]\n");
    return 2;
  }
  const int n = std::atoi(argv[2]);
  const std::string token = argc > 3 ? argv[3] : "";
  curl_global_init(CURL_GLOBAL_DEFAULT);
  auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    std::string cuerpo;
    if (!banco::pedir(argv[1], token, cuerpo)) {
      std::fprintf(stderr, "pedido %d fallo\n", i);
      return 1;
    }
  }
  std::chrono::duration<double, std::milli> total = std::chrono::steady_clock::now() - inicio;
  std::printf("%.3f\n", total.count() / n);
  return 0;
}
