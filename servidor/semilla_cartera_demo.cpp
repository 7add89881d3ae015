// The demo portfolio: a business's clients and about 60 credits over the
// last 14 months, in every state, built through the same store and
// movement code as the routes, in the order things would have happened
// (so receipt numbers follow the calendar). Deterministic for a business
// and a day: the same day gives the same portfolio.
#include <functional>
#include <map>
#include <random>

#include "areas/movimientos.hpp"
#include "cartera.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "semilla_cartera.hpp"

using namespace credito;

namespace {
// Used by instante to move from noon UTC to the requested hour.
constexpr std::int64_t HORA_MS = 3'600'000;

// Every zone of the businesses is six hours behind UTC all year.
std::int64_t instante(Dia d, int hora) { return *mediodia_utc(texto_de_dia(d)) + (hora - 6) * HORA_MS; }

// One engine serves every draw. The sequence of calls therefore fixes the results, and adding,
// removing or reordering a draw changes the whole portfolio.
class Dado {
 public:
  explicit Dado(std::uint32_t semilla) : motor_(semilla) {}
  // Inclusive at both ends: entre(1, 3) yields 1, 2 or 3.
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(motor_); }
  // True with probability 1/n, so uno_en(5) is true about once in five calls.
  bool uno_en(int n) { return entre(1, n) == 1; }
  template <class T, std::size_t N>
  const T& de(const T (&lista)[N]) {
    return lista[entre(0, static_cast<int>(N) - 1)];
  }

 private:
  std::mt19937 motor_;
};

const char* const NOMBRES[] = {"María José", "José Luis", "Ana Lucía", "Carlos", "Karla", "Wilmer", "Daysi",
                               "Héctor", "Yesenia", "Óscar", "Marlen", "Edwin", "Sonia", "Fredy", "Lesly",
                               "Nelson", "Iris", "Marvin", "Glenda", "Josué", "Rosa Elena", "Kevin", "Dunia",
                               "Ángel", "Brenda", "Elmer", "Xiomara", "Denis", "Gabriela", "Ramón"};
const char* const APELLIDOS[] = {"Hernández", "López", "Martínez", "Rodríguez", "Flores", "Mejía", "Castillo",
                                 "Reyes", "Zelaya", "Cruz", "Ramírez", "Peña", "Núñez", "Aguilar", "Funes",
                                 "Portillo", "Cárcamo", "Ordóñez", "Sorto", "Velásquez"};
const char* const LUGARES[] = {"Col. Kennedy, frente a la pulpería Los Pinos", "Barrio La Granja, casa verde de dos pisos",
                               "Col. Villa Olímpica, bloque C", "Barrio El Centro, detrás del mercado",
                               "Col. San Miguel, a la par de la iglesia", "Res. Las Uvas, pasaje 4",
                               "Aldea El Chimbo, entrada principal", "Col. 21 de Octubre, calle de la escuela"};
const char* const ARTICULOS[] = {"Samsung Galaxy A15 128 GB", "Samsung Galaxy A25 5G", "Xiaomi Redmi 13C",
                                 "Xiaomi Redmi Note 13", "Motorola Moto G24", "Motorola Moto E14",
                                 "Tecno Spark 20", "Infinix Hot 40i", "Honor X6b", "ZTE Blade A54",
                                 "Cámara digital Canon", "Tablet Lenovo Tab M8"};
const char* const RELACIONES[] = {"Hermana", "Mamá", "Jefe", "Vecino", "Esposo", "Primo"};
// Base prices. plan_al_azar multiplies them by the currency factor and rounds to 500.
const int PRECIOS_USD[] = {12900, 14900, 17900, 19900, 22900, 24900, 27900, 29900, 34900, 39900, 44900};
// Repeated entries weight the draw: cash is 6 of 11.
const char* const METODOS[] = {"EFECTIVO", "EFECTIVO", "EFECTIVO", "EFECTIVO", "EFECTIVO", "EFECTIVO",
                               "TRANSFERENCIA", "TRANSFERENCIA", "BILLETERA", "DEPOSITO", "TARJETA"};

// The state each demo credit is built to reach. vender picks its dates from it, and
// programar_lo_demas adds the events after entry.
enum class Perfil {
  al_dia, por_vencer, vence_hoy, atrasado, en_mora, pagado, liquidado, migrado, migrado_moroso, anulado,
  reestructurado, condonado, descontado, pago_anulado, adelantado
};
// How many credits of each profile are built, 58 in all, each starting with its own client index.
const std::pair<Perfil, int> RECETA[] = {
    {Perfil::al_dia, 11},      {Perfil::por_vencer, 6},     {Perfil::vence_hoy, 4},   {Perfil::atrasado, 5},
    {Perfil::en_mora, 12},     {Perfil::pagado, 10},        {Perfil::liquidado, 1},   {Perfil::migrado, 1},
    {Perfil::migrado_moroso, 1}, {Perfil::anulado, 1},      {Perfil::reestructurado, 1}, {Perfil::condonado, 1},
    {Perfil::descontado, 1},   {Perfil::pago_anulado, 1},   {Perfil::adelantado, 2}};

// Multiplier for base prices and fixed surcharges by the business's currency. Any other code gets
// 1.
std::int64_t factor_de(const std::string& moneda) {
  if (moneda == "HNL") return 25;
  if (moneda == "GTQ") return 8;
  if (moneda == "NIO") return 37;
  if (moneda == "CRC") return 520;
  return 1;
}

// Rounds to the nearest multiple of paso, never below paso: redondo(1249, 500) = 1000,
// redondo(1250, 500) = 1500, redondo(100, 500) = 500.
Dinero redondo(Dinero monto, Dinero paso) { return std::max(paso, (monto + paso / 2) / paso * paso); }

struct Miembro {
  std::string id, rol;
};

struct Cartera;
using Accion = std::function<void(Cartera&, const Contexto&)>;

// State shared by every scheduled action: store, business, today, random source, active members
// and the event queue.
struct Cartera {
  Base& base;
  std::string negocio;
  Dia hoy;
  Dado dado;
  std::int64_t factor = 1;
  std::vector<Miembro> equipo_humano;
  // Events are keyed by (instant, insertion number). begin() is always the earliest, and events at
  // one instant run in the order they were queued.
  std::multimap<std::pair<std::int64_t, int>, Accion> cola;
  int secuencia = 0;

  // hora is local time. instante turns it into the UTC key.
  void en(Dia d, int hora, Accion a) { cola.emplace(std::pair{instante(d, hora), secuencia++}, std::move(a)); }
  // With cobra true any active member may be picked; with false, collectors are left out. The id
  // is empty when no one qualifies.
  std::string quien(bool cobra) {
    std::vector<std::string> ids;
    for (const auto& m : equipo_humano)
      if (!cobra ? m.rol != "COBRADOR" : true) ids.push_back(m.id);
    return ids.empty() ? std::string() : ids[dado.entre(0, static_cast<int>(ids.size()) - 1)];
  }
};
}  // namespace

namespace {

struct Venta {
  Perfil perfil;
  int cliente = 0;
  std::string articulo;
  Plan plan;
  PlanArmado armado;
  Dia venta{}, creada{};        // sold, and entered into the system (later for a credit entered with its past)
  Dia paga_hasta{};             // no payment after this day
  int gracia = 2;
  Mora mora;
  bool bloqueo = true;
  std::optional<Dia> corte;
  Dinero pagado_antes = 0;
  int pagadas = 0;              // instalments paid in full, oldest first
  // Bounds on how many days after each due date a payment lands. The default pays between two days
  // early and the due date.
  int atraso_min = -2, atraso_max = 0;
  std::string id;
};

// Moves d back m periods: calendar months for monthly, 7 or 15 days each for the others.
Dia atras(Dia d, Frecuencia f, int m) {
  if (f == Frecuencia::mensual) return sumar_meses(d, -m);
  return sumar_dias(d, -(f == Frecuencia::semanal ? 7 : 15) * m);
}

int dias_del_periodo(Frecuencia f) { return f == Frecuencia::semanal ? 7 : f == Frecuencia::quincenal ? 15 : 30; }

// A day at most the 28th, so that counting months back and forth lands on it.
Dia sin_fin_de_mes(Dia d) {
  // Day 29, 30 or 31 moves back to the 28th of the same month.
  auto dia = static_cast<unsigned>(std::chrono::year_month_day{d}.day());
  return dia > 28 ? sumar_dias(d, -static_cast<int>(dia - 28)) : d;
}

Plan plan_al_azar(Cartera& k, Frecuencia f) {
  Plan p{.frecuencia = f};
  // Instalment counts: 8–26 weekly, 4–12 biweekly, 3–12 monthly.
  p.numero_cuotas = f == Frecuencia::semanal ? k.dado.entre(8, 26) : f == Frecuencia::quincenal ? k.dado.entre(4, 12)
                                                                                                 : k.dado.entre(3, 12);
  p.precio = redondo(k.dado.de(PRECIOS_USD) * k.factor, 500);
  // One sale in five has no down payment. The rest pay 10–25 % of the price, rounded to 500.
  p.prima = k.dado.uno_en(5) ? 0 : redondo(p.precio * k.dado.entre(10, 25) / 100, 500);
  Dinero financiado = p.precio - p.prima;
  // Finance charge: case 0 keeps the Plan default, 1 a fixed tenth of the financed sum, 2 an
  // instalment amount, and 3 or 4 a rate of 500 × 2..6.
  switch (k.dado.entre(0, 4)) {
    case 0:
      break;
    case 1:
      p.forma = FormaCargo::monto;
      p.valor = redondo(financiado / 10, 100);
      break;
    case 2:
      p.forma = FormaCargo::cuota;
      // vender recomputes this value once the instalment count is final.
      p.valor = redondo((financiado * 6 / 5 + p.numero_cuotas - 1) / p.numero_cuotas + 50, 100);
      break;
    default:
      p.forma = FormaCargo::tasa;
      p.valor = 500 * k.dado.entre(2, 6);
  }
  return p;
}

Frecuencia frecuencia_al_azar(Cartera& k, bool exacta) {
  // exacta limits the choice to weekly or biweekly.
  int f = k.dado.entre(0, exacta ? 1 : 2);
  return f == 0 ? Frecuencia::semanal : f == 1 ? Frecuencia::quincenal : Frecuencia::mensual;
}

// Puts instalment `m` (counted from 0) on `ancla`; the sale comes one period
// before the first instalment, never more than 14 months ago.
void anclar(Venta& v, Dia ancla, int m, const Dia& hoy) {
  Frecuencia f = v.plan.frecuencia;
  if (f == Frecuencia::mensual) ancla = sin_fin_de_mes(ancla);
  m = std::min(m, v.plan.numero_cuotas - 1);
  // Lowers m until the sale is within 420 days of today or m is 0, then counts the m instalments
  // before the anchor as paid. Example: monthly, anchor 150 days ago, m = 11 puts the sale about
  // 515 days back. m = 8 is still about 424 days, so m stops at 7, about 395 days.
  for (;; --m) {
    v.plan.primer_vencimiento = atras(ancla, f, m);
    v.venta = atras(v.plan.primer_vencimiento, f, 1);
    if (m == 0 || dias_entre(v.venta, hoy) <= 420) break;
  }
  v.pagadas = m;
}

// The plan of a credit sold long enough ago to be paid off.
void en_el_pasado(Cartera& k, Venta& v) {
  Frecuencia f = v.plan.frecuencia;
  // The sale is 100–420 days ago, kept at most on the 28th so that monthly due dates keep their
  // day.
  v.venta = sin_fin_de_mes(sumar_dias(k.hoy, -k.dado.entre(100, 420)));
  v.plan.primer_vencimiento = f == Frecuencia::mensual ? sumar_meses(v.venta, 1) : sumar_dias(v.venta, dias_del_periodo(f));
  // Drops instalments from the end until the last is due at least three days before today, keeping
  // at least two. All of them are then paid.
  while (v.plan.numero_cuotas > 2 &&
         vencimiento(v.plan.primer_vencimiento, f, v.plan.numero_cuotas - 1) > sumar_dias(k.hoy, -3))
    --v.plan.numero_cuotas;
  v.pagadas = v.plan.numero_cuotas;
}

Venta vender(Cartera& k, Perfil p, int cliente) {
  // Profiles that must land on days close to today use only weekly or biweekly plans.
  bool exacta = p == Perfil::por_vencer || p == Perfil::vence_hoy || p == Perfil::atrasado;
  Venta v{.perfil = p, .cliente = cliente, .articulo = k.dado.de(ARTICULOS)};
  v.plan = plan_al_azar(k, p == Perfil::reestructurado || p == Perfil::liquidado ? Frecuencia::mensual
                                                                                  : frecuencia_al_azar(k, exacta));
  if (p == Perfil::liquidado) v.plan.forma = FormaCargo::tasa, v.plan.valor = 2500;
  // Grace is 3 days for one credit in five, else 2.
  v.gracia = k.dado.uno_en(5) ? 3 : 2;
  // The instalment placed on the anchor day, drawn from 1 to n − 1 (just 1 when there is only one
  // instalment).
  int m = k.dado.entre(1, std::max(1, v.plan.numero_cuotas - 1));
  int periodo = dias_del_periodo(v.plan.frecuencia);
  const Dia& hoy = k.hoy;
  switch (p) {
    case Perfil::al_dia:
    case Perfil::descontado:
    case Perfil::pago_anulado:
    case Perfil::adelantado:
      // The next instalment falls 4 days to a period ahead (7 for monthly), so the credit is
      // current. adelantado also counts that instalment as paid.
      anclar(v, sumar_dias(hoy, k.dado.entre(v.plan.frecuencia == Frecuencia::mensual ? 7 : 4, std::max(4, periodo - 1))),
             m, hoy);
      if (p == Perfil::adelantado) ++v.pagadas;
      break;
    case Perfil::por_vencer:
      anclar(v, sumar_dias(hoy, k.dado.entre(1, 3)), m, hoy);
      break;
    case Perfil::vence_hoy:
      anclar(v, hoy, m, hoy);
      break;
    case Perfil::atrasado:
      // Due between 1 day and the grace days ago.
      anclar(v, sumar_dias(hoy, -k.dado.entre(1, v.gracia)), m, hoy);
      break;
    case Perfil::en_mora:
      // Due from grace + 1 to 150 days ago, with payments up to 6 days late.
      anclar(v, sumar_dias(hoy, -k.dado.entre(v.gracia + 1, 150)), m, hoy);
      v.atraso_max = 6;
      break;
    case Perfil::condonado:
      anclar(v, sumar_dias(hoy, -12), m, hoy);
      break;
    case Perfil::pagado:
      en_el_pasado(k, v);
      // Half of the paid-off credits paid up to 5 days late.
      v.atraso_max = k.dado.uno_en(2) ? 5 : 0;
      break;
    case Perfil::liquidado:
      v.plan.numero_cuotas = 10;
      // Ten monthly instalments, the fifth due in 15 days. paga_hasta stops regular payments 11
      // days ago, before the liquidation scheduled 10 days ago.
      anclar(v, sumar_dias(hoy, 15), 4, hoy);
      break;
    case Perfil::reestructurado:
      v.plan.numero_cuotas = 10;
      // The fifth of ten monthly instalments fell 160 days ago, but only three are paid before the
      // restructuring 75 days ago.
      anclar(v, sumar_dias(hoy, -160), 4, hoy);
      v.pagadas = 3;
      break;
    case Perfil::migrado:
    case Perfil::migrado_moroso:
      v.plan.frecuencia = Frecuencia::mensual;
      v.plan.numero_cuotas = 12;
      // Twelve monthly instalments, the eighth due in 20 days, entered at a cut 25 days ago.
      // migrado schedules payments for all twelve, each clamped between the cut and today;
      // migrado_moroso schedules none.
      anclar(v, sumar_dias(hoy, 20), 7, hoy);
      v.corte = sumar_dias(hoy, -25);
      v.pagadas = p == Perfil::migrado ? 12 : 0;
      break;
    case Perfil::anulado:
      // Second instalment due 12 days ago and nothing paid. programar_lo_demas cancels it the day
      // after the sale.
      anclar(v, sumar_dias(hoy, -12), 1, hoy);
      v.pagadas = 0;
      break;
  }
  if (v.plan.forma == FormaCargo::cuota)  // the agreed instalment covers the financed amount and a fifth more
    v.plan.valor = redondo((v.plan.precio - v.plan.prima) * 6 / 5 / v.plan.numero_cuotas + 50, 100);
  // If the plan cannot be built with its charge, it is built again with FormaCargo::ninguno.
  auto armado = armar_plan(v.plan, v.venta);
  if (!armado) {
    v.plan.forma = FormaCargo::ninguno;
    armado = armar_plan(v.plan, v.venta);
  }
  v.armado = *armado;
  // A migrated credit enters the system on its cut date, others on the sale date.
  v.creada = v.corte.value_or(v.venta);
  v.paga_hasta = p == Perfil::liquidado ? sumar_dias(hoy, -11) : hoy;
  // pagado_antes is the sum of the instalments due by the cut. migrado_moroso leaves the first one
  // unpaid.
  if (v.corte) {
    for (const auto& q : v.armado.cuotas)
      if (q.vence <= *v.corte) v.pagado_antes += q.monto;
    if (p == Perfil::migrado_moroso) v.pagado_antes -= v.armado.cuotas.front().monto;
  }
  // Late fee: 1 in 10 keeps the Mora default, 3 in 10 a fixed 300 × factor rounded to 100, and the
  // rest a percentage of 500.
  switch (k.dado.entre(0, 9)) {
    case 0:
      break;
    case 1:
    case 2:
    case 3:
      v.mora = {TipoMora::fijo, redondo(300 * k.factor, 100)};
      break;
    default:
      v.mora = {TipoMora::porcentaje, 500};
  }
  // Automatic locking is on for three credits in four.
  v.bloqueo = !k.dado.uno_en(4);
  return v;
}

}  // namespace

namespace {

ClienteNuevo cliente_al_azar(Cartera& k, int i, const std::string& pais) {
  ClienteNuevo c;
  // First names cycle with the client index; the two surnames are random.
  c.nombre = std::string(NOMBRES[i % std::size(NOMBRES)]) + " " + k.dado.de(APELLIDOS) + " " + k.dado.de(APELLIDOS);
  auto digitos = [&](int n) {
    std::string t;
    for (int j = 0; j < n; ++j) t += static_cast<char>('0' + k.dado.entre(0, 9));
    return t;
  };
  bool hn = pais == "HN";
  // First phone for seven clients in eight, second for one in five. The prefixes depend on whether
  // the country is HN.
  if (!k.dado.uno_en(8)) c.telefono = (hn ? "9" : "7") + digitos(3) + "-" + digitos(4);
  if (k.dado.uno_en(5)) c.telefono2 = (hn ? "3" : "6") + digitos(3) + "-" + digitos(4);
  // A document for five clients in six, references for one in three.
  if (!k.dado.uno_en(6))
    c.documento = hn ? "0801-19" + std::to_string(k.dado.entre(60, 99)) + "-" + digitos(5) : "0" + digitos(7) + "-" + digitos(1);
  c.direccion = k.dado.de(LUGARES);
  if (k.dado.uno_en(3))
    c.referencias = json::array({{{"nombre", std::string(k.dado.de(NOMBRES)) + " " + k.dado.de(APELLIDOS)},
                                  {"telefono", (hn ? "9" : "7") + digitos(3) + "-" + digitos(4)},
                                  {"relacion", k.dado.de(RELACIONES)}}});
  return c;
}

}  // namespace

namespace {

NuevoPago pago_de(Cartera& k, const Contexto& ctx, Dinero monto) {
  NuevoPago n{.fecha = ctx.hoy, .monto = monto, .metodo = k.dado.de(METODOS), .usuario = k.quien(true)};
  // Non-cash payments get a REF- reference with six random digits.
  if (n.metodo != "EFECTIVO") n.referencia = "REF-" + std::to_string(k.dado.entre(100000, 999999));
  return n;
}

// Pays instalment `cuota` (counted from 1) and whatever is still owed before it.
void pagar_hasta(Cartera& k, const Contexto& ctx, const std::string& id, int cuota) {
  auto c = cargar_credito(k.base, k.negocio, id);
  // Nothing happens when the credit is missing or cannot take payments.
  if (!c || !c->cobrable()) return;
  Dinero monto = 0;
  // Adds the balance of every instalment numbered up to cuota, then caps it at the most the credit
  // accepts today. A total of zero records nothing.
  for (const auto& q : situacion_de(*c, ctx).cuotas)
    if (q.plan.numero <= cuota) monto += q.saldo();
  monto = std::min(monto, maximo_de_pago(c->motor, ctx.hoy, ctx.hoy));
  if (monto > 0) registrar_movimiento(k.base, ctx, *c, pago_de(k, ctx, monto), std::nullopt);
}

void ajustar(Cartera& k, const Contexto& ctx, const std::string& id, const char* tipo, Dinero monto,
             const char* motivo) {
  auto c = cargar_credito(k.base, k.negocio, id);
  if (c && monto > 0)
    registrar_movimiento(k.base, ctx, *c, std::nullopt,
                         NuevoAjuste{.tipo = tipo, .monto = monto, .motivo = motivo, .usuario = k.quien(false)});
}

void gestionar(Cartera& k, const Contexto& ctx, const std::string& id, const char* tipo, const char* resultado,
               std::optional<Dia> promesa, const char* nota) {
  auto c = cargar_credito(k.base, k.negocio, id);
  if (!c) return;
  GestionNueva g{.tipo = tipo, .resultado = resultado, .usuario = k.quien(true)};
  if (nota) g.nota = nota;
  // The promise is for the overdue amount, at least 100.
  if (promesa) g.promesa = std::pair{*promesa, std::max<Dinero>(situacion_de(*c, ctx).vencido, 100)};
  anotar_gestion(k.base, ctx, *c, g);
}

// Payments of each instalment up to `v.pagadas`, from their due dates with
// the sale's habits, never before the credit was entered nor after `paga_hasta`.
void programar_pagos(Cartera& k, const Venta& v, const std::string& id, const std::vector<CuotaPlan>& cuotas,
                     int pagadas, int hora_creacion) {
  for (int i = 0; i < pagadas && i < static_cast<int>(cuotas.size()); ++i) {
    // The due date is shifted by atraso_min..atraso_max days, then clamped into [creada,
    // paga_hasta]. A payment on the entry day comes 1–3 hours after the creation hour, at most
    // 19:00, so it runs after the credit exists.
    Dia dia = sumar_dias(cuotas[i].vence, k.dado.entre(v.atraso_min, v.atraso_max));
    dia = std::clamp(dia, v.creada, v.paga_hasta);
    int hora = dia == v.creada ? std::min(19, hora_creacion + 1 + k.dado.entre(0, 2)) : k.dado.entre(8, 18);
    int numero = cuotas[i].numero;
    // Captures id and instalment number by value, since the lambda runs later from the queue.
    k.en(dia, hora, [id, numero](Cartera& k, const Contexto& ctx) { pagar_hasta(k, ctx, id, numero); });
  }
}

// What happens to each kind of credit after it is entered.
void programar_lo_demas(Cartera& k, Venta& v, int indice_en_mora) {
  const std::string id = v.id;
  const Dia& hoy = k.hoy;
  switch (v.perfil) {
    case Perfil::anulado:
      // Cancelled at 10:00 the day after the sale.
      k.en(sumar_dias(v.venta, 1), 10, [id](Cartera& k, const Contexto& ctx) {
        cerrar_credito(k.base, ctx, id, "ANULADO", "El cliente devolvió el equipo al día siguiente", k.quien(false),
                       std::nullopt);
      });
      break;
    case Perfil::liquidado:
      // Ten days ago, pays the liquidation amount and, in the same movement, discounts the
      // unearned charge of instalments not yet due.
      k.en(sumar_dias(hoy, -10), 11, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        auto l = cotizar_liquidacion(situacion_de(*c, ctx), ctx.hoy);
        std::optional<NuevoPago> pago;
        if (l.monto_para_liquidar > 0) pago = pago_de(k, ctx, l.monto_para_liquidar);
        std::optional<NuevoAjuste> descuento;
        if (l.cargo_no_devengado > 0)
          descuento = NuevoAjuste{.tipo = "DESCUENTO", .monto = l.cargo_no_devengado,
                                  .motivo = "Cargo por financiamiento de cuotas no vencidas, descontado al liquidar",
                                  .usuario = k.quien(false)};
        registrar_movimiento(k.base, ctx, *c, pago, descuento);
      });
      break;
    case Perfil::reestructurado:
      // 75 days ago, the balance becomes a new credit of 8 monthly instalments from next month.
      // Its instalments due before today are then paid, at most a day late, with 15 as the
      // creation hour.
      k.en(sumar_dias(hoy, -75), 15, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        Plan plan{.precio = situacion_de(*c, ctx).saldo, .numero_cuotas = 8, .frecuencia = Frecuencia::mensual,
                  .primer_vencimiento = sumar_meses(sin_fin_de_mes(ctx.hoy), 1)};
        auto armado = *armar_plan(plan, ctx.hoy);
        std::string nuevo = reestructurar_credito(k.base, ctx, *c, plan, armado,
                                                  "Perdió el trabajo; acordamos cuotas mensuales más chicas",
                                                  k.quien(false));
        // A Venta that carries only what programar_pagos reads: entry day, payment cut-off and
        // lateness.
        Venta v{.creada = ctx.hoy, .paga_hasta = k.hoy};
        v.atraso_max = 1;
        int vencidas = 0;
        for (const auto& q : armado.cuotas) vencidas += q.vence < k.hoy;
        programar_pagos(k, v, nuevo, armado.cuotas, vencidas, 15);
      });
      break;
    case Perfil::condonado:
      // Two days ago, pending surcharges are waived at 10:00 and every instalment already due is
      // paid at 11:00, so the payment is computed after the waiver.
      k.en(sumar_dias(hoy, -2), 10, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        ajustar(k, ctx, id, "CONDONACION", situacion_de(*c, ctx).totales.recargos_pendientes,
                "Pagó tarde por una enfermedad; se le perdonan los recargos");
      });
      k.en(sumar_dias(hoy, -2), 11, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        int ultima = 0;
        for (const auto& q : situacion_de(*c, ctx).cuotas)
          if (q.plan.vence < ctx.hoy) ultima = q.plan.numero;
        pagar_hasta(k, ctx, id, ultima);
      });
      break;
    case Perfil::descontado:
      k.en(sumar_dias(hoy, -20), 16, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        auto s = situacion_de(*c, ctx);
        // Twenty days ago, a tenth of the balance without pending surcharges, rounded to 100, is
        // discounted.
        ajustar(k, ctx, id, "DESCUENTO", redondo((s.saldo - s.totales.recargos_pendientes) / 10, 100) ,
                "Descuento por pronto pago acordado");
      });
      break;
    case Perfil::pago_anulado:
      k.en(sumar_dias(hoy, -6), 15, [id](Cartera& k, const Contexto& ctx) {
        auto c = cargar_credito(k.base, k.negocio, id);
        // Six days ago, records a payment of the first instalment's amount (capped at the allowed
        // maximum). It is then marked annulled ten minutes (600 000 ms) later, and the credit is
        // refreshed so its state reflects the annulment.
        Dinero monto = std::min(c->motor.cuotas.front().monto, maximo_de_pago(c->motor, ctx.hoy, ctx.hoy));
        if (monto <= 0) return;
        auto hecho = registrar_movimiento(k.base, ctx, *c, pago_de(k, ctx, monto), std::nullopt);
        k.base.cambiar("UPDATE pagos SET anulado_ms = ?2, anulado_motivo = ?3, anulado_por = ?4 WHERE id = ?1",
                       *hecho.pago_id, ctx.ahora_ms + 600'000, std::string("Se registró dos veces"), k.quien(false));
        refrescar(k.base, id, ctx);
      });
      break;
    case Perfil::en_mora:
      // Promises: one for today, one ahead, two broken; calls and visits for the rest.
      if (indice_en_mora == 0)
        k.en(sumar_dias(hoy, -1), 17, [id, hoy](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "LLAMADA", "PROMESA", hoy, "Dice que cobra mañana y pasa por la tienda");
        });
      else if (indice_en_mora == 1)
        k.en(hoy, 9, [id, hoy](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "WHATSAPP", "PROMESA", sumar_dias(hoy, 3), nullptr);
        });
      else if (indice_en_mora < 4)
        k.en(sumar_dias(hoy, -8), 10, [id, hoy](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "VISITA", "PROMESA", sumar_dias(hoy, -5), "Prometió en la visita");
        });
      else {
        // The call comes three days after the first unpaid instalment's due date (the last
        // instalment when all count as paid), never after today. Even positions also get a visit
        // four days later, likewise capped at today.
        Dia llamada = std::min(hoy, sumar_dias(v.armado.cuotas[std::min<std::size_t>(v.pagadas, v.armado.cuotas.size() - 1)].vence, 3));
        k.en(llamada, 11, [id](Cartera& k, const Contexto& ctx) {
          gestionar(k, ctx, id, "LLAMADA", "NO_CONTESTA", std::nullopt, nullptr);
        });
        if (indice_en_mora % 2 == 0)
          k.en(std::min(hoy, sumar_dias(llamada, 4)), 14, [id](Cartera& k, const Contexto& ctx) {
            gestionar(k, ctx, id, "VISITA", "SIN_INTENCION", std::nullopt, "No estaba; la mamá dice que ya no vive ahí");
          });
      }
      break;
    case Perfil::atrasado:
      // Late credits get a WhatsApp reminder today at 8:00.
      k.en(hoy, 8, [id](Cartera& k, const Contexto& ctx) {
        gestionar(k, ctx, id, "WHATSAPP", "OTRO", std::nullopt, "Se le mandó el recordatorio del pago");
      });
      break;
    default:
      break;
  }
}

}  // namespace

namespace {

// Active members by user id. This order fixes which member each random pick selects.
std::vector<Miembro> miembros(Base& base, const std::string& negocio) {
  std::vector<Miembro> lista;
  auto s = base.consulta("SELECT usuario_id, rol FROM membresias WHERE negocio_id = ?1 AND activo = 1 ORDER BY usuario_id",
                         negocio);
  while (s.paso()) lista.push_back({s.texto(0), s.texto(1)});
  return lista;
}

// Ties the business's seeded phones to credits that fit their state: a
// released phone to a paid credit, a locked one to a credit in mora (as
// locked for arrears), the others to open credits; every fifth active phone
// stays without a credit, ready to be tied from the enrolment.
void atar_equipos(Cartera& k) {
  auto creditos = [&](const char* estados) {
    std::vector<std::string> ids;
    // instr finds estado_cobro inside the space-separated list, so one query serves several
    // states. Credits come in numero order.
    auto s = k.base.consulta(
        "SELECT id FROM creditos WHERE negocio_id = ?1 AND estado = 'ACTIVO' AND instr(?2, estado_cobro) > 0 "
        "ORDER BY numero",
        k.negocio, std::string(estados));
    while (s.paso()) ids.push_back(s.texto(0));
    return ids;
  };
  auto pagados = creditos("PAGADO"), en_mora = creditos("EN_MORA"),
       abiertos = creditos("AL_DIA POR_VENCER ATRASADO");
  std::size_t p = 0, m = 0, a = 0;
  int activos = 0;
  // Phones are loaded first in insertion order and tied afterwards. Data that is not valid JSON
  // counts as an empty object.
  auto s = k.base.consulta("SELECT id, datos FROM equipos WHERE negocio_id = ?1 ORDER BY rowid", k.negocio);
  std::vector<std::pair<std::string, json>> equipos;
  while (s.paso()) equipos.emplace_back(s.texto(0), leer_json(s.texto(1)).value_or(json::object()));
  for (const auto& [id, datos] : equipos) {
    std::string credito;
    bool por_mora = false;
    // Each list is consumed in order, and once it runs out its phones stay untied. Among phones
    // neither released nor restricted, the 5th, 10th and so on are skipped.
    if (datos.value("releasedAt", json()).is_string()) {
      if (p < pagados.size()) credito = pagados[p++];
    } else if (datos.value("desiredState", "") == "RESTRICTED") {
      if (m < en_mora.size()) credito = en_mora[m++], por_mora = true;
    } else if (++activos % 5 != 0 && a < abiertos.size()) {
      credito = abiertos[a++];
    }
    if (credito.empty()) continue;
    k.base.cambiar("INSERT INTO equipos_de_credito(device_id, credito_id, bloqueado_por_mora) VALUES (?1, ?2, ?3)",
                   id, credito, por_mora);
  }
}

std::uint32_t semilla_de(const std::string& negocio, Dia hoy) {
  // Hash of the business id followed by the day's text. The same pair gives the same seed, and a
  // new day gives a new portfolio.
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : negocio + texto_de_dia(hoy)) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

void sembrar_cartera_demo(Base& base, const std::string& negocio_id, std::int64_t ahora_ms) {
  auto ahora = contexto_de(base, negocio_id, ahora_ms);
  // Without a context for the business, nothing is seeded.
  if (!ahora) return;
  auto datos = negocio_json(base, negocio_id, ahora_ms);
  Cartera k{.base = base, .negocio = negocio_id, .hoy = ahora->hoy, .dado = Dado(semilla_de(negocio_id, ahora->hoy))};
  k.factor = factor_de((*datos)["moneda"]);
  k.equipo_humano = miembros(base, negocio_id);
  const std::string pais = (*datos)["pais"];

  std::vector<Venta> ventas;
  int clientes = 0;
  // One sale per recipe slot, each with a new client index, so clientes ends at 58.
  for (auto [perfil, cuantos] : RECETA)
    for (int i = 0; i < cuantos; ++i) ventas.push_back(vender(k, perfil, clientes++));
  // Some who paid off an earlier credit came back for another.
  std::vector<Venta*> pagadas, nuevas;
  for (auto& v : ventas) {
    if (v.perfil == Perfil::pagado) pagadas.push_back(&v);
    if (v.perfil == Perfil::al_dia || v.perfil == Perfil::en_mora) nuevas.push_back(&v);
  }
  // The first five al_dia credits, which come first in ventas, take the clients of the first five
  // paid-off credits. The clients they replace are never created, because clients are created on
  // first use below.
  for (std::size_t i = 0; i < 5 && i < pagadas.size() && i < nuevas.size(); ++i)
    nuevas[i]->cliente = pagadas[i]->cliente;

  std::vector<std::string> ids_de_clientes(clientes);
  std::vector<ClienteNuevo> fichas;
  // Every client's data is drawn here, in index order, before any action runs.
  for (int i = 0; i < clientes; ++i) fichas.push_back(cliente_al_azar(k, i, pais));
  int indice_en_mora = 0;
  for (auto& v : ventas) {
    // The creation hour (9–16) is drawn now and captured, so that payments on the entry day can be
    // scheduled after it.
    int hora = k.dado.entre(9, 16);
    // Position among in-arrears credits, which picks the contact history in programar_lo_demas; -1
    // for all others.
    int en_mora = v.perfil == Perfil::en_mora ? indice_en_mora++ : -1;
    // Captures the sale by reference so that its id, set inside, is seen by later actions. ventas
    // is not resized after this point.
    k.en(v.creada, hora, [&v, hora, en_mora, &ids_de_clientes, &fichas](Cartera& k, const Contexto& ctx) {
      std::string& cliente = ids_de_clientes[v.cliente];
      // A client is created the first time one of their credits is entered, so a returning client
      // has one record.
      if (cliente.empty()) cliente = crear_cliente(k.base, k.negocio, fichas[v.cliente], ctx.ahora_ms);
      CreditoNuevo n{.cliente_id = cliente, .articulo = v.articulo,
                     .prima_metodo = v.plan.prima > 0 ? k.dado.de(METODOS) : "EFECTIVO",
                     .creado_por = k.quien(false), .fecha_venta = v.venta, .plan = v.plan, .armado = v.armado,
                     .dias_gracia = v.gracia, .mora = v.mora, .bloqueo_automatico = v.bloqueo,
                     .fecha_corte = v.corte, .pagado_antes = v.pagado_antes};
      v.id = insertar_credito(k.base, ctx, n);
      programar_pagos(k, v, v.id, v.armado.cuotas, v.pagadas, hora);
      programar_lo_demas(k, v, en_mora);
    });
  }
  // Runs events in time order. Actions may queue more, which join this same loop. Each one gets
  // the context of its own instant, so "today" in the stores is that moment's.
  while (!k.cola.empty()) {
    auto it = k.cola.begin();
    auto cuando = it->first.first;
    Accion accion = std::move(it->second);
    k.cola.erase(it);
    accion(k, *contexto_de(base, negocio_id, cuando));
  }
  // After the history is replayed, states are recomputed as of the real now, and phones are then
  // tied according to those states.
  recalcular_cartera(base, *ahora);
  atar_equipos(k);
}
