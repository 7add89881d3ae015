// credito: the credit engine. Pure functions over plain structs: the plan
// and its schedule, a credit's state on a given day (late fees and the
// allocation of every payment and adjustment), the settlement quote and
// what a money movement or the daily review does with the credit's phones.
// No SQL, HTTP or clock inside: the day is always an argument.
// Money is integer minor units; every division that rounds goes through
// redondeo.hpp. Any thread; no state.
#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendario.hpp"
#include "redondeo.hpp"

namespace credito {

using Dinero = std::int64_t;

// The largest amount any money field may hold (10^12 minor units), so that
// sums and products stay far inside 64 bits.
inline constexpr Dinero MONTO_MAXIMO = 1'000'000'000'000;
inline constexpr int CUOTAS_MAXIMAS = 120;

// ---- Plan ----

enum class Frecuencia { semanal, quincenal, mensual };
enum class FormaCargo { ninguno, tasa, monto, cuota };

struct Plan {
  Dinero precio = 0;
  Dinero prima = 0;
  int numero_cuotas = 0;
  Frecuencia frecuencia = Frecuencia::mensual;
  Dia primer_vencimiento{};
  FormaCargo forma = FormaCargo::ninguno;
  // Hundredths of a percent for `tasa`, the whole charge for `monto`, the
  // agreed instalment for `cuota`; unused for `ninguno`.
  std::int64_t valor = 0;
};

// One instalment of a schedule; `cargo` is the part of `monto` that is
// financing charge (the rest is capital).
struct CuotaPlan {
  int numero = 0;
  Dia vence{};
  Dinero monto = 0;
  Dinero cargo = 0;
};

struct PlanArmado {
  Dinero financiado = 0, cargo = 0, total = 0;
  Dinero monto_cuota = 0;  // the first instalment's amount
  std::vector<CuotaPlan> cuotas;
};

// A refused plan: the request member at fault and the message for people.
struct Rechazo {
  std::string campo;
  std::string mensaje;
};

// The due date of instalment `k` (0 for the first): the first date plus k
// periods; months are added to the first date itself and clamped to the
// month's last day, so 31 January gives 28 or 29 February, then 31 March.
Dia vencimiento(Dia primero, Frecuencia f, int k);

// How far a sale's dates reach: a sale from up to ten years back (the
// longest plan, 120 monthly instalments, may still run), its first
// instalment due at most a year after it. So every due date stays within
// four-digit years and within the years the store holds.
inline constexpr int ANIOS_DE_LA_VENTA_MAS_VIEJA = 10;
Dia venta_mas_vieja(Dia hoy);
Dia primer_vencimiento_mas_lejano(Dia venta);

// Financed amount, charge, total and the schedule: the charge from the rate
// (rounded on the financed amount), fixed, or from the agreed instalment;
// equal instalments with the remainder on the last; each instalment's charge
// part in proportion to the amounts paid so far. `venta`, when given, must
// come before the first due date, and that date at most a year after it.
// Fails naming the field.
std::expected<PlanArmado, Rechazo> armar_plan(const Plan& p, std::optional<Dia> venta);

// ---- A credit on a day ----

enum class TipoMora { ninguno, fijo, porcentaje };
struct Mora {
  TipoMora tipo = TipoMora::ninguno;
  std::int64_t valor = 0;  // money for fijo, hundredths of a percent for porcentaje
};

// Late fee of one instalment of `monto`.
Dinero recargo_de_cuota(const Mora& m, Dinero monto);

enum class TipoMovimiento { pago, saldo_inicial, condonacion, descuento };

// A live payment or adjustment (annulled ones are left out by the caller).
struct Movimiento {
  std::string id;
  TipoMovimiento tipo = TipoMovimiento::pago;
  Dia fecha{};
  std::int64_t orden = 0;  // order among movements of the same day
  Dinero monto = 0;
};

struct Credito {
  std::vector<CuotaPlan> cuotas;
  int dias_gracia = 0;
  Mora mora;
  // A credit that existed before: no instalment due on or before this day
  // carries a late fee.
  std::optional<Dia> fecha_corte;
  std::vector<Movimiento> movimientos;
  // Annulled or restructured: nothing happens to it after this day.
  std::optional<Dia> cerrado_el;
};

enum class EstadoCuota { pagada, parcial, pendiente, vencida };
enum class Cobro { al_dia, por_vencer, atrasado, en_mora, pagado };

struct Cuota {
  CuotaPlan plan;
  Dinero pagado = 0;  // payments and what was paid before the credit was entered
  Dinero descontado = 0;
  Dinero recargo = 0, recargo_pagado = 0, recargo_condonado = 0;
  EstadoCuota estado = EstadoCuota::pendiente;
  int dias_atraso = 0;
  std::optional<Dia> pagada_en;

  Dinero capital_pendiente() const { return plan.monto - pagado - descontado; }
  Dinero recargo_pendiente() const { return recargo - recargo_pagado - recargo_condonado; }
  Dinero saldo() const { return capital_pendiente() + recargo_pendiente(); }
};

// How one payment was spread: per instalment, capital and late fee.
struct Aplicado {
  int cuota = 0;
  Dinero capital = 0, recargo = 0;
};
struct Aplicacion {
  std::string movimiento;
  std::vector<Aplicado> partes;
  Dinero sobrante = 0;  // beyond everything owed: the client's credit balance
};

struct Totales {
  Dinero pagado = 0;         // payments received, whole amounts
  Dinero saldo_inicial = 0;  // paid before the credit was entered
  Dinero descontado = 0, condonado = 0;
  Dinero recargos = 0, recargos_pendientes = 0;
};

struct Situacion {
  std::vector<Cuota> cuotas;
  Totales totales;
  Dinero total = 0;                  // sum of the instalments
  Dinero saldo = 0;                  // capital, charge and late fees still owed
  Dinero vencido = 0;                // owed by instalments due before the day
  int dias_atraso = 0;               // since the oldest instalment still owed fell due
  std::optional<Dia> proximo_vence;  // first instalment due on the day or later still owed
  Dinero proximo_monto = 0;
  Dinero saldo_a_favor = 0;
  Cobro cobro = Cobro::al_dia;
  std::vector<Aplicacion> aplicaciones;  // one per payment, in the order applied
};

// The credit as it stands on `hoy` (or on its closing day, if earlier).
// Movements are applied in date order, a day's late fees before that day's
// movements. Late fee: once per instalment, on the day after due date plus
// grace, when capital is still pending. Payments go to the oldest
// instalment first, its late fee before its amount; adjustments and what
// was paid before go to capital oldest first, forgiveness to late fees.
// `dias_por_vencer`: how many days ahead an instalment makes it "por vencer".
Situacion calcular(const Credito& c, Dia hoy, int dias_por_vencer);

// The most a payment dated `fecha` can carry: what the credit owes on
// `hoy`, every movement recorded counted whatever its date, less the late
// fees that its earlier date avoids. Paying it leaves nothing over and
// takes no discount's place; 0 when nothing is owed.
Dinero maximo_de_pago(const Credito& c, Dia fecha, Dia hoy);

// ---- Settlement ----

struct Liquidacion {
  Dinero saldo = 0;
  Dinero cargo_no_devengado = 0;  // charge of instalments due after the day, still owed
  Dinero monto_para_liquidar = 0;
};
// Quote on `hoy` for a credit whose state on that day is `e`: an
// instalment's charge is the last part of it to be paid, so what is waived
// is, per instalment due after `hoy`, the smaller of its charge and what it
// still owes.
Liquidacion cotizar_liquidacion(const Situacion& e, Dia hoy);

// ---- The credit's phones ----

struct EquipoDelCredito {
  std::string id;
  bool liberado = false;
  bool liberacion_en_camino = false;
  bool restringido = false;         // locked, or a lock on its way
  bool bloqueado_por_mora = false;  // locked by the credit for arrears
};

struct Decision {
  std::vector<std::string> desbloquear;  // unlock now (and give offline codes)
  std::vector<std::string> bloquear;     // lock again
  bool sugerir_desbloquear = false, sugerir_bloquear = false, sugerir_liberar = false;
};

bool en_atraso(Cobro c);  // atrasado or en_mora

// After a payment, an adjustment or a settlement took the credit from
// `antes` to `despues`: the phones locked for arrears are unlocked when the
// policy says so and the movement lifted the arrears (out of mora for a
// credit in mora; up to date for one that was late within its grace).
Decision tras_movimiento(Cobro antes, Cobro despues, const std::vector<EquipoDelCredito>& equipos,
                         bool desbloquear_al_pagar);

// After a payment was annulled: the phones that payment unlocked are
// locked again when the credit is back in mora.
Decision tras_anular_pago(Cobro despues, const std::vector<EquipoDelCredito>& equipos,
                          const std::vector<std::string>& desbloqueados_por_el_pago);

// The daily review's rule for one credit.
struct ReglaDeBloqueo {
  bool politica_activa = false;
  int dias_de_atraso = 1;          // the policy's threshold
  bool credito_activo = false;     // the credit's own switch
  std::optional<Dia> pausa_hasta;  // an unlock's pause or a promise, inclusive
  std::optional<Dia> no_antes_de;  // a credit entered with its past: not before this day
};
// The phones the review locks: those not released, not already locked,
// when the credit is in mora for at least the larger of the threshold and
// grace + 1 days and nothing pauses it.
std::vector<std::string> bloqueo_automatico(const Situacion& e, int dias_gracia, const ReglaDeBloqueo& r,
                                            const std::vector<EquipoDelCredito>& equipos, Dia hoy);

}  // namespace credito
