// idempotencia: how every write route of the credit side runs: one
// transaction, kept only when the answer is a success, and, under the
// body's `idempotencia` key, at most once.
// Under the core's lock (the request holds it).
#pragma once
#include <functional>

#include "nucleo.hpp"

enum class Clave { obligatoria, opcional };

// Runs `escribir` in one transaction. A key already bound to a success with
// the same route and body answers that success again without running it;
// with another route or body it is refused (409 "idempotencia_usada"). Only
// a success is stored under the key, in the write's own transaction, so a
// refused request leaves its key free for the corrected one. Keys belong to
// the session's business.
Respuesta escribir_una_vez(Estado& e, const Pedido& p, Clave clave, const std::function<Respuesta()>& escribir);

// One transaction, kept only when the answer is a success.
Respuesta en_una_transaccion(Estado& e, const std::function<Respuesta()>& escribir);
