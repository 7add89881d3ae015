// The business's rescue accounts: the Google accounts a phone reset to
// factory settings demands before it works again, and the owner's
// acknowledgement that losing them leaves reset phones unusable. A new list
// goes out at once, as an order, to every phone still administered.
#include <map>
#include <set>

#include "areas/areas.hpp"
#include "equipos.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "ordenes.hpp"
#include "respuestas.hpp"
#include "simulacion.hpp"

namespace {
// Sent to clients as maximoCuentas; the refusal text in leer_cuentas spells the same limit as 2.
constexpr std::size_t MAXIMO_DE_CUENTAS = 2;

// Ordered by posicion, which guardar_cuentas renumbers from 1 in request order. conectadaEl is an
// empty string when no connection time is stored.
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

// Null until the owner has acknowledged the wall.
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
  // Any one of the three permissions is enough.
  const std::string& rol = p.sesion->rol;
  if (!rol_puede(rol, "equipos.alta") && !rol_puede(rol, "equipos.ordenes") &&
      !rol_puede(rol, "negocio.cuentasRescate"))
    return error_permiso();
  return con_json(200, ajustes_json(e.base(), p.sesion->negocio_id));
}

struct Cuenta {
  std::string numero, correo;
};

// On any refusal fills error and gives nullopt. An empty list is a 409 of its own, separate from
// the 400s for a missing or oversized list.
std::optional<std::vector<Cuenta>> leer_cuentas(const json& c, Respuesta& error) {
  auto it = c.find("cuentas");
  if (it == c.end() || !it->is_array()) {
    error = error_datos("cuentas", "Falta la lista de cuentas de rescate.");
    return std::nullopt;
  }
  if (it->empty()) {
    error = error_api(409, "ultima_cuenta",
                      "No se puede quitar la única cuenta de rescate: conectá primero la nueva y después quitá la "
                      "vieja, así ningún teléfono se queda sin protección en el medio.");
    return std::nullopt;
  }
  if (it->size() > MAXIMO_DE_CUENTAS) {
    error = error_datos("cuentas", "El negocio puede tener hasta 2 cuentas de rescate.");
    return std::nullopt;
  }
  std::vector<Cuenta> cuentas;
  std::set<std::string> vistos;
  for (const auto& x : *it) {
    const std::string* numero = x.is_object() ? texto_de(x, "numero") : nullptr;
    const std::string* correo = x.is_object() ? texto_de(x, "correo") : nullptr;
    // Lengths are checked before trimming: the number up to 255 bytes and the e-mail up to 254.
    // Only the number must be non-blank; the e-mail may be empty.
    if (!numero || recortar(*numero).empty() || numero->size() > 255 || !correo || correo->size() > 254) {
      error = error_datos("cuentas", "Cada cuenta de rescate lleva su número de cuenta de Google y su correo.");
      return std::nullopt;
    }
    // Duplicates are compared after trimming, so "abc" and " abc " collide.
    if (!vistos.insert(std::string(recortar(*numero))).second) {
      error = error_datos("cuentas", "Esa cuenta ya está puesta. La segunda tiene que ser una cuenta distinta.");
      return std::nullopt;
    }
    cuentas.push_back({std::string(recortar(*numero)), std::string(recortar(*correo))});
  }
  return cuentas;
}

// Every phone still administered gets the new list; those older than
// Android 11 cannot take it and are counted apart.
json propagar(Estado& e, const Pedido& p, const std::vector<Cuenta>& cuentas) {
  json numeros = json::array();
  for (const auto& c : cuentas) numeros.push_back(c.numero);
  int encolados = 0, sin_soporte = 0;
  for (const auto& q : equipos_del_negocio(e.base(), p.sesion->negocio_id)) {
    // Skips phones released, with a release underway, or that are not device owner.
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
    // A refused order is counted neither as queued nor as unsupported, so encolados plus
    // sinSoporte can be below the number of eligible phones.
    if (id) ++encolados;
  }
  return {{"encolados", encolados}, {"sinSoporte", sin_soporte}};
}

Respuesta guardar_cuentas(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto cuentas = leer_cuentas(*c, error);
  if (!cuentas) return error;
  const std::string& negocio = p.sesion->negocio_id;
  // The delete, the inserts and the FRP_SET orders all run before the single confirmar at the end.
  Transaccion t(e.base());
  // An account already connected keeps the moment it was connected.
  std::map<std::string, std::optional<std::int64_t>> conectadas;
  std::set<std::string> numeros_antes, numeros_ahora;
  auto s = e.base().consulta("SELECT numero, conectada_ms FROM cuentas_rescate WHERE negocio_id = ?1", negocio);
  while (s.paso()) {
    conectadas[s.texto(0)] = s.es_nulo(1) ? std::nullopt : std::optional(s.entero(1));
    numeros_antes.insert(s.texto(0));
  }
  for (const auto& a : *cuentas) numeros_ahora.insert(a.numero);
  // Delete and reinsert renumbers positions. With A stored at t1 and the request [B, A], B goes in
  // at position 1 with now and A at position 2 keeping t1.
  e.base().cambiar("DELETE FROM cuentas_rescate WHERE negocio_id = ?1", negocio);
  std::int64_t posicion = 0;
  for (const auto& cuenta : *cuentas) {
    auto it = conectadas.find(cuenta.numero);
    std::optional<std::int64_t> cuando = it != conectadas.end() ? it->second : std::optional(e.ahora());
    e.base().cambiar(
        "INSERT INTO cuentas_rescate(negocio_id, posicion, numero, correo, conectada_ms) VALUES (?1, ?2, ?3, ?4, ?5)",
        negocio, ++posicion, cuenta.numero, cuenta.correo, cuando ? Valor(*cuando) : Valor(nullptr));
  }
  json r = ajustes_json(e.base(), negocio);
  // Orders go out only when the set of numbers changes; reordering or editing only an e-mail gives
  // null and queues nothing.
  r["propagacion"] = numeros_antes == numeros_ahora ? json(nullptr) : propagar(e, p, *cuentas);
  t.confirmar();
  return con_json(200, r);
}

// The first acknowledgement stands; asking again changes nothing.
Respuesta confirmar_muro(Estado& e, const Pedido& p) {
  // A body may be absent, but if one is sent it must be an object.
  if (!p.cuerpo_legible || (p.cuerpo && !p.cuerpo->is_object())) return error_cuerpo_invalido();
  // INSERT OR IGNORE keeps the first acknowledgement's time on every later call.
  e.base().cambiar("INSERT OR IGNORE INTO muro_confirmado(negocio_id, ms) VALUES (?1, ?2)", p.sesion->negocio_id,
                   e.ahora());
  return con_json(200, {{"confirmacion", confirmacion_json(e.base(), p.sesion->negocio_id)}});
}
}  // namespace

void rutas_de_ajustes(Rutas& api) {
  // Reading takes no route permission because leer_ajustes checks its three permissions itself;
  // both writes need negocio.cuentasRescate.
  api.agregar("GET", "/api/negocio/ajustes", Acceso::sesion, al_dia(leer_ajustes));
  api.agregar("PUT", "/api/negocio/ajustes/cuentas-rescate", Acceso::sesion, al_dia(guardar_cuentas),
              "negocio.cuentasRescate");
  api.agregar("PUT", "/api/negocio/ajustes/confirmacion-muro", Acceso::sesion, al_dia(confirmar_muro),
              "negocio.cuentasRescate");
}
