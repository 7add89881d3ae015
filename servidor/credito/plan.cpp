// The plan: financed amount, charge, total and the schedule.
#include "credito.hpp"

namespace credito {
namespace {

// std::unexpected converts to any std::expected<T, Rechazo>, so each check below can return in one
// line.
std::unexpected<Rechazo> rechazo(std::string campo, std::string mensaje) {
  return std::unexpected(Rechazo{std::move(campo), std::move(mensaje)});
}

// For tasa, valor is hundredths of a percent (1500 on 25000 rounds to 3750). For monto, valor is
// the charge itself. For cuota, the charge is what the agreed instalments pay beyond the financed
// amount.
std::expected<Dinero, Rechazo> cargo_del_plan(const Plan& p, Dinero financiado) {
  switch (p.forma) {
    case FormaCargo::ninguno:
      return 0;
    case FormaCargo::tasa:
      if (p.valor < 0 || p.valor > 99'999)
        return rechazo("tasaBp", "Escribí la tasa como porcentaje, por ejemplo 5 o 1.15.");
      return redondear(financiado, p.valor, 10'000);
    case FormaCargo::monto:
      if (p.valor < 0 || p.valor > MONTO_MAXIMO)
        return rechazo("cargoFinanciamiento", "Revisá el cargo: no se entiende el monto.");
      return p.valor;
    case FormaCargo::cuota:
      if (p.valor <= 0 || p.valor > MONTO_MAXIMO) return rechazo("montoCuota", "Escribí cuánto paga en cada cuota.");
      // numero_cuotas is already within 1..120 here. Example: 2000 × 13 = 26000 against 25000
      // financed leaves a charge of 1000.
      if (p.valor * p.numero_cuotas < financiado)
        return rechazo("montoCuota", "Con esa cuota no alcanza a cubrir lo financiado. Subila o agregá cuotas.");
      return p.valor * p.numero_cuotas - financiado;
  }
  // This is reached only for a value outside the four enumerators.
  return 0;
}

}  // namespace

Dia vencimiento(Dia primero, Frecuencia f, int k) {
  switch (f) {
    case Frecuencia::semanal:
      return sumar_dias(primero, 7 * k);
    case Frecuencia::quincenal:
      return sumar_dias(primero, 15 * k);
    case Frecuencia::mensual:
      break;
  }
  // Monthly dates are counted from the first date each time, so a clamp to a short month never
  // carries into later months.
  return sumar_meses(primero, k);
}

Dia venta_mas_vieja(Dia hoy) { return sumar_meses(hoy, -12 * ANIOS_DE_LA_VENTA_MAS_VIEJA); }

// This is counted in months, so a sale on 29 February gives 28 February of the next year.
Dia primer_vencimiento_mas_lejano(Dia venta) { return sumar_meses(venta, 12); }

std::expected<PlanArmado, Rechazo> armar_plan(const Plan& p, std::optional<Dia> venta) {
  if (p.precio <= 0 || p.precio > MONTO_MAXIMO) return rechazo("precio", "Escribí el precio de venta.");
  if (p.prima < 0 || p.prima > MONTO_MAXIMO) return rechazo("prima", "Revisá la prima: no se entiende el monto.");
  if (p.prima >= p.precio)
    return rechazo("prima", "La prima tiene que ser menor que el precio. Si paga todo, es una venta de contado.");
  // The instalment count is checked before the charge, because the agreed-instalment form
  // multiplies by it.
  if (p.numero_cuotas < 1 || p.numero_cuotas > CUOTAS_MAXIMAS) return rechazo("numeroCuotas", "Entre 1 y 120 cuotas.");
  // With no sale day, both date checks are skipped.
  if (venta && p.primer_vencimiento <= *venta)
    return rechazo("primerVencimiento", "La primera cuota tiene que vencer después del día de la venta.");
  if (venta && p.primer_vencimiento > primer_vencimiento_mas_lejano(*venta))
    return rechazo("primerVencimiento",
                   "Esa fecha está fuera de rango: la primera cuota vence como mucho un año después de la venta.");

  PlanArmado a;
  a.financiado = p.precio - p.prima;
  auto cargo = cargo_del_plan(p, a.financiado);
  if (!cargo) return std::unexpected(cargo.error());
  a.cargo = *cargo;
  a.total = a.financiado + a.cargo;
  // Every instalment asks for at least one minor unit.
  if (a.total < p.numero_cuotas)
    return rechazo("numeroCuotas", "Son más cuotas que lo que hay para pagar. Poné menos cuotas.");

  const int n = p.numero_cuotas;
  // With an agreed instalment, the total is valor × n, so every instalment equals valor.
  // Otherwise, for example, 28750 in 20 instalments gives 1437 each and a last of 1447.
  Dinero igual = p.forma == FormaCargo::cuota ? p.valor : parte_entera(a.total, 1, n);
  Dinero acumulado = 0, cargo_acumulado = 0;
  for (int k = 0; k < n; ++k) {
    CuotaPlan c{.numero = k + 1, .vence = vencimiento(p.primer_vencimiento, p.frecuencia, k)};
    c.monto = k + 1 < n ? igual : a.total - igual * (n - 1);
    acumulado += c.monto;
    // The charge earned up to this instalment is in proportion to what has
    // been paid up to it: never below 0, never above the instalment.
    Dinero hasta_aqui = parte_entera(a.cargo, acumulado, a.total);
    // At the last instalment acumulado equals total, so the parts sum exactly to the charge.
    // Example: a charge of 3750 over a total of 28750 gives the first instalment floor(3750 × 1437
    // / 28750) = 187.
    c.cargo = hasta_aqui - cargo_acumulado;
    cargo_acumulado = hasta_aqui;
    a.cuotas.push_back(c);
  }
  // n is at least 1, so front() exists.
  a.monto_cuota = a.cuotas.front().monto;
  return a;
}

}  // namespace credito
