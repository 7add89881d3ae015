/*
 * Brings a session's business up to date before a credit route runs, and reads and checks the
 * fields of a request body. al_dia advances the simulated phones and then the credits inside one
 * transaction, so a route that calls it works on state current to the server's clock. The field
 * readers return nullopt, or set a Respuesta that the route returns unchanged, and leer_plan
 * chains several of them into a Plan. The error builders give the fixed 409 answers that the
 * credit routes share.
 */
#include "credito_comun.hpp"

#include "enlace_equipos.hpp"
#include "respuestas.hpp"
#include "simulacion.hpp"

using namespace credito;

Contexto al_dia(Estado& e, const Pedido& p) {
  Transaccion t(e.base());
  // The phones first: the review reads what they did up to now.
  avanzar_equipos(e.base(), e.ahora());
  auto ctx = contexto_de(e.base(), p.sesion->negocio_id, e.ahora());
  // Throws instead of returning an answer, so `t` is left unconfirmed and neither the phones' nor
  // the credits' catch-up is confirmed for this call.
  if (!ctx) throw ErrorDeBase("el negocio de la sesión no existe");
  poner_al_dia(e.base(), *ctx);
  t.confirmar();
  // The context returned is the one poner_al_dia has just worked on, read after the catch-up.
  return *ctx;
}

std::optional<CreditoGuardado> credito_del_pedido(Estado& e, const Pedido& p) {
  // `at(0)` throws when the route has no path parameter. The lookup is scoped to the session's
  // business, so another business's credit id gives nullopt.
  return cargar_credito(e.base(), p.sesion->negocio_id, p.parametros.at(0));
}

// A JSON float such as 1.5 fails is_number_integer and gives nullopt. With `positivo`, 0 is
// refused and 1 is accepted; without it, 0 is accepted.
std::optional<Dinero> leer_monto(const json& c, const char* clave, bool positivo) {
  auto it = c.find(clave);
  if (it == c.end() || !it->is_number_integer()) return std::nullopt;
  auto v = it->get<std::int64_t>();
  if (v < (positivo ? 1 : 0) || v > MONTO_MAXIMO) return std::nullopt;
  return v;
}

// Reads as int64 before the bound check, so a value beyond int's range is refused instead of being
// truncated; within the bounds, the cast at the end keeps the value.
std::optional<int> leer_entero(const json& c, const char* clave, int minimo, int maximo) {
  auto it = c.find(clave);
  if (it == c.end() || !it->is_number_integer()) return std::nullopt;
  auto v = it->get<std::int64_t>();
  if (v < minimo || v > maximo) return std::nullopt;
  return static_cast<int>(v);
}

std::expected<std::optional<std::string>, Respuesta> leer_texto(const json& c, const char* clave, std::size_t maximo,
                                                                const std::string& mensaje_largo) {
  auto it = c.find(clave);
  if (it == c.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return std::unexpected(error_datos(clave, "Ese dato tiene que ser un texto."));
  // Trims first, so the length limit and the blank check both apply to the trimmed text. A value
  // of only spaces counts as absent, not as an error.
  std::string t(recortar(it->get<std::string>()));
  // Length is counted by `caracteres`, not bytes, and is checked before emptiness.
  if (caracteres(t) > maximo) return std::unexpected(error_datos(clave, mensaje_largo));
  if (t.empty()) return std::nullopt;
  return t;
}

// `error` is written only on failure. An absent or blank motive is refused like a short one. For
// example, "ok" has 2 characters and gets the "por qué" message, while 201 characters gets "Hasta
// 200 letras.".
std::optional<std::string> leer_motivo(const json& c, Respuesta& error) {
  auto m = leer_texto(c, "motivo", 200, "Hasta 200 letras.");
  if (!m) {
    error = m.error();
    return std::nullopt;
  }
  if (!*m || caracteres(**m) < 3) {
    error = error_datos("motivo", "Contá en pocas palabras por qué.");
    return std::nullopt;
  }
  return *m;
}

// Exact, case-sensitive match, so "efectivo" is refused.
bool es_metodo_de_pago(const std::string& m) {
  for (const char* v : {"EFECTIVO", "TRANSFERENCIA", "TARJETA", "DEPOSITO", "BILLETERA", "OTRO"})
    if (m == v) return true;
  return false;
}

// For example, a Dia of 5 January 2026 gives "5 ene 2026": month 1 indexes MESES[0], and the day
// has no zero padding.
std::string fecha_legible(Dia d) {
  static const char* const MESES[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                      "jul", "ago", "sep", "oct", "nov", "dic"};
  std::chrono::year_month_day f{d};
  return std::to_string(static_cast<unsigned>(f.day())) + " " + MESES[static_cast<unsigned>(f.month()) - 1] + " " +
         std::to_string(static_cast<int>(f.year()));
}

// Checks run in order: unreadable, then future, then too old. Both ends are inclusive: `hoy`
// itself and venta_mas_vieja(hoy) itself are accepted.
std::optional<Dia> leer_fecha_de_venta(const json& c, Dia hoy, Respuesta& error) {
  const std::string* texto = texto_de(c, "fechaVenta");
  auto dia = texto ? leer_fecha_escrita(*texto) : std::nullopt;
  if (!dia) error = error_datos("fechaVenta", "Elegí la fecha de la venta.");
  else if (*dia > hoy) error = error_datos("fechaVenta", "La venta no puede ser en una fecha que todavía no llegó.");
  else if (*dia < venta_mas_vieja(hoy))
    error = error_datos("fechaVenta", "Esa fecha está fuera de rango: la venta puede ser de hasta " +
                                          std::to_string(ANIOS_DE_LA_VENTA_MAS_VIEJA) + " años atrás, desde el " +
                                          fecha_legible(venta_mas_vieja(hoy)) + ".");
  else return dia;
  return std::nullopt;
}

// Stops at the first bad field, in the order precio, prima, numeroCuotas, frecuencia,
// primerVencimiento, charge. An absent or null prima leaves Plan's own default in `p`.
std::optional<Plan> leer_plan(const json& c, Respuesta& error) {
  Plan p;
  auto precio = leer_monto(c, "precio", true);
  if (!precio) {
    error = error_datos("precio", "Escribí el precio de venta.");
    return std::nullopt;
  }
  p.precio = *precio;
  if (c.contains("prima") && !c["prima"].is_null()) {
    auto prima = leer_monto(c, "prima", false);
    if (!prima) {
      error = error_datos("prima", "Revisá la prima: no se entiende el monto.");
      return std::nullopt;
    }
    p.prima = *prima;
  }
  auto n = leer_entero(c, "numeroCuotas", 1, CUOTAS_MAXIMAS);
  if (!n) {
    error = error_datos("numeroCuotas", "Entre 1 y 120 cuotas.");
    return std::nullopt;
  }
  p.numero_cuotas = *n;
  const std::string* f = texto_de(c, "frecuencia");
  if (!f || (*f != "SEMANAL" && *f != "QUINCENAL" && *f != "MENSUAL")) {
    error = error_datos("frecuencia", "Elegí si paga semanal, quincenal o mensual.");
    return std::nullopt;
  }
  p.frecuencia = *f == "SEMANAL"     ? Frecuencia::semanal
                 : *f == "QUINCENAL" ? Frecuencia::quincenal
                                     : Frecuencia::mensual;
  const std::string* primero = texto_de(c, "primerVencimiento");
  auto dia = primero ? leer_fecha_escrita(*primero) : std::nullopt;
  if (!dia) {
    error = error_datos("primerVencimiento", "Elegí la fecha de la primera cuota.");
    return std::nullopt;
  }
  p.primer_vencimiento = *dia;
  // At most one way of charging for the financing.
  int formas = 0;
  // Every non-null key is counted before the more-than-one check. A non-integer value returns its
  // own error at once, even when other keys are also present. With no key present, `p.forma` and
  // `p.valor` keep Plan's defaults.
  const std::pair<const char*, FormaCargo> FORMAS[] = {
      {"tasaBp", FormaCargo::tasa}, {"cargoFinanciamiento", FormaCargo::monto}, {"montoCuota", FormaCargo::cuota}};
  for (auto [clave, forma] : FORMAS) {
    if (!c.contains(clave) || c[clave].is_null()) continue;
    ++formas;
    if (!c[clave].is_number_integer()) {
      error = error_datos(clave, "Ese cargo tiene que ser un número entero.");
      return std::nullopt;
    }
    p.forma = forma;
    p.valor = c[clave].get<std::int64_t>();
  }
  if (formas > 1) {
    error = error_datos("cargo", "Elegí una sola forma de cargo: tasa, monto fijo o cuota fija.");
    return std::nullopt;
  }
  return p;
}

Respuesta rechazo_de_plan(const Rechazo& r) { return error_datos(r.campo, r.mensaje); }

Respuesta error_credito_cerrado() {
  return error_api(409, "credito_cerrado", "Este crédito ya no se cobra: está pagado, anulado o reestructurado.");
}

// The 409 carries `maximo` as an extra field so the interface can offer the allowed amount.
Respuesta error_excede(Dinero maximo, std::string_view mensaje) {
  return error_api(409, "excede_saldo", mensaje, {{"maximo", maximo}});
}
