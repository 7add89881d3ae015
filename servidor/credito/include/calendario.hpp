// calendario: calendar days as the API writes them (YYYY-MM-DD). Pure.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace credito {

using Dia = std::chrono::sys_days;

// A valid YYYY-MM-DD date (digits exactly there) from 1900 on, the years the
// store holds; nullopt otherwise.
std::optional<Dia> leer_dia(std::string_view texto);
// The same for any four-digit year: what a person sent, read so that a date
// out of range is refused as such rather than as unreadable.
std::optional<Dia> leer_fecha_escrita(std::string_view texto);
std::string texto_de_dia(Dia d);

Dia sumar_dias(Dia d, int n);
// The same day `n` months later, or that month's last day when shorter.
Dia sumar_meses(Dia d, int n);
int dias_entre(Dia desde, Dia hasta);  // hasta - desde

// Monday to Saturday, and not one of the fixed-date holidays that every
// country of the businesses keeps (1 January, 1 May, 15 September,
// 25 December).
bool es_dia_de_revision(Dia d);

}  // namespace credito
