// semilla: the database schema and the seed it starts from.
//
// Seed file (JSON): {"negocios": [{id, nombre, pais, moneda?, telefono?,
// direccion?, documentoFiscal?, correoVerificado?, monedaCambiable?,
// marca?, cobranza?}], "usuarios": [{id, nombre, correo, clave,
// negocios: [{id, rol, activo?}]}], "actualizaciones": [update records],
// "equipos": [devices], "rescate": [rescue accounts] (semilla_equipos.hpp)}.
#pragma once
#include <string_view>

#include "base.hpp"
#include "comun.hpp"

// The built-in demonstration seed (two businesses, one user per role, one
// user in both).
json semilla_demo();

// Checks a seed; the error names the first bad member.
Resultado<json> leer_semilla(std::string_view texto);

// Checks a list of update records: objects with a text `version` (digits
// and dots) and, optionally, text `target` and `arch`.
Resultado<json> leer_actualizaciones(const json& lista);

// Creates the tables when missing.
void crear_esquema(Base& base);
// No business and no user, or tables of an older stand-in: seed it.
bool base_vacia(Base& base);
// Deletes every row and writes the seed's businesses, users and devices.
void sembrar(Base& base, const json& semilla, std::int64_t ahora_ms);
