// The HTTP control channel: changes phones and reads the transcript of a
// running simulator from scripts and other processes.
#include <httplib.h>

#include <thread>

#include "simulador.hpp"

namespace simulador {
namespace {

// Every JSON answer goes through here. The status defaults to 200, and the phone POST passes 201
// for a phone it has just created.
void responder_json(httplib::Response& res, const json& cuerpo, int estado = 200) {
  res.status = estado;
  res.set_content(volcar(cuerpo), "application/json");
}

// Errors go out as one line of plain text with a trailing newline. The status defaults to 400, and
// the routes pass 404 when no phone has the serial.
void rechazar(httplib::Response& res, const std::string& texto, int estado = 400) {
  res.status = estado;
  res.set_content(texto + "\n", "text/plain; charset=utf-8");
}

// The JSON body, or nullopt after answering 400.
std::optional<json> cuerpo(const httplib::Request& req, httplib::Response& res) {
  auto j = leer_json(req.body);
  // On nullopt the 400 is already written, so every caller must return at once without touching
  // `res` again.
  if (!j) rechazar(res, "el cuerpo no es JSON");
  return j;
}

// Each route captures `sim` by reference, so the simulator must outlive the HTTP server that holds
// these handlers.
void rutas_de_telefonos(httplib::Server& s, Simulador& sim) {
  s.Get("/telefonos", [&sim](const httplib::Request&, httplib::Response& res) {
    json lista = json::array();
    for (const auto& t : sim.telefonos()) lista.push_back(describir(t));
    responder_json(res, lista);
  });
  s.Post("/telefonos", [&sim](const httplib::Request& req, httplib::Response& res) {
    auto j = cuerpo(req, res);
    if (!j) return;
    // The new phone is read over a default phone with an empty serial. Keys missing from the body
    // keep their defaults, and the serial must come from the body or the next check refuses it.
    auto t = leer_telefono(*j, telefono_de_muestra(""));
    if (!t) return rechazar(res, t.error());
    if (t->serial.empty()) return rechazar(res, "falta el serial");
    sim.agregar(*t);
    responder_json(res, describir(*t), 201);
  });
  // The path capture `[^/]+` is the serial, so `req.matches[1]` is any run of characters without a
  // slash.
  s.Patch(R"(/telefonos/([^/]+))", [&sim](const httplib::Request& req, httplib::Response& res) {
    auto j = cuerpo(req, res);
    if (!j) return;
    std::string error;
    // `cambiar` returns false when no phone has that serial. Otherwise the lambda edits the phone
    // in place. A body that fails to read leaves the phone as it was and only records the error.
    // Because the 404 check comes first, an unknown serial wins over a bad body.
    bool hay = sim.cambiar(req.matches[1], [&](Telefono& t) {
      auto nuevo = leer_telefono(*j, t);
      if (!nuevo) return (void)(error = nuevo.error());
      t = *nuevo;
      if (j->contains("estado")) t.vuelve_en_ms.reset();  // a state set by hand ends an absence
    });
    if (!hay) return rechazar(res, "no hay teléfono con ese serial", 404);
    if (!error.empty()) return rechazar(res, error);
    responder_json(res, describir(*sim.telefono(req.matches[1])));
  });
  s.Delete(R"(/telefonos/([^/]+))", [&sim](const httplib::Request& req, httplib::Response& res) {
    if (!sim.quitar(req.matches[1])) return rechazar(res, "no hay teléfono con ese serial", 404);
    res.status = 204;
  });
  s.Post(R"(/telefonos/([^/]+)/ausencia)", [&sim](const httplib::Request& req, httplib::Response& res) {
    auto j = cuerpo(req, res);
    if (!j) return;
    // `operator[]` on a missing key adds a null, and null fails `is_number`, so a missing
    // "segundos" is refused the same way as a negative one.
    if (!j->is_object() || !(*j)["segundos"].is_number() || (*j)["segundos"].get<double>() < 0)
      return rechazar(res, "se esperaba {\"segundos\": N, \"vuelveComo\": estado}");
    // The seconds are cast down to whole milliseconds: 1.5 gives 1500 ms and 0.0009 gives 0 ms.
    auto ms = std::chrono::milliseconds(static_cast<std::int64_t>((*j)["segundos"].get<double>() * 1000));
    std::string como = j->value("vuelveComo", std::string("device"));
    if (!sim.ausentar(req.matches[1], ms, como)) return rechazar(res, "no hay teléfono con ese serial", 404);
    res.status = 204;
  });
}

void rutas_del_servidor(httplib::Server& s, Simulador& sim) {
  s.Post("/fallas", [&sim](const httplib::Request& req, httplib::Response& res) {
    auto j = cuerpo(req, res);
    if (!j) return;
    // A fault is read over a default `Falla`, so keys left out keep their default values.
    auto f = leer_falla(*j);
    if (!f) return rechazar(res, f.error());
    sim.programar_falla(*f);
    res.status = 201;
  });
  s.Delete("/fallas", [&sim](const httplib::Request&, httplib::Response& res) {
    sim.quitar_fallas();
    res.status = 204;
  });
  s.Put("/version", [&sim](const httplib::Request& req, httplib::Response& res) {
    auto j = cuerpo(req, res);
    if (!j) return;
    // Only a JSON integer is accepted, so 1.0 is refused.
    if (!j->is_object() || !(*j)["version"].is_number_integer()) return rechazar(res, "se esperaba {\"version\": N}");
    sim.fijar_version((*j)["version"].get<int>());
    res.status = 204;
  });
  s.Get("/transcripcion", [&sim](const httplib::Request&, httplib::Response& res) {
    json lista = json::array();
    // Each entry keeps only the serial and the service string, in the order `transcripcion()`
    // returns them.
    for (const auto& p : sim.transcripcion()) lista.push_back({{"serial", p.serial}, {"servicio", p.servicio}});
    responder_json(res, lista);
  });
  s.Delete("/transcripcion", [&sim](const httplib::Request&, httplib::Response& res) {
    sim.borrar_transcripcion();
    res.status = 204;
  });
}

}  // namespace

// Holds the simulator reference, the HTTP server and the thread that runs its listen loop.
struct Control::Servidor {
  Simulador& simulador;
  httplib::Server http;
  std::thread hilo;
};

// Every route is registered here, before `iniciar` binds, so no request can arrive while the table
// is incomplete.
Control::Control(Simulador& simulador) : servidor_(std::make_unique<Servidor>(simulador)) {
  rutas_de_telefonos(servidor_->http, simulador);
  rutas_del_servidor(servidor_->http, simulador);
}

// Stops and joins the thread first, so the thread never outlives the `httplib::Server` it runs.
Control::~Control() { detener(); }

// The channel listens only on loopback. Port 0 lets `bind_to_any_port` choose, and its result is
// the chosen port or a negative value on failure. A fixed port maps the boolean result to either
// that port or -1.
Resultado<std::uint16_t> Control::iniciar(std::uint16_t puerto) {
  auto& http = servidor_->http;
  int elegido =
      puerto == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", puerto) ? puerto : -1);
  if (elegido <= 0) return fallo("no se pudo escuchar el canal de control en 127.0.0.1:" + std::to_string(puerto));
  // `listen_after_bind` blocks until `stop()` is called, which is why it runs on its own thread.
  servidor_->hilo = std::thread([&http] { http.listen_after_bind(); });
  return static_cast<std::uint16_t>(elegido);
}

// This can be called more than once. After a join, or when `iniciar` never started the thread,
// `joinable` is false, so the destructor does nothing after an explicit stop.
void Control::detener() {
  if (!servidor_->hilo.joinable()) return;
  servidor_->http.stop();
  servidor_->hilo.join();
}

}  // namespace simulador
