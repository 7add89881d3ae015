// The proxy's floor: N requests in a row with libcurl, a new handle (so a
// new connection) for each, the same headers the program sends. Prints the
// milliseconds per request.
// Usage: curl_suelto URL N [TOKEN]
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::size_t juntar(char* datos, std::size_t tam, std::size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(datos, tam * n);
  return tam * n;
}

bool pedir(const char* url, const std::string& token) {
  CURL* c = curl_easy_init();
  if (!c) return false;
  curl_slist* cabeceras = curl_slist_append(nullptr, "X-Morvasta: 1");
  cabeceras = curl_slist_append(cabeceras, "X-Morvasta-Version: 2.2.0");
  if (!token.empty()) cabeceras = curl_slist_append(cabeceras, ("Authorization: Bearer " + token).c_str());
  std::string cuerpo;
  curl_easy_setopt(c, CURLOPT_URL, url);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, juntar);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 15L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  long estado = 0;
  bool bien = curl_easy_perform(c) == CURLE_OK &&
              curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado) == CURLE_OK && estado == 200;
  curl_slist_free_all(cabeceras);
  curl_easy_cleanup(c);
  return bien;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: curl_suelto URL N [TOKEN]\n");
    return 2;
  }
  const int n = std::atoi(argv[2]);
  const std::string token = argc > 3 ? argv[3] : "";
  curl_global_init(CURL_GLOBAL_DEFAULT);
  auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
    if (!pedir(argv[1], token)) {
      std::fprintf(stderr, "pedido %d fallo\n", i);
      return 1;
    }
  std::chrono::duration<double, std::milli> total = std::chrono::steady_clock::now() - inicio;
  std::printf("%.3f\n", total.count() / n);
  return 0;
}
