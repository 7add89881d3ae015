// movimientos: writing a payment and/or an adjustment to a credit, with its
// receipt's snapshot, and carrying out what a money movement decided for
// the credit's phones. Inside the caller's transaction, after the caller
// checked the amounts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cartera.hpp"

// The `acciones` of a payment, payment annulment, adjustment or settlement:
// carries out the decision (orders, offline codes) and says what it did.
struct AccionesHechas {
  json acciones;
  std::vector<std::string> desbloqueados;
};
AccionesHechas cumplir(Base& base, const Contexto& ctx, const CreditoGuardado& c,
                       const std::vector<EquipoVinculado>& equipos, const credito::Decision& d);

struct NuevoPago {
  credito::Dia fecha{};
  credito::Dinero monto = 0;
  std::string metodo;
  std::optional<std::string> referencia, nota;
  std::string usuario;
};

struct NuevoAjuste {
  std::string tipo;  // CONDONACION or DESCUENTO
  credito::Dinero monto = 0;
  std::string motivo;
  std::string usuario;
};

struct MovimientoHecho {
  std::optional<std::string> pago_id;
  json acciones;
};

// The payment first (if any), then the adjustment (dated today, tied to the
// payment when both come together, as in a settlement).
MovimientoHecho registrar_movimiento(Base& base, const Contexto& ctx, const CreditoGuardado& credito,
                                     const std::optional<NuevoPago>& pago, const std::optional<NuevoAjuste>& ajuste);
