// enlaces: opening outside addresses (a phone number, an e-mail, a chat or
// the product's site, a map position) in the program of their kind, each
// through a strict policy of what may be opened. The two commands only
// check and start a program, so they may run on the thread delivering the
// call; nothing here waits for the opened program.
#pragma once
#include <string>
#include <string_view>

#include "ajustes_compilacion.hpp"
#include "comun.hpp"

// Build settings: the hosts an https link may name (compared with the
// link's host in lower case), and the start of a map-search address, to
// which "lat,lon" is appended.
inline constexpr auto& SITIOS_PERMITIDOS = ajustes::SITIOS_PERMITIDOS;
inline constexpr std::string_view ENLACE_DE_MAPA = ajustes::ENLACE_DE_MAPA;

// Hands `direccion` to the system, which opens it with the program of its
// kind; does not wait for that program. Fails with "La dirección tiene
// caracteres que no se pueden abrir" (a double quote, line feed or carriage
// return) or "No se pudo abrir el navegador: {system text}".
[[nodiscard]] Resultado<void> abrir_direccion(std::string_view direccion);

struct ArgsAbrirEnlace {
  std::string url;
};
Resultado<ArgsAbrirEnlace> leer_abrir_enlace(const Argumentos& a);
Resultado<registro> cuerpo_abrir_enlace(Entorno& e, const ArgsAbrirEnlace& args);

struct ArgsAbrirEnNavegador {
  double lat = 0;
  double lon = 0;
};
Resultado<ArgsAbrirEnNavegador> leer_abrir_en_navegador(const Argumentos& a);
Resultado<registro> cuerpo_abrir_en_navegador(Entorno& e, const ArgsAbrirEnNavegador& args);
