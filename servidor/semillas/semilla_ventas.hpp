// semilla_ventas: the sales of the demo portfolio before they are written:
// who buys what, on which plan, and how each one pays. Deterministic for a
// die's seed. Used by the demo seed only.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cartera.hpp"

namespace demo {

// Every draw of the demo comes from here, so a seed gives one portfolio.
class Dado {
 public:
  explicit Dado(std::uint32_t semilla) : motor_(semilla) {}
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(motor_); }
  bool uno_en(int n) { return entre(1, n) == 1; }
  template <class T, std::size_t N>
  const T& de(const T (&lista)[N]) {
    return lista[entre(0, static_cast<int>(N) - 1)];
  }

 private:
  std::mt19937 motor_;
};

enum class Perfil {
  al_dia,
  por_vencer,
  vence_hoy,
  atrasado,
  en_mora,
  pagado,
  liquidado,
  migrado,
  migrado_moroso,
  anulado,
  reestructurado,
  condonado,
  descontado,
  pago_anulado,
  adelantado
};

// How many credits of each kind the portfolio holds.
std::vector<std::pair<Perfil, int>> receta();

// The business being filled: its die, its currency's size against the
// dollar and its day.
struct Tienda {
  Dado dado;
  std::int64_t factor = 1;
  credito::Dia hoy{};
};

struct Venta {
  Perfil perfil;
  int cliente = 0;
  std::string articulo;
  credito::Plan plan;
  credito::PlanArmado armado;
  credito::Dia venta{}, creada{};  // sold, and entered (later for a credit entered with its past)
  credito::Dia paga_hasta{};       // no payment after this day
  int gracia = 2;
  credito::Mora mora;
  bool bloqueo = true;
  std::optional<credito::Dia> corte;
  credito::Dinero pagado_antes = 0;
  int pagadas = 0;  // instalments paid in full, oldest first
  int atraso_min = -2, atraso_max = 0;
  std::string id;
};

// A sale of that kind whose state on `hoy` is the kind's: al día, due in
// a few days, due today, late within grace, in mora, paid off, and the rest.
Venta vender(Tienda& k, Perfil p, int cliente);

ClienteNuevo cliente_al_azar(Tienda& k, int i, const std::string& pais);
const char* metodo_al_azar(Dado& d);

// Amounts in dollars cents times this are in the business's currency.
std::int64_t factor_de(const std::string& moneda);
credito::Dinero redondo(credito::Dinero monto, credito::Dinero paso);
// A day at most the 28th, so that counting months back and forth lands on it.
credito::Dia sin_fin_de_mes(credito::Dia d);

}  // namespace demo
