/*
 * Checks and stores the body of a new credit and of a change to an existing one, returning an
 * error response at the first field that fails, and builds the consent clause text. crear_credito
 * runs every check first: the client, then leer_venta for the sale fields, then the plan from
 * leer_plan and armar_plan, an optional migration, and the devices. Only after all of them pass
 * does it insert the credit and tie its devices. cambiar_credito handles only the fields present
 * in the body, writing each one as soon as it passes its check. Both go through leer_equipos,
 * which asks equipo_no_disponible about each id, and then atar_equipos, which replaces the
 * credit's whole device set.
 */
#include "creditos_alta.hpp"

#include <set>

#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "enlace_equipos.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {

// When "mora" is absent the policy's default applies. When present it must be an object whose tipo
// is NINGUNO, FIJO or PORCENTAJE; any other shape gets the same "choose" error as a missing tipo.
std::expected<Mora, Respuesta> leer_mora(const json& c, const Politica& politica) {
  if (!c.contains("mora")) return politica.mora;
  const json& m = c["mora"];
  const std::string* tipo = m.is_object() ? texto_de(m, "tipo") : nullptr;
  if (!tipo) return std::unexpected(error_datos("mora", "Elegí si lleva recargo por atraso."));
  if (*tipo == "NINGUNO") return Mora{};
  if (*tipo == "FIJO") {
    auto v = leer_monto(m, "valor", true);
    if (!v) return std::unexpected(error_datos("mora", "Escribí el monto del recargo."));
    // The fixed fee is capped at 100'000'000 in the units leer_monto returns; anything above is
    // rejected rather than stored.
    if (*v > 100'000'000)
      return std::unexpected(error_datos("mora", "Ese recargo es demasiado alto para una cuota. Revisá el monto."));
    return Mora{TipoMora::fijo, *v};
  }
  if (*tipo == "PORCENTAJE") {
    // Going by the message, the percentage is in hundredths of a percent: 1 is 0,01 %, 250 is 2,5
    // % and 10'000 is 100 %.
    auto v = leer_entero(m, "valor", 1, 10'000);
    if (!v) return std::unexpected(error_datos("mora", "El recargo en porcentaje va de 0,01 % a 100 %."));
    return Mora{TipoMora::porcentaje, *v};
  }
  return std::unexpected(error_datos("mora", "Elegí si lleva recargo por atraso."));
}

// A device may join a credit when it is the business's, not released, and
// has no credit, or has this one, or one closed by annulment or restructure.
std::optional<Respuesta> equipo_no_disponible(Base& base, const Contexto& ctx, const std::string& device_id,
                                              const std::string& credito_id) {
  // The record is looked up under the request's business, so a device of another business reads as
  // absent and gets the "not in your list" error.
  auto f = ficha_de_equipo(base, ctx.negocio_id, device_id, ctx.ahora_ms);
  if (!f) return error_datos("deviceIds", "Ese equipo no está en tu lista de equipos.");
  if (f->liberado)
    return error_api(409, "equipo_liberado", "Ese equipo ya está liberado: no se puede atar a un crédito.");
  auto otro = credito_atado(base, device_id);
  // A device with no credit, or already on this same credit, is available; this lets a change
  // resend the devices the credit already has.
  if (!otro || *otro == credito_id) return std::nullopt;
  // A device tied to another credit blocks only while that credit's estado is ACTIVO; any other
  // state, or a missing row, lets it move here.
  auto s = base.consulta("SELECT estado FROM creditos WHERE id = ?1", *otro);
  if (s.paso() && s.texto(0) == "ACTIVO")
    return error_api(409, "equipo_ocupado", "Ese equipo ya está en otro crédito.");
  return std::nullopt;
}

// An absent or null deviceIds gives an empty list, and atar_equipos then leaves the credit with no
// devices. At most 20 ids are accepted. A repeated id fails on the second set insert, so ["a","a"]
// is rejected, and the first unavailable device's error is returned as is.
std::expected<std::vector<std::string>, Respuesta> leer_equipos(Base& base, const Contexto& ctx, const json& c,
                                                                const std::string& credito_id) {
  std::vector<std::string> ids;
  if (!c.contains("deviceIds") || c["deviceIds"].is_null()) return ids;
  if (!c["deviceIds"].is_array() || c["deviceIds"].size() > 20)
    return std::unexpected(error_datos("deviceIds", "Elegí los equipos de la lista."));
  std::set<std::string> vistos;
  for (const auto& id : c["deviceIds"]) {
    if (!id.is_string() || !vistos.insert(id.get<std::string>()).second)
      return std::unexpected(error_datos("deviceIds", "Elegí los equipos de la lista."));
    if (auto no = equipo_no_disponible(base, ctx, id.get<std::string>(), credito_id)) return std::unexpected(*no);
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

// The credit's devices become `ids`, each showing the credit in the device
// list; one that stays keeps its arrears lock.
void atar_equipos(Base& base, const std::string& credito_id, const std::vector<std::string>& ids) {
  // Releasing comes first so that devices missing from `ids` are let go. Tying first and releasing
  // afterwards would also drop the ones just tied.
  soltar_equipos(base, credito_id);
  for (const auto& id : ids) atar_equipo(base, id, credito_id);
  resumir_credito_en_equipos(base, credito_id);
}

// The cut-off date must lie between the sale date and today, both included; pagadoAntes runs from
// 0 up to the plan's total. For example, with a sale on the 10th and today the 20th, a cut-off on
// the 25th is refused as a future date and one on the 5th as before the sale.
std::expected<std::pair<Dia, Dinero>, Respuesta> leer_migracion(const json& m, const Contexto& ctx, Dia venta,
                                                                Dinero total) {
  const std::string* corte_texto = m.is_object() ? texto_de(m, "fechaCorte") : nullptr;
  auto corte = corte_texto ? leer_fecha_escrita(*corte_texto) : std::nullopt;
  if (!corte || *corte > ctx.hoy)
    return std::unexpected(error_datos("fechaCorte", "Elegí hasta qué día están anotados los pagos."));
  if (*corte < venta) return std::unexpected(error_datos("fechaCorte", "No puede ser antes de la venta."));
  auto pagado = leer_monto(m, "pagadoAntes", false);
  if (!pagado)
    return std::unexpected(error_datos("pagadoAntes", "Escribí cuánto había pagado hasta esa fecha (0 si nada)."));
  if (*pagado > total) return std::unexpected(error_datos("pagadoAntes", "Es más que el total del crédito."));
  return std::pair{*corte, *pagado};
}

// Everything but the plan and the devices.
std::optional<Respuesta> leer_venta(const json& c, const Contexto& ctx, const Pedido& p, CreditoNuevo& n) {
  // leer_texto fails when the text is too long; a successful but empty result means nothing usable
  // was written, which gets the "write what was sold" error instead.
  auto articulo = leer_texto(c, "articulo", 120, "Hasta 120 letras.");
  if (!articulo) return articulo.error();
  if (!*articulo) return error_datos("articulo", "Escribí qué se vendió, por ejemplo el modelo del teléfono.");
  n.articulo = **articulo;
  Respuesta error;
  // leer_fecha_de_venta fills `error` when it gives no date, so that response is returned as is.
  auto dia = leer_fecha_de_venta(c, ctx.hoy, error);
  if (!dia) return error;
  // Without creditos.editar a sale may be at most three days old. With today the 10th, a sale on
  // the 7th passes, since the 7th is not before the 7th, but one on the 6th gets 403.
  if (*dia < sumar_dias(ctx.hoy, -3) && !rol_puede(p.sesion->rol, "creditos.editar"))
    return error_api(403, "permiso",
                     "Podés registrar ventas de hasta tres días atrás. Para una más vieja pedile a un administrador.",
                     {{"campo", "fechaVenta"}});
  n.fecha_venta = *dia;
  const std::string* metodo = texto_de(c, "primaMetodo");
  // A string is taken as written. A primaMetodo that is present but not a string becomes "", which
  // es_metodo_de_pago refuses. An absent one defaults to EFECTIVO.
  n.prima_metodo = metodo ? *metodo : c.contains("primaMetodo") ? "" : "EFECTIVO";
  if (!es_metodo_de_pago(n.prima_metodo)) return error_datos("primaMetodo", "Elegí cómo pagó la prima.");
  // An absent diasGracia takes the policy's value; a present one must be an integer from 0 to 30.
  auto gracia = c.contains("diasGracia") ? leer_entero(c, "diasGracia", 0, 30) : ctx.politica.dias_gracia;
  if (!gracia) return error_datos("diasGracia", "Entre 0 y 30 días.");
  n.dias_gracia = *gracia;
  auto mora = leer_mora(c, ctx.politica);
  if (!mora) return mora.error();
  n.mora = *mora;
  // The automatic lock starts from the policy and changes only when the body brings a boolean; any
  // other type is an error.
  n.bloqueo_automatico = ctx.politica.bloqueo_activo;
  if (c.contains("bloqueoAutomatico")) {
    if (!c["bloqueoAutomatico"].is_boolean()) return error_datos("bloqueoAutomatico", "Marcá sí o no.");
    n.bloqueo_automatico = c["bloqueoAutomatico"].get<bool>();
  }
  auto notas = leer_texto(c, "notas", 500, "Hasta 500 letras.");
  if (!notas) return notas.error();
  // The notes may be absent; the empty optional is stored as it comes.
  n.notas = *notas;
  return std::nullopt;
}

}  // namespace

// The client must be found under the request's business. The plan is built from the sale date read
// just before, and the migration's paid amount is bounded by that plan's total. Nothing is written
// until the devices pass, so any check that fails leaves no credit behind. The answer is 201 with
// the credit as credito_actual shows it.
Respuesta crear_credito(Base& base, const Contexto& ctx, const Pedido& p) {
  const json& c = *p.cuerpo;
  CreditoNuevo n{.creado_por = p.sesion->usuario_id};
  const std::string* cliente = texto_de(c, "clienteId");
  if (!cliente || !cliente_json(base, ctx.negocio_id, *cliente))
    return error_datos("clienteId", "Elegí el cliente o creá uno nuevo.");
  n.cliente_id = *cliente;
  if (auto error = leer_venta(c, ctx, p, n)) return *error;
  Respuesta error;
  auto plan = leer_plan(c, error);
  if (!plan) return error;
  auto armado = armar_plan(*plan, n.fecha_venta);
  // rechazo_de_plan turns the reason armar_plan gave into the error response.
  if (!armado) return rechazo_de_plan(armado.error());
  n.plan = *plan;
  n.armado = *armado;
  if (c.contains("migracion") && !c["migracion"].is_null()) {
    // The permission is checked before the migration body is read, so a user without
    // creditos.editar gets 403 even when the body is malformed.
    if (!rol_puede(p.sesion->rol, "creditos.editar"))
      return error_api(403, "permiso", "Pasar un crédito que ya existía lo hace un administrador.",
                       {{"campo", "migracion"}});
    auto m = leer_migracion(c["migracion"], ctx, n.fecha_venta, armado->total);
    if (!m) return m.error();
    n.fecha_corte = m->first;
    n.pagado_antes = m->second;
  }
  // The credit has no id yet, so the empty string is passed as the credit the devices may already
  // belong to.
  auto equipos = leer_equipos(base, ctx, c, "");
  if (!equipos) return equipos.error();
  // The devices are tied after the insert because atar_equipos needs the new credit's id.
  std::string id = insertar_credito(base, ctx, n);
  atar_equipos(base, id, *equipos);
  return con_json(201, credito_actual(base, ctx, id));
}

// Unlike creation, the body must pass objeto_del_cuerpo. The credit is loaded under the request's
// business, so another business's id gives not-found. Each present field is checked and written in
// turn: articulo, notas (up to 1000 here, against 500 at creation), bloqueoAutomatico, then
// deviceIds. The answer is the credit as it stands afterwards.
Respuesta cambiar_credito(Base& base, const Contexto& ctx, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto credito = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!credito) return error_no_encontrado();
  if (c->contains("articulo")) {
    auto articulo = leer_texto(*c, "articulo", 120, "Hasta 120 letras.");
    if (!articulo) return articulo.error();
    if (!*articulo) return error_datos("articulo", "Escribí qué se vendió, por ejemplo el modelo del teléfono.");
    base.cambiar("UPDATE creditos SET articulo = ?2 WHERE id = ?1", credito->id, **articulo);
  }
  if (c->contains("notas")) {
    auto notas = leer_texto(*c, "notas", 1000, "Hasta 1000 letras.");
    if (!notas) return notas.error();
    base.cambiar("UPDATE creditos SET notas = ?2 WHERE id = ?1", credito->id, *notas);
  }
  if (c->contains("bloqueoAutomatico")) {
    if (!(*c)["bloqueoAutomatico"].is_boolean()) return error_datos("bloqueoAutomatico", "Marcá sí o no.");
    base.cambiar("UPDATE creditos SET bloqueo_automatico = ?2 WHERE id = ?1", credito->id,
                 (*c)["bloqueoAutomatico"].get<bool>());
  }
  if (c->contains("deviceIds")) {
    // Devices change only while the credit is collectable and not fully paid; otherwise the answer
    // is 409.
    if (!credito->cobrable() || situacion_de(*credito, ctx).cobro == Cobro::pagado)
      return error_api(409, "credito_cerrado", "Este crédito ya no se cobra: sus equipos no se cambian desde acá.");
    // The credit's own id is passed so that its current devices count as available.
    auto equipos = leer_equipos(base, ctx, *c, credito->id);
    if (!equipos) return equipos.error();
    atar_equipos(base, credito->id, *equipos);
  }
  return con_json(200, credito_actual(base, ctx, credito->id));
}

// Joins the fixed paragraphs with a blank line between them and returns the result with a title
// and a version string.
json clausula_de_consentimiento() {
  static const char* const PARRAFOS[] = {
      "EL CLIENTE reconoce que el equipo descrito en este documento se adquiere al crédito y que, hasta el pago "
      "total del precio convenido, EL NEGOCIO mantiene sobre él una herramienta de administración instalada con "
      "su conocimiento.",
      "EL CLIENTE autoriza expresamente a EL NEGOCIO a restringir el uso del equipo cuando exista una o más "
      "cuotas vencidas y no pagadas según el plan de pagos pactado. Mientras el equipo esté restringido podrá "
      "realizar llamadas de emergencia en todo momento y verá los datos de contacto de EL NEGOCIO.",
      "La restricción se levanta cuando EL CLIENTE se pone al día con sus pagos. Una vez pagado el total, EL "
      "NEGOCIO retirará la herramienta de administración y el equipo quedará libre de toda restricción.",
      "EL CLIENTE se compromete a no desinstalar, alterar ni intentar evadir la herramienta de administración, "
      "ni restablecer el equipo de fábrica, mientras exista saldo pendiente.",
      "Si EL CLIENTE marca la autorización de localización, autoriza a EL NEGOCIO a solicitar la ubicación "
      "aproximada del equipo, únicamente para su recuperación en caso de incumplimiento, pérdida o robo. La "
      "ubicación no se registra de forma continua: se consulta a pedido de una persona autorizada del negocio y "
      "queda constancia de cada consulta.",
      "Los datos personales de EL CLIENTE se usan solo para administrar este crédito y el equipo, conforme al "
      "aviso de privacidad de EL NEGOCIO."};
  std::string texto;
  // The separator goes only between paragraphs: the first is appended while texto is still empty,
  // so it gets "".
  for (const char* p : PARRAFOS) texto += (texto.empty() ? "" : "\n\n") + std::string(p);
  return {
      {"titulo", "Autorización de administración del equipo financiado"}, {"texto", texto}, {"version", "2026-09-27"}};
}
