// cifras: the portfolio's figures drawn from credits' states on a day: the
// ageing of what is overdue and the capital falling due next. Pure; any
// thread.
#pragma once
#include <string>

#include "credito.hpp"

// The ageing bucket of a credit on `hoy`: "" when nothing is overdue; "0"
// when all that is overdue is late fees; else "1-7", "8-30", "31-60",
// "61-90" or "91+" by the days since its oldest instalment with capital
// still owed fell due.
std::string tramo_de_atraso(const credito::Situacion& e, credito::Dia hoy);
// The buckets in the order reports give them, "0" first.
inline constexpr const char* TRAMOS[] = {"0", "1-7", "8-30", "31-60", "61-90", "91+"};

// What the instalments due from `desde` to `hasta` (both included) still
// owe of their amounts, late fees left out.
credito::Dinero por_vencer_entre(const credito::Situacion& e, credito::Dia desde, credito::Dia hasta);

// The Monday that starts the week of `d` (`d` itself on a Monday).
credito::Dia lunes_de(credito::Dia d);
// The first day of `d`'s month.
credito::Dia primero_de_mes(credito::Dia d);
