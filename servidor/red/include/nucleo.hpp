// nucleo: the stand-in back end's core. Every request passes, in order:
// the request log, the injected fault, then either the built interface (web)
// or the API: version gate, authentication (bearer token or cookie with
// "X-Morvasta: 1"), route, permission, handler. Routes live in rutas/, one
// file per area, each adding its rows to a Rutas table; the core is handed
// the tables and includes none of them.
// Threads: cpp-httplib's pool; every use of Estado is under Estado::candado.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base.hpp"
#include "comun.hpp"
#include "fallas.hpp"
#include "limitador.hpp"
#include "opciones.hpp"
#include "pedidos.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

inline constexpr std::string_view TIPO_JSON = "application/json; charset=utf-8";

struct Respuesta {
  int estado = 200;
  std::string cuerpo;
  std::string tipo = std::string(TIPO_JSON);
  std::vector<std::pair<std::string, std::string>> cabeceras;
};

// The signed-in caller, with its role in the session's business.
struct SesionActiva {
  std::string id, usuario_id, negocio_id, tipo, rol;
};

// What a handler sees of its request.
struct Pedido {
  const httplib::Request& http;
  std::vector<std::string> parametros;  // the ":name" segments, decoded, in order
  std::optional<SesionActiva> sesion;
  bool tls = false;
  // "X-Morvasta: 1" and no foreign Origin: the interface's own request.
  bool de_la_pagina = false;
  // The body read as JSON: nullopt for an empty body; `cuerpo_legible`
  // false when it is not JSON.
  std::optional<json> cuerpo;
  bool cuerpo_legible = true;

  std::string consulta(const std::string& nombre) const;
  std::string cabecera(const std::string& nombre) const;
  std::string direccion() const;  // the client's address
};

// Where a test run's clock starts: now, or a little earlier when the seed's
// businesses would see their day or their daily review turn during a test.
std::int64_t inicio_del_reloj_de_prueba(std::int64_t ahora_ms);

// Everything the server keeps; used only under `candado`.
class Estado {
 public:
  Estado(Opciones opciones, std::unique_ptr<Base> base, json semilla);
  std::mutex candado;
  const Opciones opciones;

  Base& base() { return *base_; }
  const json& semilla() const { return semilla_; }
  // Runs slow work that reads nothing of this state (password hashing) with
  // `candado` released, so other requests go on meanwhile, and takes it
  // again, even when the work throws. The caller holds the lock, keeps no
  // statement open and no transaction (other requests share the
  // connection), and reads again afterwards whatever another request may
  // have changed. Throws std::logic_error inside a transaction.
  template <class F>
  auto sin_candado(F&& trabajo) -> decltype(trabajo());
  // The server's clock: real time moved by the date set in test mode, or
  // stopped there until it is set again.
  std::int64_t ahora() const;
  void fijar_ahora(std::optional<std::int64_t> ms);
  void detener_en(std::int64_t ms);

  // Stands in for e-mail: kept for the control routes and told on stderr.
  void enviar_correo(const std::string& para, const std::string& asunto, const std::string& codigo);
  const std::vector<json>& correos() const { return correos_; }
  void vaciar_correos() { correos_.clear(); }

  json actualizaciones;                // update records, newest decides
  json diario;                         // journal entries received, in order
  std::set<std::string> diario_visto;  // installation, process and seq of each
  Limitador limitador;
  RegistroDePedidos pedidos;
  Fallas fallas;
  // Requests held by a "retener" fault wait until `sueltas` moves on.
  std::uint64_t sueltas = 0;
  std::condition_variable al_soltar;
  void soltar_retenidos();

  // Back to the seed: data, sessions, limits, mail, faults, log and date
  // (where a test run's clock starts); held requests go on.
  void reiniciar();

 private:
  std::unique_ptr<Base> base_;
  json semilla_;
  std::int64_t desfase_ms_ = 0;
  std::optional<std::int64_t> detenido_ms_;
  std::vector<json> correos_;
};

template <class F>
auto Estado::sin_candado(F&& trabajo) -> decltype(trabajo()) {
  if (base_->en_transaccion()) throw std::logic_error("sin_candado: dentro de una transacción");
  struct Retomar {
    std::mutex& m;
    ~Retomar() { m.lock(); }
  };
  candado.unlock();
  Retomar retomar{candado};
  return trabajo();
}

using Manejador = std::function<Respuesta(Estado&, const Pedido&)>;

enum class Acceso { publico, sesion };

struct Ruta {
  std::string metodo;
  std::vector<std::string> patron;  // literal segments and ":name" placeholders
  Acceso acceso;
  std::string permiso;  // needed by the caller's role; empty: none
  Manejador manejador;
};

class Rutas {
 public:
  void agregar(std::string metodo, std::string_view patron, Acceso acceso, Manejador manejador,
               std::string permiso = {});

  struct Hallazgo {
    const Ruta* ruta = nullptr;
    std::vector<std::string> parametros;
    bool otro_metodo = false;  // the path exists, with other methods
  };
  Hallazgo buscar(std::string_view metodo, const std::vector<std::string>& segmentos) const;

 private:
  std::vector<Ruta> rutas_;
};

class Servidor {
 public:
  // `api` answers under /api/, `control` under /__prueba/ in test mode.
  Servidor(Estado& estado, bool tls, Rutas api, Rutas control);
  // Sends every method of every path through the pipeline above.
  void instalar(httplib::Server& http);

 private:
  void atender(const httplib::Request& req, httplib::Response& res);
  Respuesta responder(const httplib::Request& req, const std::vector<std::string>& segmentos);
  Respuesta responder_api(const httplib::Request& req, const std::vector<std::string>& segmentos);
  Respuesta responder_control(const httplib::Request& req, const std::vector<std::string>& segmentos);
  Respuesta ejecutar(const Rutas& rutas, const httplib::Request& req, const std::vector<std::string>& segmentos,
                     bool con_sesion);
  bool de_la_pagina(const httplib::Request& req) const;

  Estado& estado_;
  bool tls_;
  Rutas api_, control_;
};
