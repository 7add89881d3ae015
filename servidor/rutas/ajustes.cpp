// The business's rescue accounts: the Google accounts a phone reset to
// factory settings demands before it works again, and the owner's
// acknowledgement that losing them leaves reset phones unusable. The list
// is saved whole; each new account comes proved by Google's ID token, the
// last one never goes, and every change goes out at once, as an order, to
// every phone still administered.
#include "areas.hpp"
#include "equipos.hpp"
#include "equipos_al_dia.hpp"
#include "fechas.hpp"
#include "google_id.hpp"
#include "negocio.hpp"
#include "ordenes.hpp"
#include "respuestas.hpp"
#include "simulacion.hpp"

namespace {
constexpr std::size_t MAXIMO_DE_CUENTAS = 2;

json cuentas_json(Base& base, const std::string& negocio_id) {
  auto s = base.consulta(
      "SELECT numero, correo, conectada_ms FROM cuentas_rescate WHERE negocio_id = ?1 ORDER BY posicion", negocio_id);
  json lista = json::array();
  while (s.paso())
    lista.push_back({{"numero", s.texto(0)},
                     {"correo", s.texto(1)},
                     {"conectadaEl", s.es_nulo(2) ? "" : instante_iso(s.entero(2))}});
  return lista;
}

json confirmacion_json(Base& base, const std::string& negocio_id) {
  auto s = base.consulta("SELECT ms FROM muro_confirmado WHERE negocio_id = ?1", negocio_id);
  if (!s.paso()) return nullptr;
  return {{"confirmadoEl", instante_iso(s.entero(0))}};
}

json ajustes_json(Base& base, const std::string& negocio_id) {
  return {{"cuentasRescate", cuentas_json(base, negocio_id)},
          {"maximoCuentas", MAXIMO_DE_CUENTAS},
          {"confirmacion", confirmacion_json(base, negocio_id)}};
}

// Enrolling a phone sends it the accounts, and ordering it to take them
// is an order: whoever may do either may read them.
Respuesta leer_ajustes(Estado& e, const Pedido& p) {
  const std::string& rol = p.sesion->rol;
  if (!rol_puede(rol, "equipos.alta") && !rol_puede(rol, "equipos.ordenes") &&
      !rol_puede(rol, "negocio.cuentasRescate"))
    return error_permiso();
  return con_json(200, ajustes_json(e.base(), p.sesion->negocio_id));
}

// Every phone still administered gets the new list; those older than
// Android 11 cannot take it and are counted apart.
json propagar(Estado& e, const Pedido& p) {
  json numeros = json::array();
  for (const auto& c : cuentas_json(e.base(), p.sesion->negocio_id)) numeros.push_back(c["numero"]);
  int encolados = 0, sin_soporte = 0;
  for (const auto& q : equipos_del_negocio(e.base(), p.sesion->negocio_id)) {
    if (liberado_o_liberandose(e.base(), q) || !q.es_dueno) continue;
    if (!q.frp_soportado) {
      ++sin_soporte;
      continue;
    }
    auto id = crear_orden(e.base(),
                          {.negocio_id = q.negocio_id,
                           .equipo_id = q.id,
                           .tipo = "FRP_SET",
                           .motivo = "cambio de las cuentas de rescate del negocio",
                           .carga = {{"accountIds", numeros}},
                           .usuario_id = p.sesion->usuario_id},
                          e.ahora());
    if (id) ++encolados;
  }
  return {{"encolados", encolados}, {"sinSoporte", sin_soporte}};
}

// The settings after a change, with what went out to the phones.
Respuesta cambiadas(Estado& e, const Pedido& p) {
  json r = ajustes_json(e.base(), p.sesion->negocio_id);
  r["propagacion"] = propagar(e, p);
  return con_json(200, r);
}

struct CuentaGuardada {
  std::string numero, correo;
  std::optional<std::int64_t> conectada_ms;
};

std::vector<CuentaGuardada> cuentas_guardadas(Base& base, const std::string& negocio_id) {
  auto s = base.consulta(
      "SELECT numero, correo, conectada_ms FROM cuentas_rescate WHERE negocio_id = ?1 ORDER BY posicion", negocio_id);
  std::vector<CuentaGuardada> r;
  while (s.paso()) r.push_back({s.texto(0), s.texto(1), s.es_nulo(2) ? std::nullopt : std::optional(s.entero(2))});
  return r;
}

// One account of the list sent. `idToken` is this server's own member: a
// new account comes with the Google ID token of its sign-in.
struct CuentaPedida {
  std::string numero, correo;
  std::optional<std::string> id_token;
};

std::optional<std::vector<CuentaPedida>> leer_cuentas(const json& cuerpo) {
  auto it = cuerpo.find("cuentas");
  if (it == cuerpo.end() || !it->is_array() || it->size() > 64) return std::nullopt;
  std::vector<CuentaPedida> r;
  for (const auto& c : *it) {
    if (!c.is_object()) return std::nullopt;
    const std::string* numero = texto_de(c, "numero");
    if (!numero || numero->empty() || numero->size() > 255) return std::nullopt;
    CuentaPedida cuenta{*numero, "", std::nullopt};
    if (c.contains("correo")) {
      const std::string* correo = texto_de(c, "correo");
      if (!correo || correo->size() > 320) return std::nullopt;
      cuenta.correo = *correo;
    }
    if (c.contains("idToken")) {
      const std::string* token = texto_de(c, "idToken");
      if (!token || token->size() > 16384) return std::nullopt;
      cuenta.id_token = *token;
    }
    r.push_back(std::move(cuenta));
  }
  return r;
}

template <class L>
bool tiene(const L& lista, const std::string& numero) {
  return std::ranges::any_of(lista, [&](const auto& c) { return c.numero == numero; });
}

// A new account is the one its Google ID token names, checked here: an
// account number sent bare could lock every reset phone behind an account
// nobody holds. Answers the account as Google names it, or the refusal.
std::variant<CuentaDeGoogle, Respuesta> probar_cuenta(Estado& e, const CuentaPedida& c) {
  if (!c.id_token || c.id_token->empty())
    return error_datos("idToken", "Falta la prueba de Google de la cuenta que se conectó.");
  if (!e.opciones.google_claves)
    return error_api(503, "sin_google",
                     "Este servidor no tiene cómo comprobar cuentas de Google, así que no puede tomar cuentas de "
                     "rescate.");
  auto cuenta = verificar_id_token(*c.id_token, e.opciones.claves_google, e.opciones.google_cliente, e.ahora());
  if (!cuenta || cuenta->numero != c.numero)
    return error_api(400, "prueba_invalida",
                     "Google no confirmó esa cuenta, o la confirmación ya venció. Conectala de nuevo.",
                     {{"motivo", cuenta ? "cuenta" : cuenta.error()}});
  return *cuenta;
}

std::string cual(const std::string& correo) { return correo.empty() ? "" : " (" + correo + ")"; }

// The whole list, as the interface keeps it. New accounts come proved; the
// only account stays (a phone reset without one would take any Google
// account, and so be anyone's); and a list that both adds and drops
// accounts was made from an old copy (the screen adds or removes one at a
// time), so two people changing the list at once never undo each other.
Respuesta guardar_cuentas(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* cuerpo = objeto_del_cuerpo(p, error);
  if (!cuerpo) return error;
  auto pedidas = leer_cuentas(*cuerpo);
  if (!pedidas) return error_cuerpo_invalido();
  const std::string& negocio = p.sesion->negocio_id;
  for (std::size_t i = 0; i < pedidas->size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if ((*pedidas)[i].numero == (*pedidas)[j].numero)
        return error_api(409, "ya_puesta",
                         "Esa cuenta" + cual((*pedidas)[i].correo) +
                             " ya está puesta. La segunda tiene que ser una cuenta distinta: si son la misma, no hay "
                             "repuesto.");
  if (pedidas->size() > MAXIMO_DE_CUENTAS)
    return error_api(409, "sin_lugar",
                     "El negocio ya tiene " + std::to_string(MAXIMO_DE_CUENTAS) +
                         " cuentas de rescate. Quitá una antes de conectar otra.");
  const auto guardadas = cuentas_guardadas(e.base(), negocio);
  const bool agrega = std::ranges::any_of(*pedidas, [&](const auto& c) { return !tiene(guardadas, c.numero); });
  const bool quita = std::ranges::any_of(guardadas, [&](const auto& c) { return !tiene(*pedidas, c.numero); });
  const bool queda_alguna = std::ranges::any_of(guardadas, [&](const auto& c) { return tiene(*pedidas, c.numero); });
  if (!guardadas.empty() && !queda_alguna)
    return error_api(409, "ultima_cuenta",
                     "No se puede quitar la única cuenta de rescate: conectá primero la nueva y después quitá la "
                     "vieja, así ningún teléfono se queda sin protección en el medio.");
  if (agrega && quita)
    return error_api(409, "lista_vieja",
                     "Las cuentas de rescate cambiaron mientras tanto. Revisá cómo quedaron y volvé a intentar.");
  if (agrega && guardadas.empty() && confirmacion_json(e.base(), negocio).is_null())
    return error_api(409, "falta_confirmacion",
                     "Antes de la primera cuenta hay que aceptar que, si se pierde el acceso a estas cuentas, los "
                     "equipos que se restablezcan quedan inservibles para siempre.");
  std::vector<CuentaGuardada> nuevas;
  for (const auto& c : *pedidas) {
    auto vieja = std::ranges::find(guardadas, c.numero, &CuentaGuardada::numero);
    if (vieja != guardadas.end()) {
      nuevas.push_back(*vieja);
      continue;
    }
    auto probada = probar_cuenta(e, c);
    if (auto* refusal = std::get_if<Respuesta>(&probada)) return *refusal;
    nuevas.push_back({c.numero, std::get<CuentaDeGoogle>(probada).correo, e.ahora()});
  }
  json r = ajustes_json(e.base(), negocio);
  if (!agrega && !quita) return con_json(200, r);
  Transaccion t(e.base());
  e.base().cambiar("DELETE FROM cuentas_rescate WHERE negocio_id = ?1", negocio);
  for (std::size_t i = 0; i < nuevas.size(); ++i)
    e.base().cambiar(
        "INSERT INTO cuentas_rescate(negocio_id, posicion, numero, correo, conectada_ms) VALUES (?1, ?2, ?3, ?4, ?5)",
        negocio, static_cast<std::int64_t>(i + 1), nuevas[i].numero, nuevas[i].correo, nuevas[i].conectada_ms);
  Respuesta respuesta = cambiadas(e, p);
  t.confirmar();
  return respuesta;
}

// The first acknowledgement stands; asking again changes nothing.
Respuesta confirmar_muro(Estado& e, const Pedido& p) {
  if (!p.cuerpo_legible || (p.cuerpo && !p.cuerpo->is_object())) return error_cuerpo_invalido();
  e.base().cambiar("INSERT OR IGNORE INTO muro_confirmado(negocio_id, ms) VALUES (?1, ?2)", p.sesion->negocio_id,
                   e.ahora());
  return con_json(200, {{"confirmacion", confirmacion_json(e.base(), p.sesion->negocio_id)}});
}
}  // namespace

void rutas_de_ajustes(Rutas& api) {
  api.agregar("GET", "/api/negocio/ajustes", Acceso::sesion, al_dia(leer_ajustes));
  api.agregar("PUT", "/api/negocio/ajustes/cuentas-rescate", Acceso::sesion, al_dia(guardar_cuentas),
              "negocio.cuentasRescate");
  api.agregar("PUT", "/api/negocio/ajustes/confirmacion-muro", Acceso::sesion, al_dia(confirmar_muro),
              "negocio.cuentasRescate");
}
