// What the test peers do alike on every system; how the stand-in is
// started, asked and stopped, and the sockets, are in
// servidor_de_prueba_posix.cpp and servidor_de_prueba_windows.cpp.
#include "servidor_de_prueba.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "enchufes.hpp"

namespace apoyo {

json RespuestaDePrueba::valor() const { return leer_json(cuerpo).value_or(json()); }

ServidorDePrueba::ServidorDePrueba(const std::vector<std::string>& opciones) { arrancar(opciones); }

ServidorDePrueba::ServidorDePrueba(const CertificadosDePrueba& c, const std::vector<std::string>& opciones)
    : tls_(true) {
  std::vector<std::string> todas{"--certificado", ruta_para_el_servidor(c.certificado()), "--clave-privada",
                                 ruta_para_el_servidor(c.clave())};
  todas.insert(todas.end(), opciones.begin(), opciones.end());
  arrancar(std::move(todas));
}

void ServidorDePrueba::arrancar(std::vector<std::string> opciones) {
  std::vector<std::string> argumentos{"--puerto", "0", "--base", ":memory:", "--prueba"};
  argumentos.insert(argumentos.end(), opciones.begin(), opciones.end());
  puerto_ = lanzar(argumentos);
  if (puerto_ == 0) throw std::runtime_error("el servidor de prueba no arrancó");
  // Answering means it serves; a stop asked for before that would be lost.
  pedir("GET", "/__prueba/fallas");
}

std::string ServidorDePrueba::url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(puerto_);
}

json ServidorDePrueba::pedidos() { return pedir("GET", "/__prueba/pedidos").valor(); }

void ServidorDePrueba::vaciar_pedidos() { pedir("DELETE", "/__prueba/pedidos"); }

void ServidorDePrueba::esperar_pedidos(std::size_t n) {
  // Each poll fetches the log again; a timeout is recorded but the test goes on.
  if (!esperar_hasta([&] { return pedidos().size() >= n; })) ADD_FAILURE() << "fewer than " << n << " requests came";
}

void ServidorDePrueba::soltar() { EXPECT_EQ(pedir("POST", "/__prueba/soltar").estado, 204); }

void ServidorDePrueba::falla(const json& falla) {
  auto r = pedir("POST", "/__prueba/fallas", volcar(falla));
  EXPECT_EQ(r.estado, 201) << r.cuerpo;
}

json ServidorDePrueba::diario() { return pedir("GET", "/__prueba/diario").valor(); }

std::string ServidorDePrueba::entrar(const std::string& correo) {
  json datos{{"correo", correo}, {"clave", "demo-1234"}, {"tipo", "escritorio"}};
  auto r = pedir("POST", "/api/auth/entrar", volcar(datos));
  EXPECT_EQ(r.estado, 200) << r.cuerpo;
  return r.valor().value("token", "");
}

PeerCrudo::PeerCrudo() {
  oyente_ = enchufes::escuchar(puerto_);
  hilo_ = std::thread([this] { atender(); });
}

PeerCrudo::~PeerCrudo() { enchufes::cerrar_escucha(oyente_, hilo_); }

std::string PeerCrudo::url(const std::string& ruta) const {
  return "http://127.0.0.1:" + std::to_string(puerto_) + ruta;
}

std::string PeerCrudo::recibido() {
  // Joining first means atender has finished writing recibido_; later calls return the same bytes.
  if (hilo_.joinable()) hilo_.join();
  return recibido_;
}

void PeerCrudo::atender() {
  std::intptr_t c = enchufes::aceptar(oyente_);
  if (c == -1) return;
  auto completo = [this] {
    auto fin = recibido_.find("\r\n\r\n");
    if (fin == std::string::npos) return false;
    auto p = recibido_.find("Content-Length: ");
    // Content-Length counts only when it appears before the blank line; 16 skips its
    // "Content-Length: " prefix. Example: a blank line found at 40 and a length of 5 make the
    // request complete at 49 bytes.
    std::size_t largo = p < fin ? std::stoul(recibido_.substr(p + 16)) : 0;
    return recibido_.size() >= fin + 4 + largo;
  };
  char b[4096];
  while (!completo()) {
    long n = enchufes::recibir(c, b, sizeof b);
    // A closed or failed connection stops the read, yet the reply is still sent.
    if (n <= 0) break;
    recibido_.append(b, static_cast<std::size_t>(n));
  }
  enchufes::enviar(c, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  enchufes::cerrar(c);
}

}  // namespace apoyo
