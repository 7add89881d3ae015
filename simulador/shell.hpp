// Inside the simulator: the phone's shell and its commands, and the
// protocol helpers the connections share. Not for other modules.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "simulador.hpp"

namespace simulador::detalle {

enum class Fin {
  completa,
  cortada,  // the stream ends without its exit status
  colgada,  // the command never finishes
  // The agent waits for the back end's word on a ticket (in the agent's
  // `boleto_en_camino`); the connection asks it outside the lock.
  presentando,
};

// What one command line printed and how it ended.
struct Respuesta {
  std::string salida;
  std::string error;
  int codigo = 0;
  Fin fin = Fin::completa;
};

using TablaPaquetes = std::map<std::string, Paquete>;  // SHA-256 (lower hex) -> package

struct Contexto {
  Telefono& telefono;
  const TablaPaquetes& paquetes;
  bool con_registrador = false;  // tickets go to the back end
};

using Argumentos = std::vector<std::string>;

// Runs a phone shell line (";", "&&", "|" into grep, quotes, 2>/dev/null).
Respuesta ejecutar_linea(Contexto& c, std::string_view linea);
// The shell's words of a line, quotes removed; nullopt when unbalanced.
std::optional<Argumentos> palabras(std::string_view linea);

Respuesta no_encontrado(const std::string& programa);
Respuesta con_salida(std::string salida, int codigo = 0);

// The phone's commands. `args` holds the program name first.
Respuesta cmd_getprop(Contexto& c, const Argumentos& args);
Respuesta cmd_settings(Contexto& c, const Argumentos& args);
Respuesta cmd_dumpsys(Contexto& c, const Argumentos& args);
Respuesta cmd_paquetes(Contexto& c, const Argumentos& args);  // pm, cmd package
Respuesta cmd_dpm(Contexto& c, const Argumentos& args);
Respuesta cmd_am(Contexto& c, const Argumentos& args);

// Package manager install of a file whose SHA-256 is `sha` (nullopt: the
// file could not be read); `opciones` are the words after "install".
Respuesta instalar(Contexto& c, const Argumentos& opciones, const std::optional<std::string>& sha);

// dumpsys sections kept beside the state they show.
std::string volcado_de_paquete(const Contexto& c, const std::string& paquete);
std::string volcado_de_politicas(const Contexto& c);
Respuesta volcado_de_ahorro(Contexto& c, const Argumentos& args);

// Every package installed on the phone, in listing order.
std::vector<std::string> paquetes_instalados(const Telefono& t);

// A failure line in the phone's wording: old phones print only the code.
std::string linea_de_fallo(const Telefono& t, const std::string& motivo);

// The end of a broadcast whose ticket went to the back end: the agent's
// state and the result line after `registro`.
Respuesta resultado_del_registro(Telefono& t, const Registro& registro, const std::string& intento);

// Hands a phone that left back to the bus once its time has come.
void actualizar_regreso(Telefono& t, std::int64_t ahora_ms, std::uint64_t& siguiente_transporte);

// The error text of the adb server for a phone that cannot be served now;
// "" when it can.
std::string motivo_no_disponible(const std::vector<const Telefono*>& candidatos, const std::string& serial);

// Listing lines of "host:devices" and "host:devices-l".
std::string listado(const std::vector<Telefono>& telefonos, bool largo);

}  // namespace simulador::detalle
