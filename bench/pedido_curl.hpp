// The floors' HTTP request: libcurl with a new handle (so a new connection)
// for each request and the headers the program sends.
#pragma once
#include <curl/curl.h>

#include <string>

namespace banco {

inline std::size_t juntar(char* datos, std::size_t tam, std::size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(datos, tam * n);
  return tam * n;
}

// True on a 200 answer, whose body goes to `cuerpo`.
inline bool pedir(const std::string& url, const std::string& token, std::string& cuerpo) {
  CURL* c = curl_easy_init();
  if (!c) return false;
  curl_slist* cabeceras = curl_slist_append(nullptr, "X-Morvasta: 1");
  cabeceras = curl_slist_append(cabeceras, "X-Morvasta-Version: 2.2.0");
  if (!token.empty()) cabeceras = curl_slist_append(cabeceras, ("Authorization: Bearer " + token).c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, juntar);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 15L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  long estado = 0;
  bool bien = curl_easy_perform(c) == CURLE_OK && curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado) == CURLE_OK &&
              estado == 200;
  curl_slist_free_all(cabeceras);
  curl_easy_cleanup(c);
  return bien;
}

}  // namespace banco
