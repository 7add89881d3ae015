// What a credit route's idempotency key keeps, how its answer comes back on
// a replay, and what its key says when it comes back with other data, on
// that route or another.
#include "credito_comun.hpp"
#include "credito_json.hpp"

namespace {

// Stores a record as a reference, {"$id": id}, so a replay can reload it rather than return old
// figures. Anything that is not an object with "id", a null payment included, is kept as it is.
json por_id(const json& registro) {
  return registro.is_object() && registro.contains("id") ? json{{"$id", registro["id"]}} : registro;
}

// Points into referencia, so the result is valid only while that json lives unchanged. A "$id"
// that is not a string counts as none.
const json* id_guardado(const json& referencia) {
  if (!referencia.is_object()) return nullptr;
  auto it = referencia.find("$id");
  return it != referencia.end() && it->is_string() ? &*it : nullptr;
}

// In the stored form of a movement answer, "pago" and "credito" become references. When there was
// no payment, "ajuste" references the credit's last adjustment.
json movimiento_guardado(const json& respuesta) {
  json guardado = respuesta;
  for (const char* miembro : {"pago", "credito"})
    if (guardado.contains(miembro)) guardado[miembro] = por_id(guardado[miembro]);
  // Without a payment the movement was an adjustment: its credit's newest
  // one, the credit's adjustments being listed in the order they were made.
  auto credito = respuesta.find("credito");
  // The adjustments are read from the original answer, because in guardado the credit is already
  // cut down to its id. A missing "pago" counts as null here.
  if (guardado.value("pago", json()).is_null() && credito != respuesta.end() && credito->is_object()) {
    auto ajustes = credito->find("ajustes");
    if (ajustes != credito->end() && ajustes->is_array() && !ajustes->empty())
      guardado["ajuste"] = por_id(ajustes->back());
  }
  return guardado;
}

// Loaded within the session's business; nullopt when no payment reference was stored.
std::optional<PagoGuardado> pago_guardado(Base& base, const Contexto& ctx, const json& guardado) {
  const json* id = guardado.is_object() && guardado.contains("pago") ? id_guardado(guardado["pago"]) : nullptr;
  if (!id) return std::nullopt;
  return cargar_pago(base, ctx.negocio_id, id->get<std::string>());
}

// The replay answer keeps the stored shape, with payment and credit reloaded as they are now, so a
// replay shows the current balance. "ajuste" is dropped since it is kept only to name the first
// attempt. A payment that no longer loads becomes null.
json movimiento_rehecho(Base& base, const Contexto& ctx, const json& guardado) {
  json respuesta = guardado;
  respuesta.erase("ajuste");
  if (respuesta.contains("pago") && id_guardado(respuesta["pago"])) {
    auto pago = pago_guardado(base, ctx, guardado);
    respuesta["pago"] = pago ? pago_json(base, *pago) : json(nullptr);
  }
  if (respuesta.contains("credito"))
    if (const json* id = id_guardado(respuesta["credito"]))
      respuesta["credito"] = credito_actual(base, ctx, id->get<std::string>());
  return respuesta;
}

// "es el descuento del crédito C-0042", or the forgiven late fees.
std::optional<std::string> ajuste_nombrado(Base& base, const Contexto& ctx, const json& guardado) {
  const json* id = guardado.is_object() && guardado.contains("ajuste") ? id_guardado(guardado["ajuste"]) : nullptr;
  if (!id) return std::nullopt;
  // Joining the credit ties the adjustment to the session's business. Any type other than
  // CONDONACION is named as the discount.
  auto s = base.consulta(
      "SELECT a.tipo, c.numero FROM ajustes a JOIN creditos c ON c.id = a.credito_id "
      "WHERE a.id = ?1 AND c.negocio_id = ?2",
      id->get<std::string>(), ctx.negocio_id);
  if (!s.paso()) return std::nullopt;
  return std::string(s.texto(0) == "CONDONACION" ? "son los recargos perdonados" : "es el descuento") +
         " del crédito " + codigo_de_credito(s.entero(1));
}

// Names the first attempt as precisely as the stored value allows: the receipt, else the
// adjustment, else the credit, else nothing. Every branch is 409 "idempotencia_usada".
Respuesta movimiento_usado(Base& base, const Contexto& ctx, const json& guardado) {
  if (auto pago = pago_guardado(base, ctx, guardado))
    return error_api(409, "idempotencia_usada",
                     "El primer intento ya quedó registrado con otros datos: es el recibo " + pago->recibo +
                         ". Mirá los pagos del crédito antes de cobrar de nuevo.");
  if (auto ajuste = ajuste_nombrado(base, ctx, guardado))
    return error_api(409, "idempotencia_usada",
                     "El primer intento ya quedó registrado con otros datos: " + *ajuste +
                         ". Mirá los ajustes del crédito antes de volver a hacerlo.");
  const json* id = guardado.is_object() && guardado.contains("credito") ? id_guardado(guardado["credito"]) : nullptr;
  if (auto c = id ? cargar_credito(base, ctx.negocio_id, id->get<std::string>()) : std::nullopt)
    return error_api(409, "idempotencia_usada",
                     "El primer intento ya quedó registrado con otros datos en el crédito " + c->codigo() +
                         ". Mirá el crédito antes de volver a hacerlo.");
  return error_api(409, "idempotencia_usada",
                   "El primer intento ya quedó registrado con otros datos. Mirá el crédito antes de volver a "
                   "hacerlo.");
}

// When the stored credit still loads, its id and code go into the error details as well as the
// message.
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

// "creó 2 créditos, del C-0041 al C-0042": a chunk's credits are made one
// after the other, so their codes run on.
std::string creados_nombrados(Base& base, const Contexto& ctx, const json& guardado) {
  // Precondition: guardado is an object holding "$creditos", as clave_usada checks first. Credits
  // that fail to load are skipped, so front and back are the first and last that load.
  const json& ids = guardado["$creditos"];
  std::vector<std::string> codigos;
  if (ids.is_array())
    for (const auto& id : ids)
      if (id.is_string())
        if (auto c = cargar_credito(base, ctx.negocio_id, id.get<std::string>())) codigos.push_back(c->codigo());
  const json cantidad = guardado.value("creados", json(0));
  // A missing or non-integer "creados" counts as 0, which reports no credit even when ids were
  // stored.
  const std::int64_t n = cantidad.is_number_integer() ? cantidad.get<std::int64_t>() : 0;
  if (n == 0) return "no creó ningún crédito";
  if (codigos.empty()) return "creó " + std::to_string(n) + (n == 1 ? " crédito" : " créditos");
  if (n == 1) return "creó el crédito " + codigos.front();
  return "creó " + std::to_string(n) + " créditos, del " + codigos.front() + " al " + codigos.back();
}

}  // namespace

// What was kept tells what the first attempt was, whatever route the key
// comes back on: an import kept its credits, a new credit its id, a money
// movement its payment, adjustment and credit.
Respuesta clave_usada(Base& base, const Contexto& ctx, const json& guardado) {
  // Order matters: an import is recognised by "$creditos" and a new credit by a top-level "$id" as
  // por_id stores it. Anything else is read as a movement.
  if (guardado.is_object() && guardado.contains("$creditos"))
    return error_api(
        409, "idempotencia_usada",
        "El primer intento ya quedó registrado con otros datos: " + creados_nombrados(base, ctx, guardado) +
            ". Revisá antes de volver a crear: la revisión marca lo que ya entró.");
  if (id_guardado(guardado)) return credito_usado(base, ctx, guardado);
  return movimiento_usado(base, ctx, guardado);
}

// The callbacks hold base by reference and ctx by copy, so the Base must outlive the returned
// Repeticion. Forma::tal_cual gets a default Repeticion.
Repeticion repeticion_de(Base& base, const Contexto& ctx, Forma forma) {
  switch (forma) {
    case Forma::movimiento:
      return {.guardar = movimiento_guardado,
              .rehacer = [&base, ctx](const json& g) { return movimiento_rehecho(base, ctx, g); },
              .usada = [&base, ctx](const json& g) { return clave_usada(base, ctx, g); }};
    case Forma::credito:
      return {.guardar = por_id,
              .rehacer =
                  [&base, ctx](const json& g) {
                    const json* id = id_guardado(g);
                    // A stored value that is not a reference is returned as stored.
                    return id ? credito_actual(base, ctx, id->get<std::string>()) : g;
                  },
              .usada = [&base, ctx](const json& g) { return clave_usada(base, ctx, g); }};
    case Forma::tal_cual:
      break;
  }
  return {};
}
