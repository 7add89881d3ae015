// semilla_cartera: the seed's clients and the demo portfolio.
//
// Seed members: "clientes": [{id, negocio, nombre, documento?, telefono?,
// telefono2?, correo?, direccion?, notas?}]; and on a business,
// "carteraDemo": true for a living portfolio generated around the day the
// seed is written (about 60 credits over the last 14 months, in every
// state).
#pragma once
#include <cstdint>

#include "base.hpp"
#include "comun.hpp"

// Checks the seed's clients and flags; the error names the first bad member.
Resultado<void> revisar_cartera_de_semilla(const json& semilla);

// Writes the clients, then each marked business's demo portfolio (tied to
// that business's seeded devices), inside the seed's transaction.
void sembrar_cartera(Base& base, const json& semilla, std::int64_t ahora_ms);

// The demo portfolio of one business as of `ahora_ms`.
void sembrar_cartera_demo(Base& base, const std::string& negocio_id, std::int64_t ahora_ms);
