// Inside the adb module: the two steps of a probe, for the probe and its tests.
#pragma once
#include "telefonos_adb.hpp"

// What to keep of one listed phone: the cached copy when it is fresh, else
// what the phone answers now (only what the copy does not already know),
// stored in the cache. `ahora` is on c.esperas.
EntradaDeCache consultar_telefono(const ContextoAdb& c, const EntradaDispositivo& e, std::int64_t ahora);

// The phone as shown, from its listing line and what the cache knows.
Telefono telefono_de(const EntradaDispositivo& e, const EntradaDeCache& cache, bool duplicado,
                     std::optional<std::uint64_t> version_incluida, std::int64_t ahora);
