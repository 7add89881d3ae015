// movimientos: writing a payment and/or an adjustment to a credit, with its
// receipt's snapshot and what it does to the credit's phones. Inside the
// caller's transaction, after the caller checked the amounts.
#pragma once
#include <optional>
#include <string>

#include "cartera.hpp"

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
