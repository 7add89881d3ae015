// fechas: instants and calendar dates as the API writes them, and program
// version numbers. Pure functions; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "2026-01-05T12:00:00.000Z" for Unix milliseconds.
std::string instante_iso(std::int64_t ms);

// The calendar date (YYYY-MM-DD) of an instant in one of the businesses'
// time zones; an unknown zone counts as UTC.
std::string fecha_en_zona(std::int64_t ms, std::string_view zona);

// The hour (0 to 23) of an instant on the clocks of that zone.
int hora_en_zona(std::int64_t ms, std::string_view zona);

// The zone a business without a known country keeps its clocks in.
inline constexpr std::string_view ZONA_PREDETERMINADA = "America/Tegucigalpa";

// Where a test run's clock starts: `ahora_ms`, or half an hour earlier when
// the businesses' daily review (at `hora_de_revision` in `zona`) comes within
// the next half hour, so a test never sees the review lock phones while it
// runs. Never moved across a midnight: the page and the host turn the day at
// the machine's midnight, and every part of a run must agree on the date.
std::int64_t inicio_de_prueba(std::int64_t ahora_ms, std::string_view zona, int hora_de_revision);

// 12:00 UTC of a valid YYYY-MM-DD date (the same date in every zone the
// businesses use); nullopt for anything else.
std::optional<std::int64_t> mediodia_utc(std::string_view fecha);

// Compares dotted version numbers ("2.10.0" > "2.9.1"); missing parts count
// as 0. nullopt when either is not digits and dots.
std::optional<int> comparar_versiones(std::string_view a, std::string_view b);
