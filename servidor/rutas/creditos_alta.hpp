// creditos_alta: the bodies of a new credit and of a change to one, checked
// on the server as strictly as the forms check them.
#pragma once
#include "cartera.hpp"
#include "nucleo.hpp"

// POST /api/creditos, inside its write transaction: 201 with the credit.
Respuesta crear_credito(Base& base, const Contexto& ctx, const Pedido& p);
// PATCH /api/creditos/{id}: articulo, notas, bloqueoAutomatico, deviceIds.
Respuesta cambiar_credito(Base& base, const Contexto& ctx, const Pedido& p);

// The consent clause the contract prints (the one every enrolment records).
json clausula_de_consentimiento();
