// morvasta-servidor: the stand-in back end. Binds 127.0.0.1 only; with
// --puerto 0 the first line on stdout is the port chosen.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <thread>

#include "archivo.hpp"
#include "areas.hpp"
#include "codigos_offline.hpp"
#include "conexiones.hpp"
#include "cripto.hpp"
#include "google_id.hpp"
#include "nucleo.hpp"
#include "semilla.hpp"

namespace {
// Request bodies over 64 MiB are refused; the limit is applied at http setup.
constexpr std::size_t CUERPO_MAXIMO = 64ull * 1024 * 1024;

// Without --semilla the built-in demo seed is used.
Resultado<json> cargar_semilla(const Opciones& o) {
  if (!o.semilla) return semilla_demo();
  auto texto = leer_archivo_entero(*o.semilla);
  if (!texto) return fallo("cannot read the seed " + *o.semilla);
  auto s = leer_semilla(*texto);
  if (!s) return fallo(*o.semilla + ": " + s.error());
  return s;
}

Resultado<void> cargar_claves_google(Opciones& o) {
  if (!o.google_claves) return {};
  auto texto = leer_archivo_entero(*o.google_claves);
  if (!texto) return fallo("cannot read the Google keys " + *o.google_claves);
  // Parsed without exceptions. Malformed text becomes a discarded value, which
  // revisar_claves_google then rejects with its own message.
  o.claves_google = json::parse(*texto, nullptr, false);
  if (auto r = revisar_claves_google(o.claves_google); !r) return fallo(*o.google_claves + ": " + r.error());
  return {};
}

// The schema step runs on every start, but the seed is applied only to an empty database, so
// reopening an existing file keeps its data.
Resultado<std::unique_ptr<Base>> preparar_base(const Opciones& o, const json& semilla, std::int64_t ahora) {
  auto base = Base::abrir(o.base);
  if (!base) return base;
  try {
    crear_esquema(**base);
    if (base_vacia(**base)) sembrar(**base, semilla, ahora);
  } catch (const std::exception& e) {
    return fallo(o.base + ": " + e.what());
  }
  return base;
}

std::unique_ptr<conexiones::ServidorHttp> crear_http(const Opciones& o) {
  std::optional<conexiones::Certificado> tls;
  if (o.certificado) tls = conexiones::Certificado{*o.certificado, *o.clave_privada};
  return std::make_unique<conexiones::ServidorHttp>(conexiones::Limites{}, tls);
}

std::atomic<bool> PARADA_PEDIDA = false;

// SIGINT and SIGTERM stop the server cleanly (the database is closed).
void esperar_senales(httplib::Server& http) {
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGTERM);
  // Blocked in this thread before the server's threads are created. Every thread started
  // afterwards inherits the mask, so SIGINT and SIGTERM are received only through sigwait.
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);
  std::thread([senales, &http] {
    int cual = 0;
    sigwait(&senales, &cual);
    // Set before stopping so main can count the end of listening as a requested stop rather than a
    // failure.
    PARADA_PEDIDA = true;
    // A stop asked for before the accept loop runs would be lost.
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    http.stop();
  }).detach();
}
}  // namespace

int main(int argc, char** argv) {
  // A write to a socket the client has closed then returns an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  auto o = leer_opciones(std::vector<std::string>(argv + 1, argv + argc));
  if (!o) {
    std::cerr << "morvasta-servidor: " << o.error() << "\n" << AYUDA_OPCIONES;
    // Exit code 2 marks bad options or input files; code 1 marks failures while starting or
    // running.
    return 2;
  }
  if (!preparar_cripto(o->prueba ? CostoDeClave::minimo : CostoDeClave::interactivo)) {
    std::cerr << "morvasta-servidor: libsodium cannot start\n";
    return 1;
  }
  if (auto claves = cargar_claves_google(*o); !claves) {
    std::cerr << "morvasta-servidor: " << claves.error() << "\n";
    return 2;
  }
  auto semilla = cargar_semilla(*o);
  if (!semilla) {
    std::cerr << "morvasta-servidor: " << semilla.error() << "\n";
    return 2;
  }
  const std::int64_t real = ahora_ms();
  // In test mode the clock starts from a chosen instant. At the line that fixes the time, the
  // start-up time is added back: with real 1000, inicio 500 and a later reading of 1200, the clock
  // is set to 700.
  const std::int64_t inicio = o->prueba ? inicio_del_reloj_de_prueba(real) : real;
  auto base = preparar_base(*o, *semilla, inicio);
  if (!base) {
    std::cerr << "morvasta-servidor: " << base.error() << "\n";
    return 1;
  }
  auto llave = llave_de_codigos(o->base, **base);
  if (!llave) {
    std::cerr << "morvasta-servidor: " << llave.error() << "\n";
    return 1;
  }
  fijar_llave_de_codigos(*llave);
  auto http = crear_http(*o);
  if (!http->is_valid()) {
    std::cerr << "morvasta-servidor: cannot load the TLS certificate or key\n";
    return 1;
  }
  esperar_senales(*http);
  http->set_payload_max_length(CUERPO_MAXIMO);
  Estado estado(*o, std::move(*base), *semilla);
  if (inicio != real) estado.fijar_ahora(ahora_ms() - (real - inicio));
  Rutas api, control;
  registrar_areas(api);
  registrar_control(control);
  Servidor servidor(estado, o->certificado.has_value(), std::move(api), std::move(control));
  servidor.instalar(*http);

  auto puerto = http->escuchar_en(o->puerto);
  if (!puerto) {
    std::cerr << "morvasta-servidor: cannot listen on 127.0.0.1:" << o->puerto << "\n";
    return 1;
  }
  // The port goes first to stdout and is flushed by endl, so a parent process can read it even
  // when --puerto 0 let the system pick.
  std::cout << *puerto << std::endl;
  std::cerr << "morvasta-servidor: " << (o->certificado ? "https" : "http") << "://127.0.0.1:" << *puerto
            << (o->prueba ? " (test mode)" : "") << "\n";
  // A signalled stop exits with 0 whatever listen_after_bind returned.
  if (http->listen_after_bind() || PARADA_PEDIDA) return 0;
  // cpp-httplib ends its accept loop on any accept error but a few; the
  // error is still this thread's. Say so, or the clients only see a server
  // that stopped answering.
  std::cerr << "morvasta-servidor: stopped accepting connections: " << std::strerror(errno) << "\n";
  return 1;
}
