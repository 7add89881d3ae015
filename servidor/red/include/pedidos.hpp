// pedidos: the request log that tests read as their witness (method, raw
// target, headers, body digest). Secrets are never kept: the bearer value
// and the session cookie are replaced by "sha256:" and their digest.
// An entry is written from its request without any lock; the log itself is
// not thread-safe and is used under the core's lock. It keeps the newest
// 2,000 entries within 16 MiB.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "comun.hpp"

namespace httplib {
struct Request;
}

// One request as the log shows it, still without its number and time.
struct EntradaDePedido {
  json datos;
  std::size_t bytes = 0;  // about what it holds
};

EntradaDePedido entrada_de(const httplib::Request& req);

class RegistroDePedidos {
 public:
  void anotar(EntradaDePedido entrada, std::int64_t ahora_ms);
  json listar() const;
  void vaciar();

 private:
  std::deque<EntradaDePedido> pedidos_;
  std::size_t bytes_ = 0;
  std::int64_t siguiente_ = 1;
};
