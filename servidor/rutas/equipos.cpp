// The business's enrolled devices: the list, one device with its pending
// orders and audit trail, orders, the offline unlock code, the client's
// consent, the name, unlinking, and the street plan around its position.
// Every route first brings the simulated phones up to the server's time.
//
// The program window also reads the list to learn that the server
// answers, so a role that may not see the devices gets an empty list
// rather than a refusal: it learns nothing about them and its window does
// not count itself offline.
#include "areas.hpp"
#include "codigos_offline.hpp"
#include "cripto.hpp"
#include "equipos.hpp"
#include "equipos_al_dia.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "ordenes.hpp"
#include "plano.hpp"
#include "respuestas.hpp"
#include "simulacion.hpp"
#include "validar_equipos.hpp"

namespace {
constexpr int ENTRADAS_DE_AUDITORIA = 50;

Respuesta sin_equipo() { return error_api(404, "no_encontrado", "Ese equipo no está en la lista del negocio."); }

Respuesta liberado() {
  return error_api(409, "equipo_liberado", "Este equipo ya fue liberado: el negocio ya no lo administra.");
}

// Where a client's phone is belongs to whoever may ask for it (the
// permission of the locate order): for the other roles the device, its
// trail and its plan carry no position.
constexpr const char* PERMISO_DE_LOCALIZAR = "equipos.ordenes";

json item_para(const Pedido& p, Base& base, const Equipo& equipo, std::int64_t ahora_ms) {
  json item = equipo_json(base, equipo, ahora_ms);
  if (!rol_puede(p.sesion->rol, PERMISO_DE_LOCALIZAR))
    for (const char* clave : {"lastLat", "lastLon", "lastAccuracyM", "lastLocationAt"}) item.erase(clave);
  return item;
}

json auditoria_para(const Pedido& p, Base& base, const std::string& equipo_id) {
  json lista = auditoria_json(base, equipo_id, ENTRADAS_DE_AUDITORIA);
  if (!rol_puede(p.sesion->rol, PERMISO_DE_LOCALIZAR))
    for (auto& entrada : lista)
      if (entrada["detail"].is_object())
        for (const char* clave : {"lat", "lon", "accuracyM"}) entrada["detail"].erase(clave);
  return lista;
}

Respuesta listar_equipos(Estado& e, const Pedido& p) {
  json lista = json::array();
  if (!rol_puede(p.sesion->rol, "equipos.ver")) return con_json(200, lista);
  for (const auto& equipo : equipos_del_negocio(e.base(), p.sesion->negocio_id))
    lista.push_back(item_para(p, e.base(), equipo, e.ahora()));
  return con_json(200, lista);
}

Respuesta ver_equipo(Estado& e, const Pedido& p) {
  auto equipo = buscar_equipo(e.base(), p.sesion->negocio_id, p.parametros[0]);
  if (!equipo) return sin_equipo();
  return con_json(200, {{"device", item_para(p, e.base(), *equipo, e.ahora())},
                        {"pendingCommands", pendientes_json(e.base(), equipo->id)},
                        {"lastAudit", auditoria_para(p, e.base(), equipo->id)}});
}

// The optional pause date of an unlock: nullopt in `fecha` when absent.
bool leer_pausa(const json& c, std::optional<std::string>& fecha, Respuesta& error) {
  auto it = c.find("pausaHasta");
  if (it == c.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = error_datos("pausaHasta", "Elegí una fecha de hoy a 30 días.");
    return false;
  }
  fecha = it->get<std::string>();
  return true;
}

Respuesta mandar_orden(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* tipo = texto_de(*c, "type");
  const std::string* motivo = texto_de(*c, "reason");
  if (!tipo) return error_datos("type", "Falta decir qué orden se manda.");
  if (!motivo) return error_datos("reason", "La orden lleva un motivo de hasta 200 letras.");
  // Releasing gives the phone away for good: the release permission, not
  // just the one for everyday orders.
  if (*tipo == "RELEASE" && !rol_puede(p.sesion->rol, "equipos.liberar")) return error_permiso();
  OrdenNueva orden{.negocio_id = p.sesion->negocio_id,
                   .equipo_id = p.parametros[0],
                   .tipo = *tipo,
                   .motivo = *motivo,
                   .carga = c->value("payload", json()),
                   .usuario_id = p.sesion->usuario_id};
  if (!leer_pausa(*c, orden.pausa_hasta, error)) return error;
  Transaccion t(e.base());
  auto id = crear_orden(e.base(), orden, e.ahora());
  if (!id) return respuesta_de_rechazo(id.error());
  t.confirmar();
  return con_json(201, {{"commandId", *id}});
}

// The code also goes out as an unlock order: a phone with internet
// unlocks by itself and the code is never needed.
Respuesta pedir_codigo(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto equipo = buscar_equipo(e.base(), p.sesion->negocio_id, p.parametros[0]);
  if (!equipo) return sin_equipo();
  if (equipo->liberado_ms) return liberado();
  if (equipo->estado_deseado != "RESTRICTED" && equipo->estado_reportado != "RESTRICTED")
    return error_api(409, "equipo_no_bloqueado", "Este equipo no está bloqueado: no hace falta un código.");
  const std::string* motivo = texto_de(*c, "motivo");
  std::string limpio = motivo ? std::string(recortar(*motivo)) : "";
  if (caracteres(limpio) < 3 || caracteres(limpio) > 200)
    return error_datos("motivo", "Escribí por qué se desbloquea, de 3 a 200 letras.");
  OrdenNueva orden{.negocio_id = equipo->negocio_id,
                   .equipo_id = equipo->id,
                   .tipo = "UNLOCK",
                   .motivo = "desbloqueo con código sin internet",
                   .usuario_id = p.sesion->usuario_id};
  if (!leer_pausa(*c, orden.pausa_hasta, error)) return error;
  Transaccion t(e.base());
  auto id = crear_orden(e.base(), orden, e.ahora());
  if (!id) return respuesta_de_rechazo(id.error());
  std::string codigo = emitir_codigo_offline(e.base(), equipo->id, e.ahora());
  anotar_en_auditoria(e.base(), equipo->id, *id, "OFFLINE_CODE_ISSUED", {{"motivo", limpio}}, p.sesion->usuario_id,
                      e.ahora());
  t.confirmar();
  return con_json(
      201, {{"codigo", codigo}, {"formateado", codigo.substr(0, 4) + " " + codigo.substr(4)}, {"commandId", *id}});
}

Respuesta anotar_consentimiento(Estado& e, const Pedido& p) {
  Respuesta error;
  if (!p.cuerpo_legible || !p.cuerpo) return error_cuerpo_invalido();
  auto registro = consentimiento_valido(*p.cuerpo, error);
  if (!registro) return error;
  auto equipo = buscar_equipo(e.base(), p.sesion->negocio_id, p.parametros[0]);
  if (!equipo) return sin_equipo();
  if (equipo->liberado_ms) return liberado();
  Transaccion t(e.base());
  equipo->consentimiento = *registro;
  guardar_equipo(e.base(), *equipo);
  anotar_en_auditoria(e.base(), equipo->id, std::nullopt, "CONSENT_RECORDED", *registro, p.sesion->usuario_id,
                      e.ahora());
  t.confirmar();
  return con_json(200, item_para(p, e.base(), *equipo, e.ahora()));
}

Respuesta renombrar(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  bool ok = true;
  auto etiqueta = texto_opcional(*c, "etiqueta", 80, ok);
  if (!ok || !c->contains("etiqueta")) return error_datos("etiqueta", "El nombre va hasta 80 letras.");
  auto equipo = buscar_equipo(e.base(), p.sesion->negocio_id, p.parametros[0]);
  if (!equipo) return sin_equipo();
  Transaccion t(e.base());
  equipo->etiqueta = etiqueta;
  guardar_equipo(e.base(), *equipo);
  anotar_en_auditoria(e.base(), equipo->id, std::nullopt, "RENAMED",
                      {{"etiqueta", etiqueta ? json(*etiqueta) : json(nullptr)}}, p.sesion->usuario_id, e.ahora());
  t.confirmar();
  return con_json(200, item_para(p, e.base(), *equipo, e.ahora()));
}

// Only for a phone that will not answer again: one that still reports is
// released instead, so that it leaves without restrictions.
Respuesta desvincular(Estado& e, const Pedido& p) {
  if (!p.cuerpo_legible || (p.cuerpo && !p.cuerpo->is_object())) return error_cuerpo_invalido();
  auto equipo = buscar_equipo(e.base(), p.sesion->negocio_id, p.parametros[0]);
  if (!equipo) return sin_equipo();
  if (equipo->liberado_ms) return liberado();
  json item = equipo_json(e.base(), *equipo, e.ahora());
  if (item["stale"] != true && item["releasePending"] != true && item["releaseFailed"] != true)
    return error_api(409, "equipo_en_contacto",
                     "Este teléfono todavía se reporta. Liberalo desde la lista: dar de baja sin el teléfono es "
                     "para uno que ya no va a contestar.");
  Transaccion t(e.base());
  equipo->desvinculado_ms = e.ahora();
  guardar_equipo(e.base(), *equipo);
  reemplazar_pendientes(e.base(), equipo->id, "desvinculado", e.ahora());
  anotar_en_auditoria(e.base(), equipo->id, std::nullopt, "UNLINKED", json::object(), p.sesion->usuario_id, e.ahora());
  t.confirmar();
  return sin_contenido();
}

Respuesta plano(Estado& e, const Pedido& p) {
  auto equipo = buscar_equipo(e.base(), p.sesion->negocio_id, p.parametros[0]);
  if (!equipo) return sin_equipo();
  if (!equipo->posicion) return error_api(404, "sin_ubicacion", "Este equipo todavía no reportó dónde está.");
  const Posicion& pos = *equipo->posicion;
  const double lat = static_cast<double>(pos.lat_e6) / 1e6, lon = static_cast<double>(pos.lon_e6) / 1e6;
  Plano dibujo = dibujar_plano(lat, lon, pos.precision_m);
  return con_json(200, {{"imagen", "data:image/png;base64," + a_base64(dibujo.png)},
                        {"ancho", dibujo.ancho},
                        {"alto", dibujo.alto},
                        {"zoom", dibujo.zoom},
                        {"radioPx", dibujo.radio_px},
                        {"lat", lat},
                        {"lon", lon},
                        {"precisionM", pos.precision_m},
                        {"tomadaEn", instante_iso(pos.ms)}});
}
}  // namespace

void rutas_de_equipos(Rutas& api) {
  api.agregar("GET", "/api/devices", Acceso::sesion, al_dia(listar_equipos));
  api.agregar("GET", "/api/devices/:id", Acceso::sesion, al_dia(ver_equipo), "equipos.ver");
  api.agregar("POST", "/api/devices/:id/commands", Acceso::sesion, al_dia(mandar_orden), "equipos.ordenes");
  api.agregar("POST", "/api/devices/:id/codigo-desbloqueo", Acceso::sesion, al_dia(pedir_codigo), "equipos.ordenes");
  api.agregar("PATCH", "/api/devices/:id/consentimiento", Acceso::sesion, al_dia(anotar_consentimiento),
              "equipos.alta");
  api.agregar("POST", "/api/devices/:id/desvincular", Acceso::sesion, al_dia(desvincular), "equipos.liberar");
  api.agregar("PATCH", "/api/devices/:id/etiqueta", Acceso::sesion, al_dia(renombrar), "equipos.renombrar");
  api.agregar("GET", "/api/devices/:id/mapa", Acceso::sesion, al_dia(plano), PERMISO_DE_LOCALIZAR);
}
