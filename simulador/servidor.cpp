// The listener and the simulator's state: phones, faults, the transcript.
#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "archivo.hpp"
#include "estado.hpp"

namespace fs = std::filesystem;

namespace simulador {

// When the transcript is full, the oldest half is dropped in one step, so trimming happens once
// per half-capacity appends. With a cap of 1000, for instance, 500 remain and the new request
// makes 501. notify_all wakes esperar and esperar_colgadas.
void Simulador::Estado::anotar(Peticion p) {
  std::lock_guard lock(m);
  // A demo left running for days keeps only its recent history.
  if (transcripcion.size() >= MAXIMO_TRANSCRIPCION)
    transcripcion.erase(transcripcion.begin(), transcripcion.begin() + MAXIMO_TRANSCRIPCION / 2);
  transcripcion.push_back(std::move(p));
  cambio.notify_all();
}

// Faults are checked in the order they were added. A fault matches when its serial is empty (any
// phone) or equal to this serial, and the request text starts with its prefix. saltar lets that
// many matches pass untouched; veces counts the firings left. For example, saltar 1 and veces 2
// make the second and third matching requests fail, and then the fault is gone. A veces of zero or
// less never erases the fault.
std::optional<Falla> Simulador::Estado::tomar_falla(const std::string& serial, const std::string& texto) {
  std::lock_guard lock(m);
  for (auto it = fallas.begin(); it != fallas.end(); ++it) {
    if ((!it->serial.empty() && it->serial != serial) || !texto.starts_with(it->prefijo)) continue;
    if (it->saltar > 0) {
      --it->saltar;
      continue;
    }
    // The fault is copied before the erase, which invalidates it.
    Falla f = *it;
    if (it->veces > 0 && --it->veces == 0) fallas.erase(it);
    // With no serial in the request, the fault's own serial names the phone to take off the bus.
    if (!f.ejecuta) quitar_del_bus(serial.empty() ? f.serial : serial, f);
    return f;
  }
  return std::nullopt;
}

// Callers already hold m. ausencia is in seconds, so 3 means back 3000 ms from now. Every phone
// with the serial is affected, but phones already absent keep their original return time.
void Simulador::Estado::quitar_del_bus(const std::string& serial, const Falla& f) {
  if (f.ausencia <= 0) return;
  for (Telefono& t : telefonos)
    if (t.serial == serial && t.estado != "ausente") {
      t.estado = "ausente";
      t.vuelve_en_ms = reloj.monotono_ms() + std::int64_t{f.ausencia} * 1000;
      t.vuelve_como = "device";
    }
}

void Simulador::Estado::cortar_tras_ejecutar(const std::string& serial, const Falla& f) {
  std::lock_guard lock(m);
  quitar_del_bus(serial, f);
}

// Callers hold m; each phone is checked against one reading of the clock and the shared transport
// counter.
void Simulador::Estado::actualizar_regresos() {
  const auto ahora = reloj.monotono_ms();
  for (Telefono& t : telefonos) detalle::actualizar_regreso(t, ahora, siguiente_transporte);
}

// Return times are applied first, so a phone whose absence just ran out counts. The pointers last
// only until telefonos changes, and the caller holds m.
std::vector<Telefono*> Simulador::Estado::visibles(const std::string& serial) {
  actualizar_regresos();
  std::vector<Telefono*> r;
  for (Telefono& t : telefonos)
    if (t.serial == serial && t.estado != "ausente") r.push_back(&t);
  return r;
}

// An empty reason means the serial is usable; con_telefono and presentar_boleto go on only then.
std::string Simulador::Estado::motivo_no_disponible(const std::string& serial) {
  auto v = visibles(serial);
  return detalle::motivo_no_disponible(std::vector<const Telefono*>(v.begin(), v.end()), serial);
}

// With -s, elegido is set to the requested serial before it is checked. Otherwise only non-absent
// phones count: none or two or more give an error, and exactly one becomes elegido.
std::string Simulador::Estado::elegir(const std::optional<std::string>& pedido, std::string& elegido) {
  if (pedido) return motivo_no_disponible(elegido = *pedido);
  actualizar_regresos();
  std::vector<const Telefono*> listados;
  for (const Telefono& t : telefonos)
    if (t.estado != "ausente") listados.push_back(&t);
  if (listados.empty()) return "no devices/emulators found";
  if (listados.size() > 1) return "more than one device/emulator";
  return motivo_no_disponible(elegido = listados.front()->serial);
}

// The whole job runs under m, against the first visible phone with that serial; it returns nullopt
// when the phone cannot be reached.
std::optional<detalle::Respuesta> Simulador::Estado::con_telefono(
    const std::string& serial, const std::function<detalle::Respuesta(detalle::Contexto&)>& trabajo) {
  std::lock_guard lock(m);
  if (!motivo_no_disponible(serial).empty()) return std::nullopt;
  detalle::Contexto ctx{*visibles(serial).front(), paquetes, static_cast<bool>(registrador)};
  return trabajo(ctx);
}

// Visibility is not checked, so an absent phone with a ticket in flight is still found.
Telefono* Simulador::Estado::presentando(const std::string& serial) {
  for (Telefono& t : telefonos)
    if (t.serial == serial && !t.agente.boleto_en_camino.empty()) return &t;
  return nullptr;
}

// The ticket and identity are copied under the lock, the registrar is called without it, and the
// lock is taken again to apply the answer. A registrar that reads the simulator, as the tests'
// does, would block forever if m were held. With no registrar set, an empty Registro is applied.
std::optional<detalle::Respuesta> Simulador::Estado::presentar_boleto(const std::string& serial,
                                                                      const std::string& intento) {
  Registrador presentar;
  std::string boleto;
  Identidad yo;
  {
    std::lock_guard lock(m);
    const Telefono* t = presentando(serial);
    if (!t) return std::nullopt;
    boleto = t->agente.boleto_en_camino;
    yo = {t->serial, t->fabricante, t->modelo, t->version_android};
    presentar = registrador;
  }
  // The back end may be slow or away: no phone waits for it under the lock.
  const Registro r = presentar ? presentar(boleto, yo) : Registro{};
  std::lock_guard lock(m);
  // The agent talks to the back end over the phone's own internet: what it
  // was told stands even if the cable went meanwhile. Only its answer to
  // the broadcast needs the cable.
  Telefono* t = presentando(serial);
  if (!t) return std::nullopt;
  detalle::Respuesta respuesta = detalle::resultado_del_registro(*t, r, intento);
  // The answer is already applied to the agent even if the phone went absent meanwhile; only the
  // reply to the broadcast is lost.
  if (!motivo_no_disponible(serial).empty()) return std::nullopt;
  return respuesta;
}

Simulador::Simulador(Reloj& reloj) : estado_(std::make_unique<Estado>(reloj)) {}

// Stopping in the destructor joins the acceptor and every connection thread before the state goes.
Simulador::~Simulador() { detener(); }

// Only loopback is bound. With port 0 the kernel chooses one, and getsockname reads back the real
// port that is returned. A second call while listening fails. SO_REUSEADDR lets a recently used
// port be bound again.
Resultado<std::uint16_t> Simulador::iniciar(std::uint16_t puerto) {
  Estado& e = *estado_;
  if (e.oyente >= 0) return fallo("el simulador ya está escuchando");
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fallo(std::string("socket: ") + std::strerror(errno));
  int si = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(puerto);
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(fd, 128) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
    std::string error = std::strerror(errno);
    ::close(fd);
    return fallo("no se pudo escuchar en 127.0.0.1:" + std::to_string(puerto) + ": " + error);
  }
  e.oyente = fd;
  e.puerto = ntohs(dir.sin_port);
  e.detenido = false;
  // The thread holds e by reference; Estado sits behind a unique_ptr, so its address stays fixed.
  // After any accept, detenido is checked first, so the shutdown in detener ends the loop.
  e.aceptador = std::thread([&e] {
    while (true) {
      int c = ::accept4(e.oyente, nullptr, nullptr, SOCK_CLOEXEC);
      if (e.detenido) {
        if (c >= 0) ::close(c);
        return;
      }
      if (c < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // e.g. out of descriptors
        continue;
      }
      // Threads whose flag is set are joined and dropped inside the predicate, so finished
      // connections are reaped on the next accept.
      std::erase_if(e.hilos, [](Estado::Hilo& h) { return *h.hecho && (h.hilo.join(), true); });
      {
        std::lock_guard lock(e.m);
        // The descriptor is recorded before its thread starts, so detener can shut it down.
        e.abiertos.insert(c);
      }
      auto hecho = std::make_shared<std::atomic<bool>>(false);
      e.hilos.push_back({std::thread([&e, c, hecho] {
                           detalle::atender(e, c);
                           {
                             // Erasing and closing under the same lock keeps detener from shutting
                             // down a descriptor number that was closed and then reused.
                             std::lock_guard lock(e.m);
                             e.abiertos.erase(c);
                             ::close(c);
                           }
                           *hecho = true;
                         }),
                         hecho});
    }
  });
  return e.puerto;
}

namespace {

// Whether a real adb server is being started on this port: the client
// starts one ("adb -L tcp:PORT fork-server …") when it meets a stranger.
bool arranca_servidor_real(std::uint16_t puerto) {
  // For port 5037 the mark is "tcp:5037"; requiring a space after it keeps 50370 from matching.
  const std::string marca = "tcp:" + std::to_string(puerto);
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), fin; !ec && it != fin; it.increment(ec)) {
    // A process may end while we look: its entry then reads as an error.
    std::string linea = leer_archivo_entero(it->path() / "cmdline").value_or("");
    // cmdline separates arguments with NULs, including a final one, so the mark still has a
    // trailing space when it is the last argument.
    std::replace(linea.begin(), linea.end(), '\0', ' ');
    if (linea.find("fork-server") != std::string::npos && linea.find(marca + " ") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// A second call does nothing once oyente is -1. The wait is at most 200 × 50 ms, that is 10 s.
// detenido is set before the shutdown so the woken accept ends the loop. Open connections are then
// shut down so their threads can finish and be joined.
void Simulador::detener() {
  Estado& e = *estado_;
  if (e.oyente < 0) return;
  // A server the client is still starting must meet our port taken, or it
  // would take the port over and outlive the test; it gives up in moments.
  for (int i = 0; i < 200 && arranca_servidor_real(e.puerto); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  e.detenido = true;
  ::shutdown(e.oyente, SHUT_RDWR);  // wakes the blocked accept
  if (e.aceptador.joinable()) e.aceptador.join();
  ::close(e.oyente);
  e.oyente = -1;
  {
    std::lock_guard lock(e.m);
    for (int c : e.abiertos) ::shutdown(c, SHUT_RDWR);
  }
  for (auto& h : e.hilos) h.hilo.join();
  e.hilos.clear();
}

std::uint16_t Simulador::puerto() const { return estado_->puerto; }

// Transport ids only grow: removing a phone never frees its number.
void Simulador::agregar(Telefono t) {
  std::lock_guard lock(estado_->m);
  t.transporte = estado_->siguiente_transporte++;
  estado_->telefonos.push_back(std::move(t));
}

// Every phone with the serial is removed; true if there was at least one.
bool Simulador::quitar(const std::string& serial) {
  std::lock_guard lock(estado_->m);
  return std::erase_if(estado_->telefonos, [&](const Telefono& t) { return t.serial == serial; }) > 0;
}

bool Simulador::cambiar(const std::string& serial, const std::function<void(Telefono&)>& cambio) {
  std::lock_guard lock(estado_->m);
  bool alguno = false;
  for (Telefono& t : estado_->telefonos)
    if (t.serial == serial) cambio(t), alguno = true;
  return alguno;
}

// Return times are applied first; a copy of the first phone with that serial is returned.
std::optional<Telefono> Simulador::telefono(const std::string& serial) const {
  std::lock_guard lock(estado_->m);
  estado_->actualizar_regresos();
  for (const Telefono& t : estado_->telefonos)
    if (t.serial == serial) return t;
  return std::nullopt;
}

std::vector<Telefono> Simulador::telefonos() const {
  std::lock_guard lock(estado_->m);
  estado_->actualizar_regresos();
  return estado_->telefonos;
}

// The return time is read before the lock. For 5 s it is now + 5000 ms, so advancing the clock 5 s
// brings the phone back as vuelve_como.
bool Simulador::ausentar(const std::string& serial, std::chrono::milliseconds duracion, std::string vuelve_como) {
  const auto vuelta = estado_->reloj.monotono_ms() + duracion.count();
  return cambiar(serial, [&](Telefono& t) {
    t.estado = "ausente";
    t.vuelve_en_ms = vuelta;
    t.vuelve_como = vuelve_como;
  });
}

void Simulador::programar_falla(Falla f) {
  std::lock_guard lock(estado_->m);
  estado_->fallas.push_back(std::move(f));
}

void Simulador::quitar_fallas() {
  std::lock_guard lock(estado_->m);
  estado_->fallas.clear();
}

void Simulador::fijar_version(int version) {
  std::lock_guard lock(estado_->m);
  estado_->version = version;
}

void Simulador::fijar_registrador(Registrador registrador) {
  std::lock_guard lock(estado_->m);
  estado_->registrador = std::move(registrador);
}

// The hash is lower-cased, so hex digits match whatever their case.
void Simulador::registrar_paquete(const std::string& sha256, Paquete p) {
  std::lock_guard lock(estado_->m);
  estado_->paquetes[minusculas_ascii(sha256)] = std::move(p);
}

// Only files named agente-version.json are read. The first unreadable one aborts with an error,
// but packages already registered stay. A missing applicationId defaults to PAQUETE_AGENTE, and
// the hash is trimmed.
Resultado<int> Simulador::cargar_paquetes(const fs::path& carpeta) {
  std::error_code ec;
  int leidos = 0;
  for (fs::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (it->path().filename() != "agente-version.json") continue;
    auto j = leer_json(leer_archivo_entero(it->path()).value_or(""));
    if (!j || !j->is_object() || !(*j)["sha256"].is_string() || !(*j)["versionCode"].is_number_unsigned())
      return fallo("archivo de versión ilegible: " + it->path().string());
    std::string id = j->value("applicationId", std::string(PAQUETE_AGENTE));
    registrar_paquete(std::string(recortar((*j)["sha256"].get<std::string>())),
                      {id, (*j)["versionCode"].get<std::uint64_t>()});
    ++leidos;
  }
  if (ec) return fallo("no se pudo leer " + carpeta.string() + ": " + ec.message());
  return leidos;
}

std::vector<Peticion> Simulador::transcripcion() const {
  std::lock_guard lock(estado_->m);
  return estado_->transcripcion;
}

void Simulador::borrar_transcripcion() {
  std::lock_guard lock(estado_->m);
  estado_->transcripcion.clear();
}

namespace {

// A client that went away no longer waits, even before the thread that
// held it notices: on a busy machine that thread may run much later.
int conectados(const std::multiset<int>& conexiones) {
  // A zero-timeout poll for POLLRDHUP returns 0 only when nothing happened on the descriptor; a
  // hang-up, an error or pending data all leave it uncounted.
  int vivas = 0;
  for (int fd : conexiones) {
    pollfd p{fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) == 0) ++vivas;
  }
  return vivas;
}

}  // namespace

int Simulador::colgadas() const {
  std::lock_guard lock(estado_->m);
  return conectados(estado_->colgadas);
}

int Simulador::aguardando() const {
  std::lock_guard lock(estado_->m);
  return conectados(estado_->aguardando);
}

bool Simulador::esperar_colgadas(int cuantas, std::chrono::milliseconds limite) const {
  std::unique_lock lock(estado_->m);
  // Unlike colgadas, this compares the raw size of the set, even with peers that left; false means
  // the limit passed.
  return estado_->cambio.wait_for(lock, limite, [&] { return std::ssize(estado_->colgadas) == cuantas; });
}

bool Simulador::esperar(const std::function<bool(const std::vector<Peticion>&)>& condicion,
                        std::chrono::milliseconds limite) const {
  std::unique_lock lock(estado_->m);
  // The condition is evaluated under m against the transcript, and again on each notify from
  // anotar.
  return estado_->cambio.wait_for(lock, limite, [&] { return condicion(estado_->transcripcion); });
}

}  // namespace simulador
