/*
 * Calendar arithmetic on Dia for credits, done through std::chrono civil dates. It parses and
 * writes strict YYYY-MM-DD text, adds days or months, counts days between dates, and tells whether
 * the daily review runs on a date.
 */
#include "calendario.hpp"

#include <cstdio>

namespace credito {
using namespace std::chrono;

std::optional<Dia> leer_fecha_escrita(std::string_view t) {
  // Needs exactly ten characters with dashes at 4 and 7 and digits elsewhere. So "2026-2-01",
  // "+026-01-01" and trailing characters are refused before any number is read.
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  int numeros[3] = {0, 0, 0};
  const std::pair<int, int> partes[3] = {{0, 4}, {5, 2}, {8, 2}};
  for (int p = 0; p < 3; ++p)
    for (int i = partes[p].first; i < partes[p].first + partes[p].second; ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      numeros[p] = numeros[p] * 10 + (t[i] - '0');
    }
  year_month_day f{year{numeros[0]}, month{static_cast<unsigned>(numeros[1])}, day{static_cast<unsigned>(numeros[2])}};
  // ok() rejects days a month lacks, such as 2026-02-30, and months above 12.
  if (!f.ok()) return std::nullopt;
  return sys_days{f};
}

std::optional<Dia> leer_dia(std::string_view t) {
  auto d = leer_fecha_escrita(t);
  // Adds a floor of year 1900 to the written form.
  if (!d || year_month_day{*d}.year() < year{1900}) return std::nullopt;
  return d;
}

std::string texto_de_dia(Dia d) {
  year_month_day f{d};
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(f.year()), static_cast<unsigned>(f.month()),
                static_cast<unsigned>(f.day()));
  return texto;
}

Dia sumar_dias(Dia d, int n) { return d + days{n}; }

// Clamps the day to the target month's last day: 31 January plus one month gives 28 February 2026,
// or 29 February 2028. The day comes from d itself, so 31 January plus two months is 31 March.
Dia sumar_meses(Dia d, int n) {
  year_month_day f{d};
  year_month ym = year_month{f.year(), f.month()} + months{n};
  auto ultimo = year_month_day_last{ym.year(), month_day_last{ym.month()}}.day();
  return sys_days{year_month_day{ym.year(), ym.month(), std::min(f.day(), ultimo)}};
}

// Positive when hasta comes after desde.
int dias_entre(Dia desde, Dia hasta) { return static_cast<int>((hasta - desde).count()); }

// Sundays and four fixed month-day holidays are skipped in every year.
bool es_dia_de_revision(Dia d) {
  if (weekday{d} == Sunday) return false;
  year_month_day f{d};
  const std::pair<unsigned, unsigned> FERIADOS[] = {{1, 1}, {5, 1}, {9, 15}, {12, 25}};
  for (auto [m, dia] : FERIADOS)
    if (static_cast<unsigned>(f.month()) == m && static_cast<unsigned>(f.day()) == dia) return false;
  return true;
}

}  // namespace credito
