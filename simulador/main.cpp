// morvasta-telefono: simulated phones behind our own adb server.
//   morvasta-telefono [--puerto N] [--control N] [--telefonos ARCHIVO.json]
//                     [--paquetes CARPETA] [--mientras-viva PID] [--servidor URL]
// Prints the adb port on the first line and the control port on the
// second, then serves until SIGINT or SIGTERM (or until PID ends).
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "archivo.hpp"
#include "simulador.hpp"

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t SALIR = 0;

extern "C" void al_pedir_salida(int) { SALIR = 1; }

struct Opciones {
  std::uint16_t puerto = 0;
  std::uint16_t control = 0;
  std::optional<fs::path> telefonos;
  std::optional<fs::path> paquetes;
  pid_t mientras_viva = 0;
  std::optional<std::string> servidor;  // the agents register there
};

// http://host:port of the stand-in back end, without a path.
Resultado<std::string> direccion_de_servidor(std::string v) {
  while (!v.empty() && v.back() == '/') v.pop_back();
  const std::string esquema = "http://";
  if (!v.starts_with(esquema) || v.size() == esquema.size() || v.find('/', esquema.size()) != std::string::npos)
    return fallo("--servidor espera http://servidor:puerto, sin ruta: " + v);
  return v;
}

Resultado<Opciones> leer_opciones(int argc, char** argv) {
  Opciones o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return fallo("falta el valor de " + a);
    std::string v = argv[++i];
    auto numero = [&](long maximo) -> Resultado<long> {
      char* fin = nullptr;
      long n = std::strtol(v.c_str(), &fin, 10);
      if (v.empty() || *fin != '\0' || n < 0 || n > maximo) return fallo("valor no válido para " + a + ": " + v);
      return n;
    };
    Resultado<long> n = 0;
    if (a == "--puerto" && (n = numero(65535))) o.puerto = static_cast<std::uint16_t>(*n);
    else if (a == "--control" && (n = numero(65535))) o.control = static_cast<std::uint16_t>(*n);
    else if (a == "--mientras-viva" && (n = numero(1 << 30))) o.mientras_viva = static_cast<pid_t>(*n);
    else if (a == "--telefonos") o.telefonos = v;
    else if (a == "--paquetes") o.paquetes = v;
    else if (a == "--servidor") {
      auto url = direccion_de_servidor(v);
      if (!url) return fallo(url.error());
      o.servidor = *url;
    } else if (!n) return fallo(n.error());
    else return fallo("opción desconocida: " + a);
  }
  return o;
}

Resultado<void> cargar_telefonos(simulador::Simulador& sim, const fs::path& archivo) {
  auto texto = leer_archivo_entero(archivo);
  if (!texto) return fallo("no se pudo abrir " + archivo.string());
  auto j = leer_json(*texto);
  if (!j || !j->is_array()) return fallo(archivo.string() + ": se esperaba una lista JSON de teléfonos");
  for (const auto& d : *j) {
    auto t = simulador::leer_telefono(d, simulador::telefono_de_muestra(""));
    if (!t) return fallo(archivo.string() + ": " + t.error());
    if (t->serial.empty()) return fallo(archivo.string() + ": un teléfono no tiene serial");
    sim.agregar(*t);
  }
  return {};
}

fs::path carpeta_del_programa() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// A handler, not the default action, whichever thread a signal reaches;
// the serving threads inherit the blocked set answered, so that the main
// thread, which unblocks it once they run, takes the signal.
sigset_t preparar_senales() {
  struct sigaction accion {};
  accion.sa_handler = al_pedir_salida;
  accion.sa_flags = SA_RESTART;
  sigaction(SIGINT, &accion, nullptr);
  sigaction(SIGTERM, &accion, nullptr);
  signal(SIGPIPE, SIG_IGN);
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);
  return senales;
}

int fallar(const std::string& texto) {
  std::cerr << "morvasta-telefono: " << texto << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  auto opciones = leer_opciones(argc, argv);
  if (!opciones) return fallar(opciones.error());

  const sigset_t senales = preparar_senales();

  simulador::Simulador sim;
  // Without a folder of fixtures every package is unknown to the phones.
  const fs::path fixtures = opciones->paquetes.value_or(carpeta_del_programa() / "recursos");
  if (opciones->paquetes || fs::exists(fixtures)) {
    auto paquetes = sim.cargar_paquetes(fixtures);
    if (!paquetes) return fallar(paquetes.error());
  }
  if (opciones->telefonos) {
    if (auto r = cargar_telefonos(sim, *opciones->telefonos); !r) return fallar(r.error());
  } else {
    sim.agregar(simulador::telefono_de_muestra());
  }
  if (opciones->servidor) sim.fijar_registrador(simulador::registrador_http(*opciones->servidor));
  auto puerto = sim.iniciar(opciones->puerto);
  if (!puerto) return fallar(puerto.error());
  simulador::Control control(sim);
  auto puerto_control = control.iniciar(opciones->control);
  if (!puerto_control) return fallar(puerto_control.error());
  std::printf("%u\n%u\n", *puerto, *puerto_control);
  std::fflush(stdout);

  pthread_sigmask(SIG_UNBLOCK, &senales, nullptr);
  while (!SALIR) {
    if (opciones->mientras_viva > 0 && kill(opciones->mientras_viva, 0) != 0 && errno == ESRCH) break;
    timespec paso{0, 200'000'000};
    nanosleep(&paso, nullptr);  // a signal cuts it short
  }
  control.detener();
  sim.detener();
  return 0;
}
