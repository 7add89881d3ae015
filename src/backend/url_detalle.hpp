// Pieces of the URL parser shared by its files; not part of the module's
// offer (see url.hpp).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "resultado.hpp"

namespace url_detalle {

// The URL Standard's percent-encode sets, as Node 20's URL applies them.
enum class Conjunto { control_c0, fragmento, consulta, consulta_especial, ruta, usuario };

// Appends `c` as UTF-8, each byte percent-encoded when `c` is in `conjunto`.
void codificar(std::string& destino, char32_t c, Conjunto conjunto);

bool es_hex(char32_t c);

// The host parser: `entrada` as written between the authority's "@" and
// its port. Answers the serialised host ("" for the empty host of a
// non-special URL), or the failure text.
Resultado<std::string> analizar_anfitrion(std::u32string_view entrada, bool especial);

bool esquema_especial(std::string_view esquema);
std::optional<std::uint16_t> puerto_predeterminado(std::string_view esquema);

}  // namespace url_detalle
