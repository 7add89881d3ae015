// Inside the simulator: the shared state behind `Simulador` and the
// connection side that works on it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "shell.hpp"

namespace simulador {

struct Simulador::Estado {
  explicit Estado(Reloj& r) : reloj(r) {}

  Reloj& reloj;
  mutable std::mutex m;
  mutable std::condition_variable cambio;  // the transcript or a hang count moved
  std::vector<Telefono> telefonos;
  std::vector<Falla> fallas;
  std::vector<Peticion> transcripcion;
  detalle::TablaPaquetes paquetes;
  int version = VERSION_DEL_CLIENTE;
  Registrador registrador;  // empty: the agent takes tickets by itself
  std::uint64_t siguiente_transporte = 1;

  std::atomic<bool> detenido{false};
  std::multiset<int> colgadas;    // connections held by a hang, under `m`
  std::multiset<int> aguardando;  // connections waiting for a phone, under `m`
  int oyente = -1;
  std::uint16_t puerto = 0;
  std::thread aceptador;
  struct Hilo {
    std::thread hilo;
    std::shared_ptr<std::atomic<bool>> hecho;
  };
  std::list<Hilo> hilos;   // only the accepting thread and `detener` touch it
  std::set<int> abiertos;  // connections, under `m`

  void anotar(Peticion p);
  // The first fault for this phone and request, used up by one use. Its
  // absence starts now, unless the phone is to carry the command out first
  // (`ejecuta`): then the connection calls cortar_tras_ejecutar.
  std::optional<Falla> tomar_falla(const std::string& serial, const std::string& texto);
  void cortar_tras_ejecutar(const std::string& serial, const Falla& f);
  // With `m` held: the fault's absence for the phone with this serial.
  void quitar_del_bus(const std::string& serial, const Falla& f);
  // Brings back phones whose absence ended; with `m` held.
  void actualizar_regresos();
  // With `m` held: the listed phones with this serial.
  std::vector<Telefono*> visibles(const std::string& serial);
  // "" when the phone can be served, else the server's refusal text.
  std::string motivo_no_disponible(const std::string& serial);
  // With `m` held: picks the phone a request names (nullopt: the only one
  // listed) into `elegido`; answers as `motivo_no_disponible`.
  std::string elegir(const std::optional<std::string>& pedido, std::string& elegido);
  // Runs `trabajo` on the one phone with this serial under the lock;
  // nullopt when it cannot be served.
  std::optional<detalle::Respuesta> con_telefono(const std::string& serial,
                                                 const std::function<detalle::Respuesta(detalle::Contexto&)>& trabajo);
  // With `m` held: the phone whose agent is presenting a ticket, listed
  // or not.
  Telefono* presentando(const std::string& serial);
  // Finishes a broadcast that left its ticket with the agent
  // (Fin::presentando): asks the registrar without the lock, and the agent
  // keeps what the back end decided whether or not the phone is still on
  // the bus; then answers the broadcast so. `intento` is what it printed so
  // far. nullopt when the phone is off the bus by then: the answer is lost.
  std::optional<detalle::Respuesta> presentar_boleto(const std::string& serial, const std::string& intento);
};

namespace detalle {
// Serves one accepted connection to its end; closes it.
void atender(Simulador::Estado& e, int fd);
}  // namespace detalle

}  // namespace simulador
