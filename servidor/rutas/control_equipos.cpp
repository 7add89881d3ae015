// Test-mode levers of the simulated phones behind the devices (see
// servidor/README.md): how long a phone takes to apply an order, whether it
// is silent, which orders it fails, where it is, and typing an offline
// code on its lock screen. Time itself moves with /__prueba/fecha.
#include "areas.hpp"
#include "codigos_offline.hpp"
#include "equipos.hpp"
#include "equipos_al_dia.hpp"
#include "fechas.hpp"
#include "respuestas.hpp"
#include "simulacion.hpp"

namespace {
json telefono_json(const TelefonoSimulado& t) {
  return {{"demoraMs", t.demora_ms},
          {"silencio", t.silencio},
          {"alAireDesde", instante_iso(t.al_aire_ms)},
          {"falla", t.falla},
          {"lugar",
           {{"lat", static_cast<double>(t.lugar.lat_e6) / 1e6},
            {"lon", static_cast<double>(t.lugar.lon_e6) / 1e6},
            {"precisionM", t.lugar.precision_m}}}};
}

Respuesta rechazo(const std::string& por_que) { return error_api(400, "datos_invalidos", por_que); }

Respuesta ver_telefono(Estado& e, const Pedido& p) {
  auto t = leer_telefono(e.base(), p.parametros[0]);
  return t ? con_json(200, telefono_json(*t)) : error_no_encontrado();
}

bool falla_valida(const json& f) {
  if (f.is_null()) return true;
  if (!f.is_object() || !f.value("error", json()).is_string()) return false;
  if (f.contains("tipos") && !f["tipos"].is_array()) return false;
  return !f.contains("veces") || (f["veces"].is_number_integer() && f["veces"] >= 1);
}

// {demoraMs?, silencio?, falla? ({error, tipos?, veces?} or null),
// lugar? ({lat, lon, precisionM}), exentoDeAhorro?}. A phone that comes
// back from silence reports at once and takes its waiting orders from then
// on; `exentoDeAhorro` is its agent's report of the battery exemption.
Respuesta cambiar_telefono(Estado& e, const Pedido& p) {
  auto t = leer_telefono(e.base(), p.parametros[0]);
  if (!t) return error_no_encontrado();
  if (!p.cuerpo || !p.cuerpo->is_object()) return rechazo("{demoraMs, silencio, falla, lugar}");
  const json& c = *p.cuerpo;
  if (c.contains("demoraMs") && !(c["demoraMs"].is_number_integer() && c["demoraMs"] >= 0))
    return rechazo("demoraMs: a whole number of milliseconds");
  if (c.contains("silencio") && !c["silencio"].is_boolean()) return rechazo("silencio: true or false");
  if (c.contains("exentoDeAhorro") && !c["exentoDeAhorro"].is_boolean())
    return rechazo("exentoDeAhorro: true or false");
  if (c.contains("falla") && !falla_valida(c["falla"])) return rechazo("falla: {error, tipos?, veces?} or null");
  const json lugar = c.value("lugar", json::object());
  if (!lugar.is_object() ||
      (c.contains("lugar") && !(lugar.value("lat", json()).is_number() && lugar.value("lon", json()).is_number())))
    return rechazo("lugar: {lat, lon, precisionM}");
  Transaccion tx(e.base());
  t->demora_ms = c.value("demoraMs", t->demora_ms);
  t->falla = c.value("falla", t->falla);
  if (c.contains("lugar"))
    t->lugar = {std::llround(lugar["lat"].get<double>() * 1e6), std::llround(lugar["lon"].get<double>() * 1e6),
                lugar.value("precisionM", t->lugar.precision_m), 0};
  if (c.contains("silencio") && c["silencio"] != t->silencio) {
    t->silencio = c["silencio"];
    if (!t->silencio) {
      t->al_aire_ms = e.ahora();
      if (auto q = equipo_por_id(e.base(), p.parametros[0]); q && !q->liberado_ms) {
        q->visto_ms = std::max(q->visto_ms.value_or(e.ahora()), e.ahora());
        guardar_equipo(e.base(), *q);
      }
    }
  }
  if (c.contains("exentoDeAhorro"))
    if (auto q = equipo_por_id(e.base(), p.parametros[0])) {
      q->exento_de_ahorro = c["exentoDeAhorro"].get<bool>();
      guardar_equipo(e.base(), *q);
    }
  guardar_telefono(e.base(), p.parametros[0], *t);
  tx.confirmar();
  return con_json(200, telefono_json(*t));
}

// {"codigo": "12345678"} typed on the phone's lock screen.
Respuesta teclear_codigo(Estado& e, const Pedido& p) {
  if (!equipo_por_id(e.base(), p.parametros[0])) return error_no_encontrado();
  const std::string* codigo = p.cuerpo && p.cuerpo->is_object() ? texto_de(*p.cuerpo, "codigo") : nullptr;
  if (!codigo) return rechazo("{codigo}");
  Transaccion tx(e.base());
  auto r = teclear_codigo_offline(e.base(), p.parametros[0], *codigo, e.ahora());
  tx.confirmar();
  if (r == CodigoTecleado::aceptado) return con_json(200, {{"aceptado", true}});
  return con_json(200, {{"aceptado", false}, {"motivo", r == CodigoTecleado::usado ? "usado" : "incorrecto"}});
}
}  // namespace

void registrar_control_de_equipos(Rutas& c) {
  c.agregar("GET", "/__prueba/equipos/:id/telefono", Acceso::publico, al_dia(ver_telefono));
  c.agregar("PUT", "/__prueba/equipos/:id/telefono", Acceso::publico, al_dia(cambiar_telefono));
  c.agregar("POST", "/__prueba/equipos/:id/codigo", Acceso::publico, al_dia(teclear_codigo));
}
