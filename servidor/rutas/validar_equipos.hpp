// The device areas' checks, shared by the device, enrolment and order
// routes: what the interface refuses to send is refused here too.
#pragma once
#include <optional>
#include <string>

#include "nucleo.hpp"
#include "ordenes.hpp"

// A consent record {version, firmado, localizacion, fecha} as stored, or
// the 400 answer in `error`. Location consent never stands without the
// lock consent.
std::optional<json> consentimiento_valido(const json& valor, Respuesta& error);

// An optional trimmed text member of at most `maximo` characters: nullopt
// when absent, null or blank; false in `ok` when it is another type or too
// long.
std::optional<std::string> texto_opcional(const json& cuerpo, const char* clave, std::size_t maximo, bool& ok);

// The answer that tells why an order was not created.
Respuesta respuesta_de_rechazo(const RechazoDeOrden& rechazo);
