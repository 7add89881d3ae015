/*
 * Formats instants as ISO text in UTC and turns milliseconds into a local date or hour using the
 * fixed offsets in `ZONAS`. It also parses calendar dates to noon UTC, picks when a test clock
 * should start so it stays clear of the review hour, and compares dotted version numbers. A zone
 * that is not listed gets offset 0, which is UTC. Everything is built on the std::chrono calendar
 * types.
 */
#include "fechas.hpp"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
using namespace std::chrono;

// Offsets of the zones the businesses' countries use; none keeps summer time.
constexpr std::pair<std::string_view, int> ZONAS[] = {
    {"America/Tegucigalpa", -360}, {"America/El_Salvador", -360}, {"America/Guatemala", -360},
    {"America/Managua", -360},     {"America/Costa_Rica", -360},
};

// Linear search over the table; a zone that is not listed answers 0.
int desfase_minutos(std::string_view zona) {
  for (const auto& [nombre, minutos] : ZONAS)
    if (nombre == zona) return minutos;
  return 0;
}

std::string fecha_de_dias(sys_days dias) {
  year_month_day f{dias};
  char texto[16];
  // Zero-padded four-digit year, two-digit month and two-digit day.
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(f.year()), static_cast<unsigned>(f.month()),
                static_cast<unsigned>(f.day()));
  return texto;
}

// Splits text of digits separated by single dots: "2.10" gives {2, 10}. Any other character, a
// leading dot, two dots in a row, a trailing dot or an empty string gives `nullopt`. A part
// already above 100,000,000 refuses another digit, which keeps the value well inside a long.
std::optional<std::vector<long>> partes_de_version(std::string_view v) {
  std::vector<long> partes{0};
  bool digito = false;
  for (char c : v) {
    if (c >= '0' && c <= '9') {
      if (partes.back() > 100'000'000) return std::nullopt;
      partes.back() = partes.back() * 10 + (c - '0');
      digito = true;
    } else if (c == '.' && digito) {
      partes.push_back(0);
      digito = false;
    } else {
      return std::nullopt;
    }
  }
  if (!digito) return std::nullopt;
  return partes;
}
}  // namespace

std::string instante_iso(std::int64_t ms) {
  sys_time<milliseconds> t{milliseconds{ms}};
  // `floor` rounds toward the past, so a negative time still lands on the previous day with a
  // positive time of day.
  auto dias = floor<days>(t);
  hh_mm_ss hora{t - dias};
  char texto[40];
  std::snprintf(texto, sizeof texto, "%sT%02d:%02d:%02d.%03dZ", fecha_de_dias(dias).c_str(),
                static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
                static_cast<int>(hora.seconds().count()), static_cast<int>(hora.subseconds().count()));
  return texto;
}

std::string fecha_en_zona(std::int64_t ms, std::string_view zona) {
  // Shifts the instant by the zone offset and then takes the day: with -360 minutes, 06:00 UTC
  // becomes local midnight.
  sys_time<milliseconds> t{milliseconds{ms} + minutes{desfase_minutos(zona)}};
  return fecha_de_dias(floor<days>(t));
}

int hora_en_zona(std::int64_t ms, std::string_view zona) {
  sys_time<milliseconds> t{milliseconds{ms} + minutes{desfase_minutos(zona)}};
  return static_cast<int>(hh_mm_ss{t - floor<days>(t)}.hours().count());
}

// When the review hour falls within the next half hour (more than 0 and at most 30 minutes ahead),
// the start moves back 30 minutes; otherwise it is `ahora_ms`. With review hour 8, 07:45 local has
// 15 minutes left and starts at 07:15, while 08:00 exactly has 0 left and is unchanged.
std::int64_t inicio_de_prueba(std::int64_t ahora_ms, std::string_view zona, int hora_de_revision) {
  constexpr std::int64_t MEDIA_HORA_MS = 30 * 60 * 1000;
  sys_time<milliseconds> t{milliseconds{ahora_ms} + minutes{desfase_minutos(zona)}};
  const std::int64_t del_dia = (t - floor<days>(t)).count();
  const std::int64_t falta = std::int64_t{hora_de_revision} * 3'600'000 - del_dia;
  return falta > 0 && falta <= MEDIA_HORA_MS ? ahora_ms - MEDIA_HORA_MS : ahora_ms;
}

std::optional<std::int64_t> mediodia_utc(std::string_view fecha) {
  int a = 0;
  unsigned m = 0, d = 0;
  // Accepts only the exact shape YYYY-MM-DD with digits in every other position. `ok()` then
  // rejects impossible days such as 29 February in a non-leap year.
  if (fecha.size() != 10 || fecha[4] != '-' || fecha[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (fecha[i] < '0' || fecha[i] > '9') return std::nullopt;
  std::string texto(fecha);
  if (std::sscanf(texto.c_str(), "%4d-%2u-%2u", &a, &m, &d) != 3) return std::nullopt;
  year_month_day f{year{a}, month{m}, day{d}};
  if (!f.ok()) return std::nullopt;
  // Returns noon on that day, so adding whole days never lands near a date boundary.
  return duration_cast<milliseconds>(sys_days{f}.time_since_epoch() + hours{12}).count();
}

std::optional<int> comparar_versiones(std::string_view a, std::string_view b) {
  auto pa = partes_de_version(a), pb = partes_de_version(b);
  if (!pa || !pb) return std::nullopt;
  // Pads the shorter list with zeros, so "2.2" equals "2.2.0". The vectors then compare part by
  // part as numbers, so "2.10.0" is greater than "2.9.9".
  std::size_t n = std::max(pa->size(), pb->size());
  pa->resize(n, 0);
  pb->resize(n, 0);
  if (*pa < *pb) return -1;
  if (*pa > *pb) return 1;
  return 0;
}
