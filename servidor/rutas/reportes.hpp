// reportes: what the report routes share: the period of the cash report and
// of the payments export, checked as the reports screen checks it, and the
// handlers that live in files of their own.
#pragma once
#include <expected>
#include <string>
#include <utility>

#include "credito.hpp"
#include "nucleo.hpp"

struct Periodo {
  credito::Dia desde{}, hasta{};
};
// `desde` and `hasta` of the query: both valid, in order, not starting
// after today, and, with `tope_anual`, less than 366 days apart. The
// refusal is 400 "periodo_invalido".
std::expected<Periodo, Respuesta> leer_periodo(const Pedido& p, credito::Dia hoy, bool tope_anual);

// Money that came into the cash from `desde` to `hasta`: the payments not
// annulled and the down payments of the period's sales, as the cash report
// counts them; one person's when `usuario` is not empty. Every "cobrado"
// figure is this one.
credito::Dinero cobrado_en(Base& base, const std::string& negocio_id, const Periodo& periodo,
                           const std::string& usuario);

// The labels people read in the exports.
const char* etiqueta_de_cobro(const std::string& estado_cobro);
const char* etiqueta_de_metodo(const std::string& metodo);

// GET /api/reportes/caja and GET /api/reportes/exportar.
Respuesta caja(Estado& e, const Pedido& p);
Respuesta exportar(Estado& e, const Pedido& p);
