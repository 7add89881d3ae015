// Enrolments: the one-time ticket the program hands to a phone's agent,
// the enrolment's state as the interface polls it, and the agent's
// registration with that ticket, which creates the device (or takes the
// place of a listed one).
//
// The ticket is the agent's only credential. It is answered once, to the
// request that created it, and kept only as a digest: never in a log, the
// request log or another answer. It serves once, for its own business.
#include "areas.hpp"
#include "cartera.hpp"
#include "cripto.hpp"
#include "equipos.hpp"
#include "equipos_al_dia.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "ordenes.hpp"
#include "respuestas.hpp"
#include "simulacion.hpp"
#include "validar_equipos.hpp"

namespace {
// Long enough for a slow install on the shop's counter.
constexpr std::int64_t VIGENCIA_DEL_BOLETO_MS = 60 * 60'000;

struct Alta {
  std::string id, negocio_id, usuario_id, estado;
  std::int64_t creada_ms = 0, vence_ms = 0;
  std::optional<std::string> etiqueta, credito_id, serial_adb, reemplaza_id, equipo_id, motivo, mensaje;
  json consentimiento;
};

const char* const COLUMNAS_ALTA =
    "id, negocio_id, usuario_id, estado, creada_ms, vence_ms, etiqueta, credito_id, serial_adb, reemplaza_id, "
    "equipo_id, motivo, mensaje, consentimiento";

std::optional<Alta> leer_alta(Sentencia s) {
  if (!s.paso()) return std::nullopt;
  Alta a{s.texto(0),           s.texto(1),           s.texto(2),          s.texto(3),          s.entero(4),
         s.entero(5),          s.texto_opcional(6),  s.texto_opcional(7), s.texto_opcional(8), s.texto_opcional(9),
         s.texto_opcional(10), s.texto_opcional(11), s.texto_opcional(12)};
  a.consentimiento = leer_json(s.texto(13)).value_or(nullptr);
  return a;
}

json opcional(const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); }

// The 43 characters of 32 bytes in unpadded URL-safe base64, as the
// program checks them before delivery.
bool forma_de_boleto(const std::string& b) {
  if (b.size() != 43) return false;
  for (char c : b)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

Respuesta crear_alta(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  auto negocio = negocio_json(e.base(), p.sesion->negocio_id, e.ahora());
  if (!negocio) return error_no_encontrado();
  if ((*negocio)["correoVerificado"] != true)
    return error_api(403, "correo_sin_verificar",
                     "Falta verificar el correo del negocio. Hasta entonces no se pueden dar de alta equipos.");
  if ((*negocio)["puedeDarDeAlta"] != true)
    return error_api(403, "altas_cerradas", "Hoy el servidor no está aceptando altas nuevas para este negocio.");
  auto consentimiento = consentimiento_valido(c->value("consentimiento", json()), error);
  if (!consentimiento) return error;
  if ((*consentimiento)["firmado"] != true)
    return error_datos("consentimiento", "Falta que el cliente firme la autorización de bloqueo.");
  bool ok_etiqueta, ok_credito, ok_serial, ok_reemplazo;
  auto etiqueta = texto_opcional(*c, "etiqueta", 80, ok_etiqueta);
  auto credito = texto_opcional(*c, "creditoId", 64, ok_credito);
  auto serial = texto_opcional(*c, "serialAdb", 64, ok_serial);
  auto reemplaza = texto_opcional(*c, "reemplazaDeviceId", 64, ok_reemplazo);
  if (!ok_etiqueta) return error_datos("etiqueta", "El nombre va hasta 80 letras.");
  if (!ok_credito || !ok_serial || !ok_reemplazo) return error_cuerpo_invalido();
  if (credito && !admite_equipos(e.base(), p.sesion->negocio_id, *credito))
    return error_datos("creditoId", "Ese crédito no está entre los abiertos del negocio. Elegí otro de la lista.");
  if (reemplaza) {
    // Putting a phone in place of a listed one takes that one away: the
    // release permission, as the interface asks.
    if (!rol_puede(p.sesion->rol, "equipos.liberar")) return error_permiso();
    auto viejo = buscar_equipo(e.base(), p.sesion->negocio_id, *reemplaza);
    if (!viejo) return error_api(404, "no_encontrado", "Ese equipo no está en la lista del negocio.");
    if (viejo->liberado_ms)
      return error_api(409, "equipo_liberado", "Este equipo ya fue liberado: el negocio ya no lo administra.");
  }
  std::string id = id_nuevo(), boleto = token_nuevo();
  const std::int64_t vence = e.ahora() + VIGENCIA_DEL_BOLETO_MS;
  e.base().cambiar(
      "INSERT INTO altas(id, negocio_id, usuario_id, boleto_hash, creada_ms, vence_ms, estado, etiqueta, "
      "credito_id, serial_adb, reemplaza_id, consentimiento) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'pendiente', ?7, ?8, "
      "?9, ?10, ?11)",
      id, p.sesion->negocio_id, p.sesion->usuario_id, sha256_hex(boleto), e.ahora(), vence, etiqueta, credito, serial,
      reemplaza, volcar(*consentimiento));
  return con_json(201, {{"id", id}, {"boleto", boleto}, {"venceAt", instante_iso(vence)}});
}

Respuesta estado_de_alta(Estado& e, const Pedido& p) {
  auto alta = leer_alta(
      e.base().consulta(std::string("SELECT ") + COLUMNAS_ALTA + " FROM altas WHERE id = ?1 AND negocio_id = ?2",
                        p.parametros[0], p.sesion->negocio_id));
  if (!alta) return error_api(404, "no_encontrado", "No encontramos ese alta.");
  json r = {{"id", alta->id},
            {"estado", alta->estado},
            {"deviceId", alta->estado == "usado" ? opcional(alta->equipo_id) : json(nullptr)},
            {"creadaAt", instante_iso(alta->creada_ms)},
            {"venceAt", instante_iso(alta->vence_ms)}};
  if (alta->estado == "rechazado") {
    r["motivo"] = opcional(alta->motivo);
    r["mensaje"] = opcional(alta->mensaje);
  }
  return con_json(200, r);
}

std::string nombre_de(const Equipo& q) {
  if (q.etiqueta && !q.etiqueta->empty()) return *q.etiqueta;
  if (q.serial && !q.serial->empty()) return *q.serial;
  return q.id.substr(q.id.size() > 6 ? q.id.size() - 6 : 0);
}

std::string serial_normal(const std::optional<std::string>& s) {
  std::string t(recortar(s.value_or("")));
  for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return t;
}

// Android 11 brought the protection the rescue accounts rely on.
bool admite_muro(const std::optional<std::string>& version) {
  if (!version || version->empty() || !std::isdigit(static_cast<unsigned char>((*version)[0]))) return true;
  return std::stoi(version->substr(0, version->find_first_not_of("0123456789"))) >= 11;
}

struct Identidad {
  std::optional<std::string> serial, imei, fabricante, modelo, version;
};

// The enrolment ends refused: the ticket was good, the registration not.
Respuesta rechazar(Estado& e, const Alta& alta, std::string_view motivo, std::string_view mensaje) {
  e.base().cambiar("UPDATE altas SET estado = 'rechazado', motivo = ?2, mensaje = ?3, usada_ms = ?4 WHERE id = ?1",
                   alta.id, motivo, mensaje, e.ahora());
  return error_api(409, motivo, mensaje, {{"boletoTomado", true}});
}

// A device of the business, other than the one being replaced, that is
// this phone: same serial and still administered.
std::optional<Equipo> mismo_telefono(Estado& e, const Alta& alta, const std::string& serial) {
  if (serial.empty()) return std::nullopt;
  for (const auto& q : equipos_del_negocio(e.base(), alta.negocio_id))
    if (!q.liberado_ms && q.id != alta.reemplaza_id.value_or("") && serial_normal(q.serial) == serial) return q;
  return std::nullopt;
}

// The phone as it is now, over the record it replaces (or a new one).
Equipo equipo_registrado(Estado& e, const Alta& alta, const Identidad& yo, std::optional<Equipo> viejo) {
  Equipo q = viejo.value_or(Equipo{});
  if (!viejo) {
    q.id = id_nuevo();
    q.negocio_id = alta.negocio_id;
  }
  q.serial = yo.serial ? yo.serial : alta.serial_adb;
  q.imei = yo.imei;
  q.fabricante = yo.fabricante;
  q.modelo = yo.modelo;
  q.version_android = yo.version;
  if (alta.etiqueta) q.etiqueta = alta.etiqueta;
  if (alta.credito_id) q.credito_id = alta.credito_id;
  q.consentimiento = alta.consentimiento;
  q.estado_deseado = q.estado_reportado = "ACTIVE";
  q.es_dueno = true;
  q.creado_ms = e.ahora();
  q.visto_ms = e.ahora();
  q.frp_activo = q.oem_desbloqueo = false;
  q.frp_soportado = admite_muro(yo.version);
  q.segundo_plano_sano = q.exento_de_ahorro = q.bloqueado_por_mora = std::nullopt;
  q.contacto_ms = q.contacto_en_ms = std::nullopt;
  q.intentos_offline = 0;
  q.posicion = std::nullopt;
  return q;
}

Respuesta registrar(Estado& e, const Alta& alta, const Identidad& yo) {
  std::optional<Equipo> viejo;
  if (alta.reemplaza_id) {
    viejo = buscar_equipo(e.base(), alta.negocio_id, *alta.reemplaza_id);
    if (!viejo || viejo->liberado_ms)
      return rechazar(e, alta, "equipo_no_disponible",
                      "El equipo que este teléfono iba a reemplazar ya no está en la lista. Volvé a configurarlo "
                      "eligiendo otro, o como un equipo nuevo.");
  }
  if (auto otro = mismo_telefono(e, alta, serial_normal(yo.serial ? yo.serial : alta.serial_adb)))
    return rechazar(e, alta, "equipo_ya_registrado",
                    "Este teléfono ya está en tu lista de equipos como «" + nombre_de(*otro) +
                        "». Para volver a configurarlo, elegí cuál de tus equipos es y se reprovisiona esa fila.");
  Equipo q = equipo_registrado(e, alta, yo, viejo);
  guardar_equipo(e.base(), q);
  // The device list shows the credit it was enrolled onto at once.
  if (q.credito_id) resumir_credito_en_equipos(e.base(), *q.credito_id);
  guardar_telefono(e.base(), q.id, telefono_nuevo(e.base(), q.negocio_id, q.id, e.ahora()));
  if (viejo) {
    // The new agent knows nothing of the old one's orders or codes.
    reemplazar_pendientes(e.base(), q.id, "reprovisionado", e.ahora());
    e.base().cambiar("DELETE FROM codigos_offline WHERE equipo_id = ?1", q.id);
  }
  anotar_en_auditoria(e.base(), q.id, std::nullopt, viejo ? "REPROVISIONED" : "ENROLLED", {{"altaId", alta.id}},
                      alta.usuario_id, e.ahora());
  e.base().cambiar("UPDATE altas SET estado = 'usado', equipo_id = ?2, usada_ms = ?3 WHERE id = ?1", alta.id, q.id,
                   e.ahora());
  return con_json(200, {{"deviceId", q.id}});
}

// An agent presents a ticket again when the answer never reached it (its
// phone's internet or the cable went meanwhile): the phone this ticket
// registered gets its device again, so neither side loops on a refusal.
std::optional<std::string> registrado_con_este_boleto(Estado& e, const Alta& alta, const Identidad& yo) {
  if (alta.estado != "usado" || !alta.equipo_id) return std::nullopt;
  const std::string serial = serial_normal(yo.serial ? yo.serial : alta.serial_adb);
  auto q = buscar_equipo(e.base(), alta.negocio_id, *alta.equipo_id);
  if (serial.empty() || !q || q->liberado_ms || serial_normal(q->serial) != serial) return std::nullopt;
  return q->id;
}

Respuesta registro_del_agente(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* boleto = texto_de(*c, "boleto");
  if (!boleto || !forma_de_boleto(*boleto))
    return error_api(400, "boleto_invalido", "Ese permiso de registro no tiene la forma de uno.");
  Identidad yo;
  bool ok[5];
  yo.serial = texto_opcional(*c, "serial", 64, ok[0]);
  yo.imei = texto_opcional(*c, "imei", 32, ok[1]);
  yo.fabricante = texto_opcional(*c, "manufacturer", 64, ok[2]);
  yo.modelo = texto_opcional(*c, "model", 64, ok[3]);
  yo.version = texto_opcional(*c, "androidVersion", 16, ok[4]);
  for (bool bien : ok)
    if (!bien) return error_cuerpo_invalido();
  Transaccion t(e.base());
  auto alta = leer_alta(e.base().consulta(std::string("SELECT ") + COLUMNAS_ALTA + " FROM altas WHERE boleto_hash = ?1",
                                          sha256_hex(*boleto)));
  if (!alta) return error_api(404, "boleto_invalido", "Ese permiso de registro no existe.");
  if (alta->estado == "vencido")
    return error_api(410, "boleto_vencido", "El permiso de registro venció antes de que el teléfono lo usara.");
  if (auto mismo = registrado_con_este_boleto(e, *alta, yo)) return con_json(200, {{"deviceId", *mismo}});
  if (alta->estado != "pendiente") return error_api(409, "boleto_usado", "Ese permiso de registro ya se usó.");
  Respuesta r = registrar(e, *alta, yo);
  t.confirmar();
  return r;
}
}  // namespace

void rutas_de_altas(Rutas& api) {
  api.agregar("POST", "/api/altas", Acceso::sesion, al_dia(crear_alta), "equipos.alta");
  api.agregar("GET", "/api/altas/:id", Acceso::sesion, al_dia(estado_de_alta), "equipos.alta");
  // The agent on the phone: no session, the ticket is its credential.
  api.agregar("POST", "/api/agente/registro", Acceso::publico, al_dia(registro_del_agente));
}
