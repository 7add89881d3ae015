// What the browser's request says and what it gets back.
#include <string>

#include "google.hpp"
#include "url.hpp"
#include "vuelta.hpp"

namespace {

// The second word of the line (words split by Unicode white space); "" when
// there is none.
std::string_view segunda_palabra(std::string_view linea) {
  // Walks code points through siguiente_codigo, which advances pos; a word starts at a non-space
  // after spaces and the second one is cut at the next space, so "GET /?code=x HTTP/1.1" gives
  // "/?code=x".
  std::size_t pos = 0;
  int palabra = 0;
  std::size_t inicio = 0;
  bool dentro = false;
  while (pos < linea.size()) {
    std::size_t antes = pos;
    bool espacio = es_espacio_unicode(siguiente_codigo(linea, pos));
    if (!espacio && !dentro) {
      dentro = true;
      inicio = antes;
      ++palabra;
    } else if (espacio && dentro) {
      dentro = false;
      if (palabra == 2) return linea.substr(inicio, antes - inicio);
    }
  }
  // A second word that reaches the end of the line has no space after it to close it, hence this
  // last check.
  return dentro && palabra == 2 ? linea.substr(inicio) : std::string_view();
}

}  // namespace

DatosDeVuelta datos_de_la_linea(std::string_view linea) {
  std::string_view objetivo = segunda_palabra(linea);
  DatosDeVuelta datos;
  std::size_t pregunta = objetivo.find('?');
  // With no '?' the code, state and error stay empty, which the listener answers with 404 as a
  // stray request.
  if (pregunta == std::string_view::npos) return datos;
  std::string_view consulta = objetivo.substr(pregunta + 1);
  // Anything after a second '?' is dropped, so "/?code=a?x=b" reads only code=a.
  consulta = consulta.substr(0, consulta.find('?'));
  // Keys are compared as they came: "%63ode" is not "code". Only the three
  // values are decoded.
  for (const auto& [clave, valor] : partir_consulta(consulta)) {
    // A repeated key keeps its last value, since each match overwrites the field.
    if (clave == "code") datos.code = utf8_con_reemplazo(decodificar_valor_de_formulario(valor));
    else if (clave == "state") datos.state = utf8_con_reemplazo(decodificar_valor_de_formulario(valor));
    else if (clave == "error") datos.error = utf8_con_reemplazo(decodificar_valor_de_formulario(valor));
  }
  return datos;
}

// Title and text are inserted as given; the title appears both in the tab and as the heading.
std::string pagina_de_vuelta(std::string_view titulo, std::string_view texto) {
  std::string p = "<!doctype html><meta charset=utf-8><title>";
  p += titulo;
  p += "</title><body style=\"font-family:system-ui;display:grid;place-items:center;height:100vh;margin:0;"
       "color:#12161c\"><div style=\"text-align:center\"><h1 style=\"font-size:20px\">";
  p += titulo;
  p += "</h1><p style=\"color:#7c8695\">";
  p += texto;
  p += "</p></div>";
  return p;
}

void responder_html(plataforma::ConexionLocal& conexion, std::string_view pagina) {
  std::string respuesta =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(pagina.size()) +
      "\r\nConnection: close\r\n\r\n";
  respuesta += pagina;
  conexion.enviar(respuesta);
}
