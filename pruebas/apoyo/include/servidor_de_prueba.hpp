// The stand-in back end (morvasta-servidor) as a real peer for tests: run in
// test mode on a loopback port of its own, its control routes reached
// through a client of the test's own, so the code under test is never its
// own witness.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "apoyo.hpp"

namespace apoyo {

// A throwaway certificate authority and a certificate it signed for
// `nombres` (subjectAltName form), made with openssl for this test run.
class CertificadosDePrueba {
 public:
  explicit CertificadosDePrueba(const std::string& nombres = "IP:127.0.0.1,DNS:localhost");
  std::filesystem::path ca() const { return carpeta_.ruta() / "ca.pem"; }
  std::filesystem::path certificado() const { return carpeta_.ruta() / "servidor.pem"; }
  std::filesystem::path clave() const { return carpeta_.ruta() / "servidor.key"; }

 private:
  CarpetaTemporal carpeta_;
};

struct RespuestaDePrueba {
  int estado = 0;
  std::string cuerpo;
  json valor() const;  // the body as JSON (null when it is not)
};

class ServidorDePrueba {
 public:
  // Extra options are passed on as they are (e.g. "--credencial-diario", hex).
  explicit ServidorDePrueba(const std::vector<std::string>& opciones = {});
  // HTTPS with a certificate of `certificados`.
  explicit ServidorDePrueba(const CertificadosDePrueba& certificados, const std::vector<std::string>& opciones = {});
  ~ServidorDePrueba();
  ServidorDePrueba(const ServidorDePrueba&) = delete;
  ServidorDePrueba& operator=(const ServidorDePrueba&) = delete;

  std::uint16_t puerto() const { return puerto_; }
#ifndef _WIN32
  // The stand-in's process, to watch what it holds.
  pid_t pid() const { return static_cast<pid_t>(manija_); }
#endif
  std::string url() const;  // "http://127.0.0.1:P" (https with certificates)

  // A request of the test's own (control routes, sign-in).
  RespuestaDePrueba pedir(const std::string& metodo, const std::string& ruta, const std::string& cuerpo = "",
                          const std::string& token = "");
  json pedidos();  // the request log
  void vaciar_pedidos();
  // Waits until the request log holds at least `n` requests (a failure
  // after ESPERA_MAXIMA); with a "retener" fault, they are then held.
  void esperar_pedidos(std::size_t n = 1);
  void soltar();                  // held requests go on
  void falla(const json& falla);  // a fault for the next matching requests
  json diario();                  // journal entries received
  // A desktop sign-in of a demo account; the session token.
  std::string entrar(const std::string& correo = "duena@demo.example");

 private:
  void arrancar(std::vector<std::string> opciones);
  // Starts the stand-in with `argumentos`, keeps its handle, and gives the
  // port it announced (0 when none). One per system.
  std::uint16_t lanzar(const std::vector<std::string>& argumentos);
  // A file's path as the stand-in names it: on Windows its Linux name, for
  // it runs on the Linux side. One per system.
  static std::string ruta_para_el_servidor(const std::filesystem::path& ruta);
  // The stand-in's process (Linux), or the bridge connection whose end
  // stops it (Windows, where the stand-in runs on the Linux side).
  std::int64_t manija_ = -1;
  std::uint16_t puerto_ = 0;
  bool tls_ = false;
};

// A loopback peer that keeps the raw bytes of one request (headers up to
// the blank line, then Content-Length bytes) and answers a fixed 200 "ok":
// the witness of what goes on the wire, byte for byte.
class PeerCrudo {
 public:
  PeerCrudo();
  ~PeerCrudo();
  std::uint16_t puerto() const { return puerto_; }
  std::string url(const std::string& ruta = "") const;
  // Waits for the request to be answered, then gives its bytes.
  std::string recibido();

 private:
  void atender();
  std::intptr_t oyente_ = -1;
  std::uint16_t puerto_ = 0;
  std::thread hilo_;
  std::string recibido_;
};

}  // namespace apoyo
