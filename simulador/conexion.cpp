// One client connection: host services, then (after "host:tport") one
// device service: a shell (protocol v2 or the old raw stream), an exec
// stream that installs a package, or a file push.
#include <sodium.h>

#include <cstdint>
#include <functional>

#include "enchufe.hpp"
#include "estado.hpp"

namespace simulador::detalle {
namespace {

// Push and stream limits: far above any agent package, far below memory.
constexpr std::uint64_t MAXIMO_PAQUETE = 512ull * 1024 * 1024;
constexpr std::uint32_t MAXIMO_TROZO = 256 * 1024;

class Huella {
 public:
  Huella() {
    static const int iniciado = sodium_init();
    (void)iniciado;
    crypto_hash_sha256_init(&estado_);
  }
  void agregar(std::string_view d) {
    crypto_hash_sha256_update(&estado_, reinterpret_cast<const unsigned char*>(d.data()), d.size());
  }
  std::string hex() {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&estado_, h);
    char s[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(s, sizeof s, h, sizeof h);
    return s;
  }

 private:
  crypto_hash_sha256_state estado_;
};

// A connection counted in `conjunto` (the hangs, the waits for a phone)
// for as long as it is held.
struct Retenida {
  Retenida(Simulador::Estado& e, std::multiset<int> Simulador::Estado::*conjunto, int fd)
      : e_(e), conjunto_(conjunto), fd_(fd) {
    std::lock_guard lock(e_.m);
    (e_.*conjunto_).insert(fd_);
    e_.cambio.notify_all();
  }
  ~Retenida() {
    std::lock_guard lock(e_.m);
    (e_.*conjunto_).erase((e_.*conjunto_).find(fd_));
    e_.cambio.notify_all();
  }
  Simulador::Estado& e_;
  std::multiset<int> Simulador::Estado::*conjunto_;
  int fd_;
};

void colgar(Simulador::Estado& e, Enchufe& c) {
  Retenida marca(e, &Simulador::Estado::colgadas, c.fd());
  c.esperar_cierre();
}

// A fault's `salida`, repeated up to its `tamano` when it has one.
std::string salida_de_falla(const Falla& f, std::size_t tope = SIZE_MAX) {
  const std::size_t largo = std::min(f.tamano, tope);
  if (largo <= f.salida.size() || f.salida.empty()) return f.salida.substr(0, std::min(f.salida.size(), tope));
  std::string s;
  s.reserve(largo);
  while (s.size() + f.salida.size() <= largo) s += f.salida;
  return s + f.salida.substr(0, largo - s.size());
}

Respuesta respuesta_de_falla(const Falla& f) {
  Fin fin = f.tipo == TipoFalla::corte ? Fin::cortada : f.tipo == TipoFalla::cuelgue ? Fin::colgada : Fin::completa;
  return {salida_de_falla(f), f.tipo == TipoFalla::salida ? f.error : "", f.codigo, fin};
}

// The answer of a phone command a fault matched. With `ejecuta` the phone
// does the work first (`trabajo`, an agent's ticket taken to the back end
// included), then the cable goes, then the fault ends the stream.
Respuesta segun_la_falla(Simulador::Estado& e, const std::string& serial, const Falla& f,
                         const std::function<Respuesta(Contexto&)>& trabajo) {
  if (f.ejecuta) {
    auto hecho = e.con_telefono(serial, trabajo);
    if (hecho && hecho->fin == Fin::presentando) (void)e.presentar_boleto(serial, hecho->salida);
    e.cortar_tras_ejecutar(serial, f);
  }
  return respuesta_de_falla(f);
}

// Sends a command's output on a shell stream and ends it as it ended.
void responder(Simulador::Estado& e, Enchufe& c, const Respuesta& r, bool v2) {
  if (v2) {
    if (!r.salida.empty()) c.paquete(1, r.salida);
    if (!r.error.empty()) c.paquete(2, r.error);
  } else {
    c.escribir(r.salida + r.error);  // the old protocol has one stream and no exit status
  }
  if (r.fin == Fin::colgada) return colgar(e, c);
  if (r.fin == Fin::completa && v2) c.paquete(3, std::string(1, static_cast<char>(r.codigo & 0xff)));
  c.terminar();
}

// "exec:cmd package 'install' ... -S N": the package follows as N raw bytes.
void instalar_por_flujo(Simulador::Estado& e, Enchufe& c, const std::string& serial, const std::string& linea,
                        const Argumentos& palabras) {
  std::uint64_t tamano = 0;
  for (std::size_t i = 0; i + 1 < palabras.size(); ++i)
    if (palabras[i] == "-S") tamano = std::strtoull(palabras[i + 1].c_str(), nullptr, 10);
  if (tamano > MAXIMO_PAQUETE) return c.terminar();
  c.okay();
  Huella h;
  for (std::uint64_t falta = tamano; falta > 0;) {
    auto leido = c.leer(static_cast<std::size_t>(std::min<std::uint64_t>(falta, MAXIMO_TROZO)));
    if (!leido) return;
    h.agregar(*leido);
    falta -= leido->size();
  }
  const std::string sha = h.hex();
  auto instalar_el_paquete = [&](Contexto& ctx) {
    return instalar(ctx, Argumentos(palabras.begin() + 3, palabras.end()), sha);
  };
  std::optional<Respuesta> r;
  if (auto f = e.tomar_falla(serial, linea)) r = segun_la_falla(e, serial, *f, instalar_el_paquete);
  else r = e.con_telefono(serial, instalar_el_paquete);
  responder(e, c, r.value_or(Respuesta{"", "", 0, Fin::cortada}), false);
}

// The sync service, as far as a push needs it: STAT, SEND (DATA, DONE), QUIT.
// A fault on "sync:" ends the first push at its DONE without an answer
// (`corte`; with `ejecuta` the file is stored first) or holds it (`cuelgue`).
void sincronizar(Simulador::Estado& e, Enchufe& c, const std::string& serial, std::optional<Falla> falla) {
  if (falla && falla->tipo == TipoFalla::salida) {
    c.fail(falla->error);
    return c.terminar();
  }
  c.okay();
  while (true) {
    auto id = c.leer(4);
    auto largo = c.leer_u32();
    if (!id || !largo || *largo > 4096) return;
    auto arg = c.leer(*largo);
    if (!arg) return;
    if (*id == "QUIT") return c.terminar();
    if (*id == "STAT") {
      bool existe = false;
      e.con_telefono(serial, [&](Contexto& ctx) {
        existe = ctx.telefono.archivos.contains(*arg);
        return Respuesta{};
      });
      c.escribir("STAT" + u32_le(existe ? 0100644 : 0) + u32_le(0) + u32_le(0));
      continue;
    }
    if (*id != "SEND") {
      c.fail("unknown sync request");
      return c.terminar();
    }
    Huella h;
    std::uint64_t total = 0;
    while (true) {
      auto tipo = c.leer(4);
      auto n = c.leer_u32();
      if (!tipo || !n) return;
      if (*tipo == "DONE") break;
      if (*tipo != "DATA" || *n > MAXIMO_TROZO || (total += *n) > MAXIMO_PAQUETE) {
        c.fail("bad sync data");
        return c.terminar();
      }
      auto datos = c.leer(*n);
      if (!datos) return;
      h.agregar(*datos);
    }
    const std::string ruta = arg->substr(0, arg->rfind(','));
    const std::string sha = h.hex();
    if (!falla || falla->ejecuta)
      e.con_telefono(serial, [&](Contexto& ctx) {
        ctx.telefono.archivos[ruta] = sha;
        return Respuesta{};
      });
    if (falla) {
      if (falla->ejecuta) e.cortar_tras_ejecutar(serial, *falla);
      if (falla->tipo == TipoFalla::cuelgue) return colgar(e, c);
      return c.terminar();
    }
    c.escribir("OKAY" + u32_le(0));
  }
}

void atender_dispositivo(Simulador::Estado& e, Enchufe& c, const std::string& serial, const std::string& pedido) {
  if (pedido == "sync:") return sincronizar(e, c, serial, e.tomar_falla(serial, pedido));
  bool shell = pedido.starts_with("shell:") || pedido.starts_with("shell,");
  if (!shell && !pedido.starts_with("exec:")) {
    c.fail("closed");
    return c.terminar();
  }
  const auto dos_puntos = pedido.find(':');
  const std::string opciones = pedido.substr(0, dos_puntos);
  const std::string linea = pedido.substr(dos_puntos + 1);
  const bool v2 = shell && (opciones + ",").find(",v2,") != std::string::npos;
  auto palabras_de_linea = palabras(linea).value_or(Argumentos{});
  if (!shell && palabras_de_linea.size() > 2 && palabras_de_linea[0] == "cmd" && palabras_de_linea[1] == "package" &&
      palabras_de_linea[2] == "install")
    return instalar_por_flujo(e, c, serial, linea, palabras_de_linea);
  c.okay();
  auto correr_la_linea = [&](Contexto& ctx) { return ejecutar_linea(ctx, linea); };
  std::optional<Respuesta> r;
  if (auto f = e.tomar_falla(serial, linea)) r = segun_la_falla(e, serial, *f, correr_la_linea);
  else r = e.con_telefono(serial, correr_la_linea);
  // What the agent printed before it went to the back end reached the
  // client even if its result never does.
  if (r && r->fin == Fin::presentando)
    r = e.presentar_boleto(serial, r->salida).value_or(Respuesta{r->salida, "", 0, Fin::cortada});
  // A phone that left since the transport was chosen: the stream just ends.
  responder(e, c, r.value_or(Respuesta{"", "", 0, Fin::cortada}), v2);
}

// The phone a host request names (nullopt: the only one on the bus) and
// what it asks of it.
struct Destino {
  bool hay = false;
  std::optional<std::string> serial;
  std::string orden;
};

Destino destino_de(const std::string& pedido) {
  if (pedido.starts_with("host-serial:")) {
    auto ultimo = pedido.rfind(':');
    return {true, pedido.substr(12, ultimo - 12), pedido.substr(ultimo + 1)};
  }
  if (pedido.starts_with("host:tport:serial:")) return {true, pedido.substr(18), "tport"};
  if (pedido == "host:tport:any" || pedido == "host:tport:usb") return {true, std::nullopt, "tport"};
  for (const char* prefijo : {"host-usb:", "host-any:", "host:"}) {
    std::string orden = pedido.substr(std::min(pedido.size(), std::string_view(prefijo).size()));
    if (pedido.starts_with(prefijo) && (orden == "features" || orden.starts_with("wait-for-")))
      return {true, std::nullopt, orden};
  }
  return {};
}

// Answers a host request about one phone; true when the connection goes
// on to a device service for `serial`.
bool atender_destino(Simulador::Estado& e, Enchufe& c, const Destino& d, std::string& serial) {
  if (d.orden.starts_with("wait-for-")) {
    c.okay();
    auto listo = [&] {
      std::lock_guard lock(e.m);
      std::string elegido;
      return e.elegir(d.serial, elegido).empty();
    };
    bool volvio = false;
    {
      Retenida marca(e, &Simulador::Estado::aguardando, c.fd());
      volvio = c.esperar_hasta(listo);
    }
    if (volvio) {
      c.okay();
      c.terminar();
    }
    return false;
  }
  if (d.orden != "features" && d.orden != "tport") {
    c.fail("unknown host service");
    c.terminar();
    return false;
  }
  std::string elegido, motivo;
  bool antiguo = false;
  std::uint64_t transporte = 0;
  {
    std::lock_guard lock(e.m);
    motivo = e.elegir(d.serial, elegido);
    if (motivo.empty()) {
      const Telefono& t = *e.visibles(elegido).front();
      antiguo = t.protocolo_antiguo;
      transporte = t.transporte;
    }
  }
  if (!motivo.empty() || d.orden == "features") {
    if (!motivo.empty()) c.fail(motivo);
    else c.okay(antiguo ? "" : "shell_v2,cmd");
    c.terminar();
    return false;
  }
  // The transport id, 8 bytes little-endian; the device service follows.
  c.escribir("OKAY" + u32_le(transporte & 0xffffffff) + u32_le(transporte >> 32));
  serial = elegido;
  return true;
}

// Answers one host service; true when the connection goes on to a device
// service for `serial`.
bool atender_host(Simulador::Estado& e, Enchufe& c, const std::string& pedido, std::string& serial) {
  const Destino d = destino_de(pedido);
  if (auto f = e.tomar_falla(d.serial.value_or(""), pedido)) {
    // Four hex digits say how long a host answer is.
    constexpr std::size_t MAXIMO_RESPUESTA = 0xffff;
    if (f->tipo == TipoFalla::salida && !f->salida.empty()) {
      c.okay(salida_de_falla(*f, MAXIMO_RESPUESTA));
      c.terminar();
    } else if (f->tipo == TipoFalla::salida) {
      c.fail(f->error);
    }
    if (f->tipo == TipoFalla::cuelgue) colgar(e, c);
    return false;  // a cut closes without an answer
  }
  if (d.hay) return atender_destino(e, c, d, serial);
  if (pedido == "host:version") {
    int version;
    {
      std::lock_guard lock(e.m);
      version = e.version;
    }
    c.okay(hex4(static_cast<std::size_t>(version)));
  } else if (pedido == "host:kill") {
    c.okay();  // the listener stays: nothing else may take the port
  } else if (pedido == "host:devices" || pedido == "host:devices-l") {
    std::lock_guard lock(e.m);
    e.actualizar_regresos();
    c.okay(listado(e.telefonos, pedido == "host:devices-l"));
  } else {
    c.fail("unknown host service");
  }
  c.terminar();
  return false;
}

}  // namespace

void atender(Simulador::Estado& e, int fd) {
  Enchufe c(fd, e.detenido);
  std::string serial;
  while (auto pedido = c.leer_pedido()) {
    e.anotar({serial, *pedido});
    if (!serial.empty()) return atender_dispositivo(e, c, serial, *pedido);
    if (!atender_host(e, c, *pedido, serial)) return;
  }
}

}  // namespace simulador::detalle
