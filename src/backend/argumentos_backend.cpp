/*
 * Turns the raw arguments of the four host commands into their typed records. Each reader takes
 * its fields in order and returns the first failure unchanged, so later fields are not read.
 */
#include "enlaces.hpp"
#include "exportar_a_descargas.hpp"
#include "peticion_api.hpp"

Resultado<ArgsPeticionApi> leer_peticion_api(const Argumentos& a) {
  auto ruta = a.texto("ruta");
  if (!ruta) return fallo(ruta.error());
  // Only a failure of texto_opcional stops here; an absent "metodo" or "cuerpo" still yields a
  // record.
  auto metodo = a.texto_opcional("metodo");
  if (!metodo) return fallo(metodo.error());
  auto cuerpo = a.texto_opcional("cuerpo");
  if (!cuerpo) return fallo(cuerpo.error());
  return ArgsPeticionApi{*ruta, *metodo, *cuerpo};
}

Resultado<ArgsExportar> leer_exportar_a_descargas(const Argumentos& a) {
  auto ruta = a.texto("ruta");
  if (!ruta) return fallo(ruta.error());
  auto nombre = a.texto("nombre");
  if (!nombre) return fallo(nombre.error());
  return ArgsExportar{*ruta, *nombre};
}

Resultado<ArgsAbrirEnlace> leer_abrir_enlace(const Argumentos& a) {
  auto url = a.texto("url");
  if (!url) return fallo(url.error());
  return ArgsAbrirEnlace{*url};
}

Resultado<ArgsAbrirEnNavegador> leer_abrir_en_navegador(const Argumentos& a) {
  // The coordinates are passed on as read, with no range check here.
  auto lat = a.numero("lat");
  if (!lat) return fallo(lat.error());
  auto lon = a.numero("lon");
  if (!lon) return fallo(lon.error());
  return ArgsAbrirEnNavegador{*lat, *lon};
}
