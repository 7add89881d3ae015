// URL serialisation as the URL Standard (WHATWG) writes it.
#include <string>

#include "url.hpp"
#include "url_detalle.hpp"

bool Url::especial() const { return url_detalle::esquema_especial(esquema); }

std::string Url::protocol() const { return esquema + ":"; }

std::string Url::hostname() const { return anfitrion.value_or(""); }

std::string Url::port() const { return puerto ? std::to_string(*puerto) : ""; }

std::string Url::host() const {
  if (!anfitrion) return "";
  // With no host the result is "". With a stored port it is hostname plus ":" and the port, so
  // "[::1]" and 8443 give "[::1]:8443".
  return puerto ? *anfitrion + ":" + port() : *anfitrion;
}

// An opaque path is returned as stored. Otherwise each segment is preceded by "/", so no segments
// give "" and the segments "a" and "" give "/a/".
std::string Url::pathname() const {
  if (ruta_opaca) return *ruta_opaca;
  std::string salida;
  for (const auto& segmento : segmentos) salida += "/" + segmento;
  return salida;
}

// An empty query reads as "", yet href() still writes a lone "?" for it, since href only checks
// that the query is present.
std::string Url::search() const { return consulta && !consulta->empty() ? "?" + *consulta : ""; }

std::string Url::href() const {
  std::string salida = protocol();
  if (anfitrion) {
    salida += "//";
    // "@" is written only when the user or the password is non-empty. A password alone gives
    // ":pw@".
    if (!usuario.empty() || !clave.empty()) {
      salida += usuario;
      if (!clave.empty()) salida += ":" + clave;
      salida += "@";
    }
    salida += host();
  } else if (!ruta_opaca && segmentos.size() > 1 && segmentos[0].empty()) {
    // Without this "/." a path starting with "//" would read as a host.
    salida += "/.";
  }
  salida += pathname();
  if (consulta) salida += "?" + *consulta;
  if (fragmento) salida += "#" + *fragmento;
  return salida;
}
