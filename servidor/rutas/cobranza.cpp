// Collection work on a credit: collection actions (a promise pauses the
// automatic lock up to its date), and locking or unlocking its phones.
#include "areas.hpp"
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "idempotencia.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {

// An exact comparison, case included: "llamada" is not "LLAMADA".
bool uno_de(const std::string& valor, std::initializer_list<const char*> lista) {
  for (const char* v : lista)
    if (valor == v) return true;
  return false;
}

std::expected<std::pair<Dia, Dinero>, Respuesta> leer_promesa(const json& c, const Contexto& ctx) {
  const std::string* texto = texto_de(c, "promesaFecha");
  auto fecha = texto ? leer_dia(*texto) : std::nullopt;
  if (!fecha) return std::unexpected(error_datos("promesaFecha", "Elegí el día en que prometió pagar."));
  // A negative policy counts as 0, which allows only today.
  int maximo = std::max(0, ctx.politica.max_dias_promesa);
  // Both ends are included. Example: maximum 7 and hoy 2026-06-30 accept 2026-06-30 through
  // 2026-07-07.
  if (*fecha < ctx.hoy || *fecha > sumar_dias(ctx.hoy, maximo))
    return std::unexpected(error_datos(
        "promesaFecha", maximo == 0
                            ? std::string("La promesa tiene que ser para hoy.")
                            : "La promesa puede ser hasta el " + fecha_legible(sumar_dias(ctx.hoy, maximo)) + "."));
  auto monto = leer_monto(c, "promesaMonto", true);
  if (!monto) return std::unexpected(error_datos("promesaMonto", "Escribí cuánto prometió pagar."));
  return std::pair{*fecha, *monto};
}

Respuesta anotar(Base& base, const Contexto& ctx, const Pedido& p) {
  auto c = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!c) return error_no_encontrado();
  // Refused when the credit cannot be collected or its state already says paid.
  if (!c->cobrable() || situacion_de(*c, ctx).cobro == Cobro::pagado) return error_credito_cerrado();
  const json& cuerpo = *p.cuerpo;
  const std::string* tipo = texto_de(cuerpo, "tipo");
  if (!tipo || !uno_de(*tipo, {"LLAMADA", "WHATSAPP", "VISITA", "SMS", "OTRO"}))
    return error_datos("tipo", "Elegí cómo lo contactaste.");
  const std::string* resultado = texto_de(cuerpo, "resultado");
  if (!resultado ||
      !uno_de(*resultado, {"PROMESA", "NO_CONTESTA", "PAGO_PARCIAL", "NUMERO_EQUIVOCADO", "SIN_INTENCION", "OTRO"}))
    return error_datos("resultado", "Elegí cómo terminó la gestión.");
  auto nota = leer_texto(cuerpo, "nota", 500, "Hasta 500 letras.");
  if (!nota) return nota.error();
  GestionNueva g{.tipo = *tipo, .resultado = *resultado, .nota = *nota, .usuario = p.sesion->usuario_id};
  // Only PROMESA reads promesaFecha and promesaMonto; any other result ignores them.
  if (*resultado == "PROMESA") {
    auto leida = leer_promesa(cuerpo, ctx);
    if (!leida) return leida.error();
    g.promesa = *leida;
  }
  return con_json(201, gestion_json(base, anotar_gestion(base, ctx, *c, g)));
}

// Phones released or with a release under way are never chosen; the rest are picked by their
// current lock state: false for locking, true for unlocking.
std::vector<std::string> administrados(const std::vector<EquipoVinculado>& equipos, bool restringidos) {
  std::vector<std::string> ids;
  for (const auto& e : equipos)
    if (!e.liberado && !e.liberacion_en_camino && e.restringido == restringidos) ids.push_back(e.id);
  return ids;
}

Respuesta bloquear(Base& base, const Contexto& ctx, const Pedido& p) {
  auto c = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!c) return error_no_encontrado();
  if (!c->cobrable()) return error_credito_cerrado();
  auto e = situacion_de(*c, ctx);
  // Locking for arrears requires the collection state to be one en_atraso accepts.
  if (!en_atraso(e.cobro))
    return error_api(409, "sin_atraso", "El crédito no tiene cuotas vencidas: no se bloquea por mora.");
  auto motivo = leer_texto(*p.cuerpo, "motivo", 200, "Hasta 200 letras.");
  if (!motivo) return motivo.error();
  // Only phones not yet locked get an order, so repeating the call finds none and answers
  // sin_equipos.
  auto ids = administrados(equipos_vinculados(base, ctx, c->id), false);
  if (ids.empty()) return error_api(409, "sin_equipos", "El crédito no tiene equipos sin bloquear.");
  // With no reason given, the default names the credit by its code.
  std::string razon = motivo->value_or("Bloqueo por cobro (" + c->codigo() + ")");
  return con_json(200, {{"commandIds", ordenar(base, ctx, ids, true, razon, std::nullopt, p.sesion->usuario_id)}});
}

Respuesta desbloquear(Base& base, const Contexto& ctx, const Pedido& p) {
  auto c = cargar_credito(base, ctx.negocio_id, p.parametros[0]);
  if (!c) return error_no_encontrado();
  Respuesta error;
  auto motivo = leer_motivo(*p.cuerpo, error);
  if (!motivo) return error;
  std::optional<std::string> pausa;
  // An absent or null pausaHasta orders the unlock with no pause.
  if (p.cuerpo->contains("pausaHasta") && !(*p.cuerpo)["pausaHasta"].is_null()) {
    const std::string* texto = texto_de(*p.cuerpo, "pausaHasta");
    auto dia = texto ? leer_dia(*texto) : std::nullopt;
    // The pause date must fall from today to 30 days ahead, both included.
    if (!dia || *dia < ctx.hoy || *dia > sumar_dias(ctx.hoy, 30))
      return error_datos("pausaHasta", "Elegí una fecha de hoy a 30 días.");
    pausa = texto_de_dia(*dia);
    // The pause is written before the unlockable phones are looked for.
    pausar_bloqueo_hasta(base, *c, *dia);
  }
  // Unlocking reaches only phones that are locked now and not released or being released.
  auto ids = administrados(equipos_vinculados(base, ctx, c->id), true);
  if (ids.empty()) return error_api(409, "sin_bloqueo", "Ningún equipo de este crédito está bloqueado.");
  return con_json(200, {{"commandIds", ordenar(base, ctx, ids, false, *motivo, pausa, p.sesion->usuario_id)}});
}

}  // namespace

// Locking and unlocking run inside a transaction and need "equipos.ordenes".
void rutas_de_cobranza(Rutas& api) {
  // A collection action may carry a key: a retry after a lost answer must
  // not record the promise twice.
  api.agregar("POST", "/api/creditos/:id/gestiones", Acceso::sesion, una_vez<anotar, Clave::opcional>,
              "gestiones.registrar");
  api.agregar("POST", "/api/creditos/:id/bloquear", Acceso::sesion, en_transaccion<bloquear>, "equipos.ordenes");
  api.agregar("POST", "/api/creditos/:id/desbloquear", Acceso::sesion, en_transaccion<desbloquear>, "equipos.ordenes");
}
