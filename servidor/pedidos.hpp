// pedidos: the request log that tests read as their witness (method, raw
// target, headers, body digest). Secrets are never kept: the bearer value
// and the session cookie are replaced by "sha256:" and their digest.
// Not thread-safe: used under the core's lock.
#pragma once
#include <cstdint>
#include <deque>

#include "comun.hpp"

namespace httplib {
struct Request;
}

class RegistroDePedidos {
 public:
  void anotar(const httplib::Request& req, std::int64_t ahora_ms);
  json listar() const;
  void vaciar();

 private:
  std::deque<json> pedidos_;
  std::int64_t siguiente_ = 1;
};
