/*
 * Keeps the server's shared state and runs each request through one pipeline. The catch-all
 * handlers hand each request to atender. Outside the control routes, atender logs the request and
 * takes any matching fault under the lock. It may then hold, delay or cut the request, builds the
 * answer from the fault, the control table, the API or the web folder, and passes it to entregar.
 * Route patterns and request paths are both split and decoded by segmentos_de, so they compare on
 * the same terms.
 */
#include "nucleo.hpp"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "entrega.hpp"
#include "fechas.hpp"
#include "negocio.hpp"
#include "respuestas.hpp"
#include "semilla.hpp"
#include "sesiones.hpp"
#include "web.hpp"

namespace {
// Routes an outdated program must still reach: the update check and the
// version answer tell it where to go; the journal keeps its diagnostics.
bool fuera_de_la_puerta(const std::vector<std::string>& s) {
  // Only the bare journal path is let through; anything beneath it still meets the gate.
  if (s == std::vector<std::string>{"api", "diario"}) return true;
  return s.size() == 3 && s[0] == "api" && s[1] == "escritorio" && (s[2] == "actualizacion" || s[2] == "version");
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits the raw path and decodes each segment on its own, so an encoded
// "/" can never join two segments. Refuses dot segments, separators inside
// a segment and bad escapes: such a path never reaches a route.
std::optional<std::vector<std::string>> segmentos_de(std::string_view objetivo) {
  auto ruta = objetivo.substr(0, objetivo.find('?'));
  if (ruta.empty() || ruta[0] != '/') return std::nullopt;
  std::vector<std::string> segmentos;
  if (ruta == "/") return segmentos;
  std::size_t inicio = 1;
  // The <= keeps a trailing slash as a last, empty segment: "/api/" gives {"api", ""}, and no
  // placeholder matches an empty segment.
  while (inicio <= ruta.size()) {
    auto fin = std::min(ruta.find('/', inicio), ruta.size());
    std::string s;
    for (std::size_t i = inicio; i < fin; ++i) {
      if (ruta[i] != '%') {
        s += ruta[i];
        continue;
      }
      // An escape needs two hex digits inside its own segment. "%4" at a segment's end, or "%zz",
      // refuses the whole path; "%41" becomes "A".
      if (i + 2 >= fin || hex(ruta[i + 1]) < 0 || hex(ruta[i + 2]) < 0) return std::nullopt;
      s += static_cast<char>(hex(ruta[i + 1]) * 16 + hex(ruta[i + 2]));
      i += 2;
    }
    // This is tested after decoding, so "%2e%2e" and "%2F" are caught too; the length 3 keeps the
    // NUL in the set.
    if (s == "." || s == ".." || s.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
      return std::nullopt;
    segmentos.push_back(std::move(s));
    inicio = fin + 1;
  }
  return segmentos;
}

// Still encoded, as the paths of faults are written.
std::string ruta_cruda(const httplib::Request& req) { return req.target.substr(0, req.target.find('?')); }

bool empieza(const std::vector<std::string>& s, const char* primero) { return !s.empty() && s[0] == primero; }

// Parts are split at ";" and trimmed, and the first one with that name wins. An absent cookie
// gives an empty string, which ejecutar treats as no cookie.
std::string valor_de_cookie(const std::string& cookies, std::string_view nombre) {
  std::size_t inicio = 0;
  while (inicio < cookies.size()) {
    auto fin = std::min(cookies.find(';', inicio), cookies.size());
    std::string_view parte = recortar(std::string_view(cookies).substr(inicio, fin - inicio));
    auto igual = parte.find('=');
    if (igual != std::string_view::npos && parte.substr(0, igual) == nombre)
      return std::string(parte.substr(igual + 1));
    inicio = fin + 1;
  }
  return {};
}
}  // namespace

// ---- Estado ----

std::int64_t inicio_del_reloj_de_prueba(std::int64_t ahora_ms) {
  return inicio_de_prueba(ahora_ms, ZONA_PREDETERMINADA, cobranza_por_defecto()["horaEvaluacion"].get<int>());
}

Estado::Estado(Opciones o, std::unique_ptr<Base> base, json semilla)
    : opciones(std::move(o)), base_(std::move(base)), semilla_(std::move(semilla)) {
  actualizaciones = semilla_["actualizaciones"];
  diario = json::array();
}

std::int64_t Estado::ahora() const { return detenido_ms_ ? *detenido_ms_ : ::ahora_ms() + desfase_ms_; }

void Estado::fijar_ahora(std::optional<std::int64_t> ms) {
  detenido_ms_.reset();
  // The offset makes ahora() read `ms` at this moment and run on from there: a value one hour
  // ahead of real time gives 3600000. nullopt goes back to real time.
  desfase_ms_ = ms ? *ms - ::ahora_ms() : 0;
}

void Estado::detener_en(std::int64_t ms) { detenido_ms_ = ms; }

void Estado::enviar_correo(const std::string& para, const std::string& asunto, const std::string& codigo) {
  correos_.push_back({{"para", para}, {"asunto", asunto}, {"codigo", codigo}, {"ms", ahora()}});
  std::cerr << "correo para " << para << ": " << asunto << " (código " << codigo << ")\n";
}

// Held requests wait for the counter to differ from the value they saw, so one call releases every
// request held so far and none held later.
void Estado::soltar_retenidos() {
  ++sueltas;
  al_soltar.notify_all();
}

void Estado::reiniciar() {
  // The clock is set before seeding, so the seed is dated by the new test clock.
  soltar_retenidos();
  fijar_ahora(inicio_del_reloj_de_prueba(::ahora_ms()));
  sembrar(*base_, semilla_, ahora());
  actualizaciones = semilla_["actualizaciones"];
  diario = json::array();
  diario_visto.clear();
  limitador.vaciar();
  correos_.clear();
  pedidos.vaciar();
  fallas.vaciar();
}

// ---- Pedido ----

std::string Pedido::consulta(const std::string& nombre) const { return http.get_param_value(nombre); }

std::string Pedido::cabecera(const std::string& nombre) const { return http.get_header_value(nombre); }

std::string Pedido::direccion() const { return http.remote_addr; }

// ---- Rutas ----

void Rutas::agregar(std::string metodo, std::string_view patron, Acceso acceso, Manejador manejador,
                    std::string permiso) {
  // Patterns are parsed like request paths; a pattern that parse refuses is a programming error.
  auto segmentos = segmentos_de(patron);
  if (!segmentos) throw std::logic_error("patron de ruta invalido");
  rutas_.push_back({std::move(metodo), std::move(*segmentos), acceso, std::move(permiso), std::move(manejador)});
}

Rutas::Hallazgo Rutas::buscar(std::string_view metodo, const std::vector<std::string>& segmentos) const {
  Hallazgo h;
  // Rows are tried in the order they were added, and the first full match wins.
  for (const auto& r : rutas_) {
    if (r.patron.size() != segmentos.size()) continue;
    std::vector<std::string> parametros;
    bool coincide = true;
    for (std::size_t i = 0; i < segmentos.size() && coincide; ++i) {
      bool variable = r.patron[i].starts_with(':');
      // A placeholder takes any non-empty segment, already decoded.
      coincide = variable ? !segmentos[i].empty() : r.patron[i] == segmentos[i];
      if (variable) parametros.push_back(segmentos[i]);
    }
    if (!coincide) continue;
    bool mismo = r.metodo == metodo || (metodo == "HEAD" && r.metodo == "GET");
    if (!mismo) {
      // Remembered for a 405, but the search goes on: a later row of the same shape may accept
      // this method.
      h.otro_metodo = true;
      continue;
    }
    h.ruta = &r;
    h.parametros = std::move(parametros);
    return h;
  }
  return h;
}

// ---- Servidor ----

Servidor::Servidor(Estado& estado, bool tls, Rutas api, Rutas control)
    : estado_(estado), tls_(tls), api_(std::move(api)), control_(std::move(control)) {}

void Servidor::instalar(httplib::Server& http) {
  auto h = [this](const httplib::Request& req, httplib::Response& res) { atender(req, res); };
  http.Get(".*", h);
  http.Post(".*", h);
  http.Put(".*", h);
  http.Patch(".*", h);
  http.Delete(".*", h);
  http.Options(".*", h);
  // cpp-httplib 0.11 reads a POST, PUT, PATCH or DELETE that declares no
  // length until the connection closes, and then refuses it; by HTTP/1.1
  // such a request has no body, so it is answered here before that read.
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    bool puede_tener_cuerpo =
        req.method == "POST" || req.method == "PUT" || req.method == "PATCH" || req.method == "DELETE";
    // A request with a declared length or a chunked body is left to cpp-httplib, which reads it
    // and routes it to the catch-all handlers; only the bodiless case is answered here.
    if (!puede_tener_cuerpo || req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
      return httplib::Server::HandlerResponse::Unhandled;
    atender(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
}

void Servidor::atender(const httplib::Request& req, httplib::Response& res) {
  try {
    // An unreadable path is still logged and may still take a fault; otherwise it ends in 400.
    auto segmentos = segmentos_de(req.target);
    // Outside test mode, /__prueba/ is an ordinary path. Control requests skip the log and the
    // faults, so a test's own calls never show up as witness and never use up a fault.
    bool es_control = segmentos && empieza(*segmentos, "__prueba") && estado_.opciones.prueba;
    std::optional<Falla> falla;
    if (!es_control) {
      // Written before taking the lock: a large request must not stall the others.
      EntradaDePedido entrada = entrada_de(req);
      std::unique_lock l(estado_.candado);
      estado_.pedidos.anotar(std::move(entrada), estado_.ahora());
      falla = estado_.fallas.tomar(req.method, ruta_cruda(req));
      // Held from the moment it is in the log: a release the test sends
      // after seeing it there always reaches it.
      if (falla && falla->retener) {
        // The count is read under the lock, and wait releases the lock while it waits; the
        // predicate ignores spurious wakeups.
        const std::uint64_t desde = estado_.sueltas;
        estado_.al_soltar.wait(l, [&] { return estado_.sueltas != desde; });
      }
    }
    // The answer is written exactly as built: never compressed.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    // The lock was dropped at the end of the block above, so this sleep stalls no other request.
    if (falla && falla->demora_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(falla->demora_ms));
    if (falla && falla->cortar) {
      cortar_conexion(req);
      return;
    }
    Respuesta r;
    // Precedence: a replacing fault first, then a bad path, then the control routes, then the
    // normal answer.
    if (falla && falla->reemplaza_respuesta()) r = respuesta_de_falla(*falla);
    else if (!segmentos) r = error_api(400, "ruta_invalida", "La dirección pedida no es válida.");
    else if (es_control) r = responder_control(req, *segmentos);
    else r = responder(req, *segmentos);
    entregar(std::move(r), falla ? &*falla : nullptr, res);
  } catch (const std::exception& e) {
    std::cerr << "error atendiendo " << req.method << " " << req.target << ": " << e.what() << "\n";
    // Whatever was set on the response before the throw is discarded, and the error goes out with
    // no fault applied.
    res = httplib::Response();
    entregar(error_interno_api(), nullptr, res);
  }
}

Respuesta Servidor::responder(const httplib::Request& req, const std::vector<std::string>& segmentos) {
  Respuesta r;
  if (empieza(segmentos, "api")) {
    r = responder_api(req, segmentos);
    // API answers are never cached; only web files get the page policy, and every answer gets
    // nosniff.
    r.cabeceras.emplace_back("Cache-Control", "no-store");
  } else if (req.method == "GET" || req.method == "HEAD") {
    r = archivo_web(estado_.opciones.web, segmentos);
    r.cabeceras.emplace_back("Content-Security-Policy", POLITICA_DE_LA_PAGINA);
  } else {
    r = error_no_encontrado();
  }
  r.cabeceras.emplace_back("X-Content-Type-Options", "nosniff");
  return r;
}

Respuesta Servidor::responder_control(const httplib::Request& req, const std::vector<std::string>& segmentos) {
  // No session is read here: Authorization and cookies are ignored, so a control route that needs
  // a session always answers the session error.
  return ejecutar(control_, req, segmentos, false);
}

Respuesta Servidor::responder_api(const httplib::Request& req, const std::vector<std::string>& segmentos) {
  const auto& minima = estado_.opciones.version_minima;
  std::string version = req.get_header_value("X-Morvasta-Version");
  // The gate applies only when a minimum is set and the header is sent. A version that cannot be
  // compared counts as older and is answered 426 with the download URL.
  if (minima && req.has_header("X-Morvasta-Version") && !fuera_de_la_puerta(segmentos) &&
      comparar_versiones(version, *minima).value_or(-1) < 0)
    return error_api(426, "actualizar", "Hay una versión nueva de Morvasta. Descargala para seguir trabajando.",
                     {{"url", estado_.opciones.url_descarga}});
  return ejecutar(api_, req, segmentos, true);
}

// A cookie rides along with any request the browser makes, even one that a
// foreign page started: only a request that also carries "X-Morvasta: 1"
// (which a form or a plain link cannot add) and no foreign Origin counts.
bool Servidor::de_la_pagina(const httplib::Request& req) const {
  if (req.get_header_value("X-Morvasta") != "1") return false;
  if (!req.has_header("Origin")) return true;
  return req.get_header_value("Origin") == std::string(tls_ ? "https://" : "http://") + req.get_header_value("Host");
}

Respuesta Servidor::ejecutar(const Rutas& rutas, const httplib::Request& req, const std::vector<std::string>& segmentos,
                             bool con_sesion) {
  // The route is found before the body is parsed or the lock is taken, so a 404 or 405 waits on no
  // other request.
  auto h = rutas.buscar(req.method, segmentos);
  if (!h.ruta) return h.otro_metodo ? error_api(405, "metodo", "Ese método no se usa acá.") : error_no_encontrado();
  Pedido p{.http = req, .parametros = std::move(h.parametros)};
  p.tls = tls_;
  p.de_la_pagina = de_la_pagina(req);
  // An empty body leaves cuerpo empty and cuerpo_legible true; a body that is not JSON sets
  // cuerpo_legible to false.
  if (!req.body.empty()) {
    p.cuerpo = leer_json(req.body);
    p.cuerpo_legible = p.cuerpo.has_value();
  }
  // Held through the session lookup and the handler; a handler can let it go meanwhile through
  // sin_candado.
  std::lock_guard l(estado_.candado);
  bool cookie_vieja = false;
  if (con_sesion) {
    auto autorizacion = req.get_header_value("Authorization");
    auto cookie = valor_de_cookie(req.get_header_value("Cookie"), NOMBRE_COOKIE);
    // The scheme is matched without regard to case and the token is trimmed. When a bearer header
    // is present, any cookie beside it is not read.
    if (minusculas_ascii(autorizacion.substr(0, 7)) == "bearer ") {
      p.sesion = sesion_de_token(estado_.base(), recortar(autorizacion.substr(7)), "escritorio", estado_.ahora());
    } else if (!cookie.empty()) {
      // A cookie from outside the page is refused even on a public route, because this runs before
      // the access check.
      if (!p.de_la_pagina) return error_origen();
      p.sesion = sesion_de_token(estado_.base(), cookie, "web", estado_.ahora());
      cookie_vieja = !p.sesion;
    }
  }
  if (h.ruta->acceso == Acceso::sesion && !p.sesion) {
    Respuesta r = error_sesion();
    if (cookie_vieja) r.cabeceras.emplace_back("Set-Cookie", cookie_borrada(tls_));
    return r;
  }
  if (!h.ruta->permiso.empty() && !rol_puede(p.sesion->rol, h.ruta->permiso)) return error_permiso();
  return h.ruta->manejador(estado_, p);
}
