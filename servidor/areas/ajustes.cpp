// The business's rescue accounts: the Google accounts a phone reset to
// factory settings demands before it works again, and the owner's
// acknowledgement that losing them leaves reset phones unusable. Accounts
// come one at a time, each proved by Google's ID token, and go one at a
// time, never the last; every change goes out at once, as an order, to every
// phone still administered.
#include "areas/areas.hpp"
#include "equipos.hpp"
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
      "SELECT numero, correo, conectada_ms FROM cuentas_rescate WHERE negocio_id = ?1 ORDER BY posicion",
      negocio_id);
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
                          {.negocio_id = q.negocio_id, .equipo_id = q.id, .tipo = "FRP_SET",
                           .motivo = "cambio de las cuentas de rescate del negocio",
                           .carga = {{"accountIds", numeros}}, .usuario_id = p.sesion->usuario_id},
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

bool ya_puesta(Base& base, const std::string& negocio_id, const std::string& numero) {
  auto s = base.consulta("SELECT 1 FROM cuentas_rescate WHERE negocio_id = ?1 AND numero = ?2", negocio_id, numero);
  return s.paso();
}

std::int64_t cuantas_cuentas(Base& base, const std::string& negocio_id) {
  auto s = base.consulta("SELECT COUNT(*) FROM cuentas_rescate WHERE negocio_id = ?1", negocio_id);
  s.paso();
  return s.entero(0);
}

// The account is the one a Google ID token names, checked here: an account
// number sent bare could lock every reset phone behind an account nobody
// holds. One account per request, so two people changing the list at once
// never undo each other.
Respuesta agregar_cuenta(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* token = texto_de(*c, "idToken");
  if (!token || token->empty() || token->size() > 16384)
    return error_datos("idToken", "Falta la prueba de Google de la cuenta que se conectó.");
  if (!e.opciones.google_claves)
    return error_api(503, "sin_google",
                     "Este servidor no tiene cómo comprobar cuentas de Google, así que no puede tomar cuentas de "
                     "rescate.");
  auto cuenta = verificar_id_token(*token, e.opciones.claves_google, e.opciones.google_cliente, e.ahora());
  if (!cuenta)
    return error_api(400, "prueba_invalida",
                     "Google no confirmó esa cuenta, o la confirmación ya venció. Conectala de nuevo.",
                     {{"motivo", cuenta.error()}});
  const std::string& negocio = p.sesion->negocio_id;
  if (ya_puesta(e.base(), negocio, cuenta->numero)) {
    std::string cual = cuenta->correo.empty() ? "" : " (" + cuenta->correo + ")";
    return error_api(409, "ya_puesta",
                     "Esa cuenta" + cual +
                         " ya está puesta. La segunda tiene que ser una cuenta distinta: si son la misma, no hay "
                         "repuesto.");
  }
  const std::int64_t hay = cuantas_cuentas(e.base(), negocio);
  if (hay >= static_cast<std::int64_t>(MAXIMO_DE_CUENTAS))
    return error_api(409, "sin_lugar",
                     "El negocio ya tiene " + std::to_string(MAXIMO_DE_CUENTAS) +
                         " cuentas de rescate. Quitá una antes de conectar otra.");
  if (hay == 0 && confirmacion_json(e.base(), negocio).is_null())
    return error_api(409, "falta_confirmacion",
                     "Antes de la primera cuenta hay que aceptar que, si se pierde el acceso a estas cuentas, los "
                     "equipos que se restablezcan quedan inservibles para siempre.");
  Transaccion t(e.base());
  auto s = e.base().consulta("SELECT COALESCE(MAX(posicion), 0) FROM cuentas_rescate WHERE negocio_id = ?1", negocio);
  s.paso();
  e.base().cambiar(
      "INSERT INTO cuentas_rescate(negocio_id, posicion, numero, correo, conectada_ms) VALUES (?1, ?2, ?3, ?4, ?5)",
      negocio, s.entero(0) + 1, cuenta->numero, cuenta->correo, e.ahora());
  Respuesta r = cambiadas(e, p);
  t.confirmar();
  return r;
}

// The only account stays: a phone reset without one would take any Google
// account, and so be anyone's.
Respuesta quitar_cuenta(Estado& e, const Pedido& p) {
  const std::string& negocio = p.sesion->negocio_id;
  const std::string& numero = p.parametros.at(0);
  if (!ya_puesta(e.base(), negocio, numero))
    return error_api(404, "no_encontrado", "Esa cuenta ya no está entre las de rescate: alguien la quitó antes.");
  if (cuantas_cuentas(e.base(), negocio) <= 1)
    return error_api(409, "ultima_cuenta",
                     "No se puede quitar la única cuenta de rescate: conectá primero la nueva y después quitá la "
                     "vieja, así ningún teléfono se queda sin protección en el medio.");
  Transaccion t(e.base());
  e.base().cambiar("DELETE FROM cuentas_rescate WHERE negocio_id = ?1 AND numero = ?2", negocio, numero);
  Respuesta r = cambiadas(e, p);
  t.confirmar();
  return r;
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
  api.agregar("POST", "/api/negocio/ajustes/cuentas-rescate", Acceso::sesion, al_dia(agregar_cuenta),
              "negocio.cuentasRescate");
  api.agregar("DELETE", "/api/negocio/ajustes/cuentas-rescate/:numero", Acceso::sesion, al_dia(quitar_cuenta),
              "negocio.cuentasRescate");
  api.agregar("PUT", "/api/negocio/ajustes/confirmacion-muro", Acceso::sesion, al_dia(confirmar_muro),
              "negocio.cuentasRescate");
}
