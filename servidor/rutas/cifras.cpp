/*
 * Derives figures from a credit's Situacion on a given day: its ageing bucket, the capital still
 * owed by instalments due in a range, and the Monday and first of month of a day.
 */
#include "cifras.hpp"

using namespace credito;

std::string tramo_de_atraso(const Situacion& e, Dia hoy) {
  if (e.vencido <= 0) return "";
  for (const auto& c : e.cuotas) {
    // Example: due 2026-06-22 with hoy 2026-06-30 gives 8 days, so "8-30". An instalment due today
    // is skipped.
    if (c.plan.vence >= hoy || c.capital_pendiente() <= 0) continue;
    int dias = dias_entre(c.plan.vence, hoy);
    if (dias <= 7) return "1-7";
    if (dias <= 30) return "8-30";
    if (dias <= 60) return "31-60";
    if (dias <= 90) return "61-90";
    return "91+";
  }
  return "0";
}

Dinero por_vencer_entre(const Situacion& e, Dia desde, Dia hasta) {
  Dinero total = 0;
  for (const auto& c : e.cuotas)
    if (c.plan.vence >= desde && c.plan.vence <= hasta) total += c.capital_pendiente();
  return total;
}

Dia lunes_de(Dia d) {
  // Days since Monday: 0 for a Monday, 6 for a Sunday.
  unsigned desde_lunes = (std::chrono::weekday(d).c_encoding() + 6) % 7;
  return d - std::chrono::days(desde_lunes);
}

Dia primero_de_mes(Dia d) {
  std::chrono::year_month_day f{d};
  return std::chrono::sys_days(f.year() / f.month() / std::chrono::day(1));
}
