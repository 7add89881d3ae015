/*
 * Builds the answer a fault replaces and writes answers into a cpp-httplib Response. entregar
 * copies the status, headers and body. When a fault sets a body delay, a cut or no length, it
 * hands the body to a content provider that writes it piece by piece. cortar_conexion finds the
 * request's socket among the process's descriptors and shuts it down.
 */
#include "entrega.hpp"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

Respuesta respuesta_de_falla(const Falla& f) {
  Respuesta r;
  // An explicit estado wins; otherwise a redirect gives 302 and anything else gives 200.
  r.estado = f.estado.value_or(f.redirigir ? 302 : 200);
  if (f.cuerpo) {
    r.cuerpo = *f.cuerpo;
  } else if (f.utf8_invalido) {
    r.cuerpo = CUERPO_UTF8_INVALIDO;
  } else if (f.bytes) {
    // A JSON string of exactly that many bytes (from 2 on), for size caps.
    r.cuerpo.assign(*f.bytes, 'x');
    // bytes 5 gives "xxx" with its quotes, five bytes in all; 1 gives x and 0 gives an empty body.
    if (*f.bytes >= 2) r.cuerpo.front() = r.cuerpo.back() = '"';
  } else if (f.redirigir) {
    r.cuerpo.clear();
    r.tipo.clear();
    r.cabeceras.emplace_back("Location", *f.redirigir);
  } else {
    r.cuerpo = volcar(json{{"error", "prueba"}, {"mensaje", "Respuesta de prueba."}});
  }
  return r;
}

void entregar(Respuesta r, const Falla* falla, httplib::Response& res) {
  res.status = r.estado;
  for (auto& [nombre, valor] : r.cabeceras) res.headers.emplace(nombre, valor);
  if (falla)
    for (const auto& [nombre, valor] : falla->cabeceras) {
      // The type goes to set_content or the provider rather than becoming a separate header.
      if (nombre == "Content-Type" || nombre == "content-type") r.tipo = valor;
      else res.set_header(nombre, valor);
    }
  bool lento = falla && (falla->demora_cuerpo_ms > 0 || falla->cortar_tras_bytes || falla->sin_largo);
  if (!lento) {
    // An empty body with an empty type leaves res with no content set.
    if (!r.cuerpo.empty() || !r.tipo.empty()) res.set_content(std::move(r.cuerpo), r.tipo);
    return;
  }
  auto cuerpo = std::make_shared<std::string>(std::move(r.cuerpo));
  auto trozo = falla->trozo;
  auto pausa = std::chrono::milliseconds(falla->demora_cuerpo_ms);
  // With no cut, corte is the full size, so only the body's end stops the writing.
  auto corte = falla->cortar_tras_bytes.value_or(cuerpo->size());
  auto escribir = [cuerpo, trozo, pausa, corte](std::size_t desde, httplib::DataSink& sink) {
    if (desde >= corte) return false;  // the whole body is never sent
    if (desde > 0) std::this_thread::sleep_for(pausa);
    // For example, a 10-byte body with trozo 4 and corte 6 writes 4 bytes at 0, then 2 at 4 after
    // a pause, then returns false at 6.
    std::size_t n = std::min({trozo, cuerpo->size() - desde, corte - desde});
    return sink.write(cuerpo->data() + desde, n);
  };
  std::string tipo = r.tipo.empty() ? "application/octet-stream" : r.tipo;
  if (falla->sin_largo) {
    res.set_chunked_content_provider(tipo, [cuerpo, escribir](std::size_t desde, httplib::DataSink& sink) {
      // Chunked mode ends the body with sink.done() once desde reaches the size; a cut returns
      // false before that point.
      if (desde < cuerpo->size()) return escribir(desde, sink);
      sink.done();
      return true;
    });
  } else {
    res.set_content_provider(cuerpo->size(), tipo, [escribir](std::size_t desde, std::size_t, httplib::DataSink& sink) {
      return escribir(desde, sink);
    });
  }
}

void cortar_conexion(const httplib::Request& req) {
  // cpp-httplib does not hand the socket to handlers: find it among our
  // descriptors by the connection's two ports, and shut it down.
  for (const auto& entrada : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(entrada.path().filename().c_str());
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_in local{}, remoto{};
    socklen_t n1 = sizeof local, n2 = sizeof remoto;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n1) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&remoto), &n2) != 0 || local.sin_family != AF_INET)
      continue;
    // The connection is matched by its local and remote ports only, and only on IPv4 sockets.
    if (ntohs(local.sin_port) == req.local_port && ntohs(remoto.sin_port) == req.remote_port) {
      shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}
