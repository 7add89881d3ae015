// credito_json: credits, instalments, payments, adjustments and collection
// actions as the interface reads them.
#pragma once
#include <optional>
#include <string>

#include "cartera.hpp"

// A credit on the context's day: the list's members, and with `detalle`
// the plan, instalments, payments, adjustments and collection actions.
json credito_json(Base& base, const Contexto& ctx, const CreditoGuardado& c, const credito::Situacion& e, bool detalle);
// Loads, computes and presents in one step.
json credito_actual(Base& base, const Contexto& ctx, const std::string& id);

json pago_json(Base& base, const PagoGuardado& p);
json gestion_json(Base& base, const std::string& id);

// The business's header of printed documents.
json negocio_de_documento(Base& base, const std::string& negocio_id);

// {id, nombre} of a user, or null.
json usuario_json(Base& base, const std::optional<std::string>& id);
