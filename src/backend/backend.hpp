// backend: the configuration file, requests to the back end, the API proxy,
// export to Downloads and link opening. Commands: peticion_api,
// exportar_a_descargas, abrir_enlace, abrir_en_navegador. Any thread.
#pragma once
#include <optional>
#include <string>

#include "comun.hpp"

struct ArgsPeticionApi {
  std::string ruta;
  std::optional<std::string> metodo;
  std::optional<std::string> cuerpo;
};
Resultado<ArgsPeticionApi> leer_peticion_api(const Argumentos& a);
Resultado<registro> cuerpo_peticion_api(Entorno& e, const ArgsPeticionApi& args);

struct ArgsExportar {
  std::string ruta;
  std::string nombre;
};
Resultado<ArgsExportar> leer_exportar_a_descargas(const Argumentos& a);
Resultado<registro> cuerpo_exportar_a_descargas(Entorno& e, const ArgsExportar& args);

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
