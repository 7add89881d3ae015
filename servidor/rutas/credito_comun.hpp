// credito_comun: what the credit routes share: the business's day brought
// up to date and reading a request's fields. What a money movement decided
// for the phones is carried out by the store (movimientos.hpp).
#pragma once
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cartera.hpp"
#include "idempotencia.hpp"
#include "movimientos.hpp"
#include "nucleo.hpp"
#include "respuestas.hpp"

// The session's business's context, after its phones were brought up to
// the server's time and its credits through the daily catch-up (its own
// transaction). Runs before a write's transaction opens.
Contexto al_dia(Estado& e, const Pedido& p);

using Escritura = Respuesta (*)(Base&, const Contexto&, const Pedido&);

// A write route: the day brought up to date, then `escribir` in one
// transaction, kept only on success.
template <Escritura escribir>
Respuesta en_transaccion(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  Respuesta error;
  if (!objeto_del_cuerpo(p, error)) return error;
  return en_una_transaccion(e, [&] { return escribir(e.base(), ctx, p); });
}

// What a write route answers, for what its key keeps: an answer kept as it
// is; a money movement ({pago, credito, acciones}), whose payment and credit
// are kept by id and read again on a replay; a new credit, kept by id. A
// replay of a movement or a credit shows them as they are now, and the
// store keeps no copy of a credit's payments per payment.
enum class Forma { tal_cual, movimiento, credito };
Repeticion repeticion_de(Base& base, const Contexto& ctx, Forma forma);
// The 409 "idempotencia_usada" of a credit route's key that came back with
// other data, naming what its first attempt recorded (`guardado`, kept by
// whichever credit route that was): an import's credits, a new credit, a
// receipt or an adjustment.
Respuesta clave_usada(Base& base, const Contexto& ctx, const json& guardado);

// A write route that runs at most once per idempotency key.
template <Escritura escribir, Clave clave, Forma forma = Forma::tal_cual>
Respuesta una_vez(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  return escribir_una_vez(
      e, p, clave, [&] { return escribir(e.base(), ctx, p); }, repeticion_de(e.base(), ctx, forma));
}

// The credit of the path's first parameter in the session's business.
std::optional<CreditoGuardado> credito_del_pedido(Estado& e, const Pedido& p);

// A whole amount of minor units from 0 (or 1 with `positivo`) to the
// engine's maximum; nullopt when absent or not such a number.
std::optional<credito::Dinero> leer_monto(const json& c, const char* clave, bool positivo);
// A whole number within the bounds; nullopt otherwise.
std::optional<int> leer_entero(const json& c, const char* clave, int minimo, int maximo);
// A trimmed text of at most `maximo` characters; nullopt when absent, null
// or blank; the refusal when present but not a text or too long.
std::expected<std::optional<std::string>, Respuesta> leer_texto(const json& c, const char* clave, std::size_t maximo,
                                                                const std::string& mensaje_largo);
// The motive of an annulment, adjustment, restructure or unlock: 3 to 200
// characters. nullopt with `error` set otherwise.
std::optional<std::string> leer_motivo(const json& c, Respuesta& error);

bool es_metodo_de_pago(const std::string& metodo);

// A date as the interface writes it for people: "5 ene 2026".
std::string fecha_legible(credito::Dia d);

// The sale date of a new credit or a simulation: from ten years back up to
// today. nullopt with `error` set otherwise.
std::optional<credito::Dia> leer_fecha_de_venta(const json& c, credito::Dia hoy, Respuesta& error);

// The plan part of a new credit, a restructure or a simulation.
std::optional<credito::Plan> leer_plan(const json& c, Respuesta& error);
Respuesta rechazo_de_plan(const credito::Rechazo& r);

Respuesta error_credito_cerrado();
Respuesta error_excede(credito::Dinero maximo, std::string_view mensaje);
