/*
 * Builds the demo portfolio's sales before they are stored: clients, articles, plans and, for each
 * kind of credit (Perfil), dates chosen so that on the Tienda's `hoy` the credit is in that kind's
 * state. Every random value comes from the Tienda's Dado, so one seed gives one portfolio, and the
 * order of draws matters: adding, removing or reordering a draw shifts every value after it.
 * vender picks a frequency and a plan, places one instalment relative to `hoy` with anclar or
 * en_el_pasado, builds the schedule with armar_plan, then sets late fees and locking. Amounts
 * start in dollar cents and are scaled by the Tienda's factor.
 */
#include "semilla_ventas.hpp"

using namespace credito;

namespace demo {
namespace {

// First names are picked by the client index modulo the list's size, so they cycle with the index;
// surnames are drawn.
const char* const NOMBRES[] = {
    "María José", "José Luis", "Ana Lucía", "Carlos", "Karla",  "Wilmer", "Daysi",   "Héctor", "Yesenia",  "Óscar",
    "Marlen",     "Edwin",     "Sonia",     "Fredy",  "Lesly",  "Nelson", "Iris",    "Marvin", "Glenda",   "Josué",
    "Rosa Elena", "Kevin",     "Dunia",     "Ángel",  "Brenda", "Elmer",  "Xiomara", "Denis",  "Gabriela", "Ramón"};
const char* const APELLIDOS[] = {"Hernández", "López",    "Martínez", "Rodríguez", "Flores", "Mejía",    "Castillo",
                                 "Reyes",     "Zelaya",   "Cruz",     "Ramírez",   "Peña",   "Núñez",    "Aguilar",
                                 "Funes",     "Portillo", "Cárcamo",  "Ordóñez",   "Sorto",  "Velásquez"};
const char* const LUGARES[] = {"Col. Kennedy, frente a la pulpería Los Pinos",
                               "Barrio La Granja, casa verde de dos pisos",
                               "Col. Villa Olímpica, bloque C",
                               "Barrio El Centro, detrás del mercado",
                               "Col. San Miguel, a la par de la iglesia",
                               "Res. Las Uvas, pasaje 4",
                               "Aldea El Chimbo, entrada principal",
                               "Col. 21 de Octubre, calle de la escuela"};
// One entry is drawn per sale as the item sold.
const char* const ARTICULOS[] = {"Samsung Galaxy A15 128 GB",
                                 "Samsung Galaxy A25 5G",
                                 "Xiaomi Redmi 13C",
                                 "Xiaomi Redmi Note 13",
                                 "Motorola Moto G24",
                                 "Motorola Moto E14",
                                 "Tecno Spark 20",
                                 "Infinix Hot 40i",
                                 "Honor X6b",
                                 "ZTE Blade A54",
                                 "Cámara digital Canon",
                                 "Tablet Lenovo Tab M8"};
const char* const RELACIONES[] = {"Hermana", "Mamá", "Jefe", "Vecino", "Esposo", "Primo"};
// Dollar cents (12900 is 129.00); plan_al_azar multiplies the drawn one by the factor and rounds
// it to 500.
const int PRECIOS_USD[] = {12900, 14900, 17900, 19900, 22900, 24900, 27900, 29900, 34900, 39900, 44900};
// Six of the eleven entries are EFECTIVO, so metodo_al_azar returns it with odds 6/11.
const char* const METODOS[] = {"EFECTIVO",      "EFECTIVO",      "EFECTIVO",  "EFECTIVO", "EFECTIVO", "EFECTIVO",
                               "TRANSFERENCIA", "TRANSFERENCIA", "BILLETERA", "DEPOSITO", "TARJETA"};

// Kind and count pairs, copied by receta; the counts add up to 58 sales.
const std::pair<Perfil, int> RECETA[] = {
    {Perfil::al_dia, 11},        {Perfil::por_vencer, 6},   {Perfil::vence_hoy, 4},      {Perfil::atrasado, 5},
    {Perfil::en_mora, 12},       {Perfil::pagado, 10},      {Perfil::liquidado, 1},      {Perfil::migrado, 1},
    {Perfil::migrado_moroso, 1}, {Perfil::anulado, 1},      {Perfil::reestructurado, 1}, {Perfil::condonado, 1},
    {Perfil::descontado, 1},     {Perfil::pago_anulado, 1}, {Perfil::adelantado, 2}};

// Steps back m periods: calendar months for mensual, otherwise 7 days for semanal and 15 for any
// other frequency (quincenal, m = 3 gives 45 days back).
Dia atras(Dia d, Frecuencia f, int m) {
  if (f == Frecuencia::mensual) return sumar_meses(d, -m);
  return sumar_dias(d, -(f == Frecuencia::semanal ? 7 : 15) * m);
}

// Mensual counts as 30 days here; it is used for drawing offsets and for the first due day of
// weekly and fortnightly plans in en_el_pasado.
int dias_del_periodo(Frecuencia f) { return f == Frecuencia::semanal ? 7 : f == Frecuencia::quincenal ? 15 : 30; }

}  // namespace

// Days 29 to 31 move back to the 28th of the same month (the 31st goes 3 days back), so monthly
// steps from it exist in every month.
Dia sin_fin_de_mes(Dia d) {
  auto dia = static_cast<unsigned>(std::chrono::year_month_day{d}.day());
  return dia > 28 ? sumar_dias(d, -static_cast<int>(dia - 28)) : d;
}

namespace {

// The cuota case divides rounding up, then adds 50 and rounds to 100: financed 150000 over 6 gives
// (180000 + 5) / 6 = 30000, then 30050, then 30100.
Plan plan_al_azar(Tienda& k, Frecuencia f) {
  Plan p{.frecuencia = f};
  p.numero_cuotas = f == Frecuencia::semanal     ? k.dado.entre(8, 26)
                    : f == Frecuencia::quincenal ? k.dado.entre(4, 12)
                                                 : k.dado.entre(3, 12);
  p.precio = redondo(k.dado.de(PRECIOS_USD) * k.factor, 500);
  // One sale in five has no down payment; the rest pay 10 to 25 percent of the price, rounded to
  // 500.
  p.prima = k.dado.uno_en(5) ? 0 : redondo(p.precio * k.dado.entre(10, 25) / 100, 500);
  Dinero financiado = p.precio - p.prima;
  // Draws 0 to 4: 0 keeps the plan's default charge, 1 is a fixed amount, 2 an agreed instalment,
  // and both 3 and 4 a rate, so a rate comes up two times in five.
  switch (k.dado.entre(0, 4)) {
    case 0:
      break;
    case 1:
      p.forma = FormaCargo::monto;
      p.valor = redondo(financiado / 10, 100);
      break;
    case 2:
      p.forma = FormaCargo::cuota;
      p.valor = redondo((financiado * 6 / 5 + p.numero_cuotas - 1) / p.numero_cuotas + 50, 100);
      break;
    default:
      p.forma = FormaCargo::tasa;
      p.valor = 500 * k.dado.entre(2, 6);
  }
  return p;
}

// With `exacta` the draw is only 0 or 1, so por_vencer, vence_hoy and atrasado sales are never
// monthly.
Frecuencia frecuencia_al_azar(Tienda& k, bool exacta) {
  int f = k.dado.entre(0, exacta ? 1 : 2);
  return f == 0 ? Frecuencia::semanal : f == 1 ? Frecuencia::quincenal : Frecuencia::mensual;
}

// Puts instalment `m` (counted from 0) on `ancla`; the sale comes one period
// before the first instalment, never more than 14 months ago.
void anclar(Venta& v, Dia ancla, int m, const Dia& hoy) {
  Frecuencia f = v.plan.frecuencia;
  // Clamping the anchor to the 28th keeps every month counted back from it on the same day.
  if (f == Frecuencia::mensual) ancla = sin_fin_de_mes(ancla);
  m = std::min(m, v.plan.numero_cuotas - 1);
  // Each pass moves the anchor to an earlier instalment, which brings the sale later; a monthly
  // plan anchored 150 days ago with m = 11 puts the sale roughly 515 days back, so m drops until
  // the sale is within 420 days.
  for (;; --m) {
    v.plan.primer_vencimiento = atras(ancla, f, m);
    v.venta = atras(v.plan.primer_vencimiento, f, 1);
    if (m == 0 || dias_entre(v.venta, hoy) <= 420) break;
  }
  // The instalments before the anchored one count as paid in full.
  v.pagadas = m;
}

// Lengthens the plan until an instalment falls after tomorrow.
void con_cuotas_por_delante(Venta& v, const Dia& hoy) {
  // Only the count grows; price and down payment stay, and vender recomputes an agreed instalment
  // afterwards.
  while (vencimiento(v.plan.primer_vencimiento, v.plan.frecuencia, v.plan.numero_cuotas - 1) <= sumar_dias(hoy, 1))
    ++v.plan.numero_cuotas;
}

// The plan of a credit sold long enough ago to be paid off.
void en_el_pasado(Tienda& k, Venta& v) {
  Frecuencia f = v.plan.frecuencia;
  // Sold 100 to 420 days ago, clamped to the 28th; the first instalment falls one period later.
  v.venta = sin_fin_de_mes(sumar_dias(k.hoy, -k.dado.entre(100, 420)));
  v.plan.primer_vencimiento =
      f == Frecuencia::mensual ? sumar_meses(v.venta, 1) : sumar_dias(v.venta, dias_del_periodo(f));
  // Drops instalments until the last fell at least 3 days before today, but never below 2, so
  // every instalment is past.
  while (v.plan.numero_cuotas > 2 &&
         vencimiento(v.plan.primer_vencimiento, f, v.plan.numero_cuotas - 1) > sumar_dias(k.hoy, -3))
    --v.plan.numero_cuotas;
  v.pagadas = v.plan.numero_cuotas;
}

}  // namespace

Venta vender(Tienda& k, Perfil p, int cliente) {
  // Only these three kinds draw their frequency from weekly or fortnightly.
  bool exacta = p == Perfil::por_vencer || p == Perfil::vence_hoy || p == Perfil::atrasado;
  Venta v{.perfil = p, .cliente = cliente, .articulo = k.dado.de(ARTICULOS)};
  // For reestructurado and liquidado frecuencia_al_azar is not called, so these sales take one
  // draw less from the die.
  v.plan = plan_al_azar(
      k, p == Perfil::reestructurado || p == Perfil::liquidado ? Frecuencia::mensual : frecuencia_al_azar(k, exacta));
  if (p == Perfil::liquidado) v.plan.forma = FormaCargo::tasa, v.plan.valor = 2500;
  v.gracia = k.dado.uno_en(5) ? 3 : 2;
  // The anchored instalment's index: 1 to the second to last, or 1 when the plan has a single
  // instalment; anclar may still lower it.
  int m = k.dado.entre(1, std::max(1, v.plan.numero_cuotas - 1));
  int periodo = dias_del_periodo(v.plan.frecuencia);
  const Dia& hoy = k.hoy;
  switch (p) {
    case Perfil::al_dia:
    case Perfil::descontado:
    case Perfil::pago_anulado:
    case Perfil::adelantado:
      // The next instalment falls a few days ahead: weekly 4 to 6 days, monthly 7 to 29, never
      // fewer than 4.
      anclar(v,
             sumar_dias(hoy, k.dado.entre(v.plan.frecuencia == Frecuencia::mensual ? 7 : 4, std::max(4, periodo - 1))),
             m, hoy);
      // The upcoming instalment is already paid as well.
      if (p == Perfil::adelantado) ++v.pagadas;
      break;
    case Perfil::por_vencer:
      anclar(v, sumar_dias(hoy, k.dado.entre(1, 3)), m, hoy);
      break;
    case Perfil::vence_hoy:
      anclar(v, hoy, m, hoy);
      break;
    case Perfil::atrasado:
      // Overdue by 1 to `gracia` days, so still within grace.
      anclar(v, sumar_dias(hoy, -k.dado.entre(1, v.gracia)), m, hoy);
      break;
    case Perfil::en_mora:
      // Overdue by more than the grace, up to 150 days.
      anclar(v, sumar_dias(hoy, -k.dado.entre(v.gracia + 1, 150)), m, hoy);
      v.atraso_max = 6;
      // Most owe all they have left; every third still has instalments
      // ahead, so that paying what is overdue puts it "al día" (and a phone
      // locked for its arrears has such a credit every day).
      if (cliente % 3 == 0) con_cuotas_por_delante(v, hoy);
      break;
    case Perfil::condonado:
      anclar(v, sumar_dias(hoy, -12), m, hoy);
      break;
    case Perfil::pagado:
      en_el_pasado(k, v);
      v.atraso_max = k.dado.uno_en(2) ? 5 : 0;
      break;
    case Perfil::liquidado:
      // Ten monthly instalments with the fifth due in 15 days, leaving four paid; its payments
      // stop 11 days ago.
      v.plan.numero_cuotas = 10;
      anclar(v, sumar_dias(hoy, 15), 4, hoy);
      break;
    case Perfil::reestructurado:
      v.plan.numero_cuotas = 10;
      anclar(v, sumar_dias(hoy, -160), 4, hoy);
      v.pagadas = 3;
      break;
    case Perfil::migrado:
    case Perfil::migrado_moroso:
      // Twelve monthly instalments, the eighth due in 20 days, cut 25 days ago; migrado counts all
      // twelve as paid, migrado_moroso none.
      v.plan.frecuencia = Frecuencia::mensual;
      v.plan.numero_cuotas = 12;
      anclar(v, sumar_dias(hoy, 20), 7, hoy);
      v.corte = sumar_dias(hoy, -25);
      v.pagadas = p == Perfil::migrado ? 12 : 0;
      break;
    case Perfil::anulado:
      anclar(v, sumar_dias(hoy, -12), 1, hoy);
      v.pagadas = 0;
      break;
  }
  // Recomputed here because the switch can change numero_cuotas: financed 100000 over 10 gives
  // 120000 / 10 + 50 = 12050, rounded to 12100.
  if (v.plan.forma == FormaCargo::cuota)  // the agreed instalment covers the financed amount and a fifth more
    v.plan.valor = redondo((v.plan.precio - v.plan.prima) * 6 / 5 / v.plan.numero_cuotas + 50, 100);
  // If the plan cannot be built with its charge, it is built again without one.
  auto armado = armar_plan(v.plan, v.venta);
  if (!armado) {
    v.plan.forma = FormaCargo::ninguno;
    armado = armar_plan(v.plan, v.venta);
  }
  v.armado = *armado;
  // A credit entered with its past is created on its cut-off day rather than its sale day.
  v.creada = v.corte.value_or(v.venta);
  v.paga_hasta = p == Perfil::liquidado ? sumar_dias(hoy, -11) : hoy;
  // Instalments due by the cut-off count as paid before entry; migrado_moroso takes off the first
  // one, so it arrives owing that amount.
  if (v.corte) {
    for (const auto& q : v.armado.cuotas)
      if (q.vence <= *v.corte) v.pagado_antes += q.monto;
    if (p == Perfil::migrado_moroso) v.pagado_antes -= v.armado.cuotas.front().monto;
  }
  // One sale in ten has no late fee, three a fixed fee of 300 cents times the factor, six a
  // percentage.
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
  // Its late fees are what gets forgiven: never a credit without them.
  if (p == Perfil::condonado && v.mora.tipo == TipoMora::ninguno) v.mora = {TipoMora::porcentaje, 500};
  // Three sales in four allow locking the phone.
  v.bloqueo = !k.dado.uno_en(4);
  return v;
}

ClienteNuevo cliente_al_azar(Tienda& k, int i, const std::string& pais) {
  ClienteNuevo c;
  c.nombre = std::string(NOMBRES[i % std::size(NOMBRES)]) + " " + k.dado.de(APELLIDOS) + " " + k.dado.de(APELLIDOS);
  auto digitos = [&](int n) {
    std::string t;
    for (int j = 0; j < n; ++j) t += static_cast<char>('0' + k.dado.entre(0, 9));
    return t;
  };
  bool hn = pais == "HN";
  // Seven clients in eight get a phone, one in five a second one and five in six a document; the
  // leading digit depends on whether the country is HN.
  if (!k.dado.uno_en(8)) c.telefono = (hn ? "9" : "7") + digitos(3) + "-" + digitos(4);
  if (k.dado.uno_en(5)) c.telefono2 = (hn ? "3" : "6") + digitos(3) + "-" + digitos(4);
  if (!k.dado.uno_en(6))
    c.documento =
        hn ? "0801-19" + std::to_string(k.dado.entre(60, 99)) + "-" + digitos(5) : "0" + digitos(7) + "-" + digitos(1);
  c.direccion = k.dado.de(LUGARES);
  // One client in three gets a reference with a drawn name, phone and relation.
  if (k.dado.uno_en(3))
    c.referencias = json::array({{{"nombre", std::string(k.dado.de(NOMBRES)) + " " + k.dado.de(APELLIDOS)},
                                  {"telefono", (hn ? "9" : "7") + digitos(3) + "-" + digitos(4)},
                                  {"relacion", k.dado.de(RELACIONES)}}});
  return c;
}

std::vector<std::pair<Perfil, int>> receta() { return {std::begin(RECETA), std::end(RECETA)}; }

const char* metodo_al_azar(Dado& d) { return d.de(METODOS); }

// Unknown currencies keep dollar cents (factor 1); a 12900 price in HNL becomes 322500 before
// rounding.
std::int64_t factor_de(const std::string& moneda) {
  if (moneda == "HNL") return 25;
  if (moneda == "GTQ") return 8;
  if (moneda == "NIO") return 37;
  if (moneda == "CRC") return 520;
  return 1;
}

// Rounds half up to a multiple of `paso`, never below `paso`: 1249 to 500 gives 1000, while 100
// gives 0 and so 500.
Dinero redondo(Dinero monto, Dinero paso) { return std::max(paso, (monto + paso / 2) / paso * paso); }

}  // namespace demo
