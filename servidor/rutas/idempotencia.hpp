// idempotencia: how every write route of the credit side runs: one
// transaction, kept only when the answer is a success, and, under the
// body's `idempotencia` key, at most once.
// Under the core's lock (the request holds it).
#pragma once
#include <cstdint>
#include <functional>

#include "nucleo.hpp"

enum class Clave { obligatoria, opcional };

// A key is kept for a week after its write: time enough for any retry of a
// dialog, a form or a collector's step, and the store stays the size of a
// week's writes.
inline constexpr std::int64_t VIDA_DE_UNA_CLAVE_MS = 7LL * 24 * 3600 * 1000;

// What a route keeps of a success for its replay. The default keeps the
// whole answer and refuses the key with a general message.
struct Repeticion {
  // What a replay needs of the success's JSON answer.
  std::function<json(const json& respuesta)> guardar;
  // The answer again from what was kept.
  std::function<json(const json& guardado)> rehacer;
  // The 409 "idempotencia_usada" for the key with another body, told what
  // the first attempt recorded.
  std::function<Respuesta(const json& guardado)> usada;
};

// Runs `escribir` in one transaction. A key already bound to a success with
// the same route and body answers that success again without running it;
// with another route or body it is refused (409 "idempotencia_usada"). Only
// a success is stored under the key, in the write's own transaction, so a
// refused request leaves its key free for the corrected one. Keys belong to
// the session's business and expire VIDA_DE_UNA_CLAVE_MS after their write.
// The store holds the key only as a digest and what was kept sealed under
// the key: the database alone never tells the answer (nor its unlock codes).
Respuesta escribir_una_vez(Estado& e, const Pedido& p, Clave clave, const std::function<Respuesta()>& escribir,
                           const Repeticion& repeticion = {});

// One transaction, kept only when the answer is a success.
Respuesta en_una_transaccion(Estado& e, const std::function<Respuesta()>& escribir);
