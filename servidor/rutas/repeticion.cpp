// What a credit route's idempotency key keeps, how its answer comes back on
// a replay, and what its key says when it comes back with other data.
#include "credito_comun.hpp"
#include "credito_json.hpp"

namespace {

json por_id(const json& registro) {
  return registro.is_object() && registro.contains("id") ? json{{"$id", registro["id"]}} : registro;
}

const json* id_guardado(const json& referencia) {
  if (!referencia.is_object()) return nullptr;
  auto it = referencia.find("$id");
  return it != referencia.end() && it->is_string() ? &*it : nullptr;
}

json movimiento_guardado(const json& respuesta) {
  json guardado = respuesta;
  for (const char* miembro : {"pago", "credito"})
    if (guardado.contains(miembro)) guardado[miembro] = por_id(guardado[miembro]);
  return guardado;
}

std::optional<PagoGuardado> pago_guardado(Base& base, const Contexto& ctx, const json& guardado) {
  const json* id = guardado.is_object() && guardado.contains("pago") ? id_guardado(guardado["pago"]) : nullptr;
  if (!id) return std::nullopt;
  return cargar_pago(base, ctx.negocio_id, id->get<std::string>());
}

json movimiento_rehecho(Base& base, const Contexto& ctx, const json& guardado) {
  json respuesta = guardado;
  if (respuesta.contains("pago") && id_guardado(respuesta["pago"])) {
    auto pago = pago_guardado(base, ctx, guardado);
    respuesta["pago"] = pago ? pago_json(base, *pago) : json(nullptr);
  }
  if (respuesta.contains("credito"))
    if (const json* id = id_guardado(respuesta["credito"]))
      respuesta["credito"] = credito_actual(base, ctx, id->get<std::string>());
  return respuesta;
}

Respuesta movimiento_usado(Base& base, const Contexto& ctx, const json& guardado) {
  if (auto pago = pago_guardado(base, ctx, guardado))
    return error_api(409, "idempotencia_usada",
                     "El primer intento ya quedó registrado con otros datos: es el recibo " + pago->recibo +
                         ". Mirá los pagos del crédito antes de cobrar de nuevo.");
  return error_api(409, "idempotencia_usada",
                   "El primer intento ya quedó registrado con otros datos. Mirá el crédito antes de volver a "
                   "hacerlo.");
}

Respuesta credito_usado(Base& base, const Contexto& ctx, const json& guardado) {
  const json* id = id_guardado(guardado);
  auto c = id ? cargar_credito(base, ctx.negocio_id, id->get<std::string>()) : std::nullopt;
  if (!c)
    return error_api(409, "idempotencia_usada",
                     "El primer intento ya quedó registrado con otros datos. Buscalo en Cobros antes de volver a "
                     "cargarlo.");
  return error_api(409, "idempotencia_usada",
                   "El primer intento ya quedó registrado con otros datos: es el crédito " + c->codigo() +
                       ". Revisalo antes de volver a cargarlo.",
                   {{"credito", {{"id", c->id}, {"codigo", c->codigo()}}}});
}

}  // namespace

Repeticion repeticion_de(Base& base, const Contexto& ctx, Forma forma) {
  switch (forma) {
    case Forma::movimiento:
      return {.guardar = movimiento_guardado,
              .rehacer = [&base, ctx](const json& g) { return movimiento_rehecho(base, ctx, g); },
              .usada = [&base, ctx](const json& g) { return movimiento_usado(base, ctx, g); }};
    case Forma::credito:
      return {.guardar = por_id,
              .rehacer =
                  [&base, ctx](const json& g) {
                    const json* id = id_guardado(g);
                    return id ? credito_actual(base, ctx, id->get<std::string>()) : g;
                  },
              .usada = [&base, ctx](const json& g) { return credito_usado(base, ctx, g); }};
    case Forma::tal_cual:
      break;
  }
  return {};
}
