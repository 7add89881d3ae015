/*
 * Turns the server's command-line arguments into an Opciones value. It starts from built-in
 * defaults and overrides them option by option. leer_opciones walks the arguments once, hands
 * --puerto to leer_puerto and --version-minima to comparar_versiones, and stops at the first error
 * with a message. AYUDA_OPCIONES is the matching usage text.
 */
#include "opciones.hpp"

#include <charconv>

#include "ajustes_compilacion.hpp"
#include "fechas.hpp"

const char* const AYUDA_OPCIONES =
    "usage: morvasta-servidor [--puerto N] [--base FILE|:memory:] [--semilla FILE] [--web DIR]\n"
    "                         [--certificado PEM --clave-privada PEM] [--prueba]\n"
    "                         [--version-minima X.Y.Z] [--url-descarga URL]\n"
    "                         [--credencial-diario HEX]\n"
    "                         [--google-cliente ID --google-claves JWKS-FILE]\n";

namespace {
// Accepts only a whole decimal number in 0..65535. from_chars refuses a leading '+' or spaces,
// "80x" fails because fin stops at 'x', and a value too large for int reports result_out_of_range.
// Port 0 passes.
Resultado<int> leer_puerto(const std::string& texto) {
  int puerto = -1;
  auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), puerto);
  if (error != std::errc() || fin != texto.data() + texto.size() || puerto < 0 || puerto > 65535)
    return fallo("--puerto: not a port: " + texto);
  return puerto;
}

Opciones predeterminadas() {
  Opciones o;
  o.web = MORVASTA_WEB_PREDETERMINADA;
  o.url_descarga = "https://" + std::string(ajustes::DOMINIO_PROPIO) + "/descargar";
  o.credencial_diario = std::string(ajustes::CREDENCIAL_DIARIO);
  return o;
}
}  // namespace

Resultado<Opciones> leer_opciones(const std::vector<std::string>& argumentos) {
  Opciones o = predeterminadas();
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& nombre = argumentos[i];
    if (nombre == "--prueba") {
      o.prueba = true;
      continue;
    }
    // Every option except --prueba takes the next argument as its value, even one starting with
    // "--". So a trailing unknown flag is reported here rather than below. A repeated option keeps
    // its last value.
    if (i + 1 >= argumentos.size()) return fallo(nombre + ": missing value or unknown option");
    const std::string& valor = argumentos[++i];
    if (nombre == "--puerto") {
      auto p = leer_puerto(valor);
      if (!p) return fallo(p.error());
      o.puerto = *p;
    } else if (nombre == "--base") {
      o.base = valor;
    } else if (nombre == "--semilla") {
      o.semilla = valor;
    } else if (nombre == "--web") {
      o.web = valor;
    } else if (nombre == "--certificado") {
      o.certificado = valor;
    } else if (nombre == "--clave-privada") {
      o.clave_privada = valor;
    } else if (nombre == "--version-minima") {
      // A text that comparar_versiones cannot compare with itself is taken as not a version.
      if (!comparar_versiones(valor, valor)) return fallo("--version-minima: not a version: " + valor);
      o.version_minima = valor;
    } else if (nombre == "--url-descarga") {
      o.url_descarga = valor;
    } else if (nombre == "--credencial-diario") {
      o.credencial_diario = valor;
    } else if (nombre == "--google-cliente") {
      o.google_cliente = valor;
    } else if (nombre == "--google-claves") {
      o.google_claves = valor;
    } else {
      return fallo("unknown option: " + nombre);
    }
  }
  if (o.certificado.has_value() != o.clave_privada.has_value())
    return fallo("--certificado and --clave-privada go together");
  // An empty --google-cliente counts as absent, so it must come without --google-claves.
  if (o.google_claves.has_value() != !o.google_cliente.empty())
    return fallo("--google-cliente and --google-claves go together");
  return o;
}
