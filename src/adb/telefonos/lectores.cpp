// Readers of what the tool and the phone print, and the serial rules.
#include <limits>

#include "telefonos_adb.hpp"
#include "diario.hpp"

namespace {

// Words separated by runs of Unicode white space.
std::vector<std::string_view> palabras(std::string_view texto) {
  std::vector<std::string_view> r;
  std::size_t pos = 0, inicio = std::string_view::npos;
  while (pos < texto.size()) {
    std::size_t antes = pos;
    // siguiente_codigo moves `pos` past one code point, so `antes` marks the byte where that code
    // point starts and words are cut on code-point boundaries. Example: "a  b" gives "a" and "b";
    // an empty or all-space text gives none.
    bool espacio = es_espacio_unicode(siguiente_codigo(texto, pos));
    if (espacio && inicio != std::string_view::npos) {
      r.push_back(texto.substr(inicio, antes - inicio));
      inicio = std::string_view::npos;
    } else if (!espacio && inicio == std::string_view::npos) {
      inicio = antes;
    }
  }
  // A word that runs to the end has no closing space, so it is added here.
  if (inicio != std::string_view::npos) r.push_back(texto.substr(inicio));
  return r;
}

// Decimal digits with an optional leading "+", up to `maximo`.
std::optional<std::uint64_t> leer_natural(std::string_view texto, std::uint64_t maximo) {
  // "+" alone leaves nothing and reads as nothing; "+42" reads 42.
  if (texto.starts_with('+')) texto.remove_prefix(1);
  if (texto.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char ch : texto) {
    if (ch < '0' || ch > '9') return std::nullopt;
    std::uint64_t cifra = static_cast<std::uint64_t>(ch - '0');
    // The check runs before multiplying, so n never passes maximo. With maximo 255, "256" has n=25
    // and cifra 6: (255-6)/10 is 24, and 25>24, so nothing. "255" gives (255-5)/10 = 25, which is
    // not above 25, so the result is 255.
    if (n > (maximo - cifra) / 10) return std::nullopt;
    n = n * 10 + cifra;
  }
  return n;
}

// The dump's first line; without it the stream was cut before anything
// could be read.
constexpr std::string_view ENCABEZADO_DE_POLITICAS = "Current Device Policy Manager state";

bool es_cabeza_de_dueno(std::string_view linea) {
  // Every phrase is ASCII, so folding ASCII letters is enough.
  std::string l = minusculas_ascii(recortar(linea));
  // "Device Owner:" is a head. "Device Owner Type: …", any line naming a profile, and any line not
  // ending in ':' are not.
  return l.starts_with("device owner") && !l.starts_with("device owner type") &&
         l.find("profile") == std::string::npos && l.ends_with(':');
}

// The owner package named within the 8 lines after a section head.
std::optional<std::string> dueno_de_la_seccion(const std::vector<std::string_view>& lineas, std::size_t cabeza) {
  constexpr std::string_view MARCA = "admin=ComponentInfo{";
  // Only the 8 lines after the head are searched, so an admin line far below is not credited to
  // this section.
  for (std::size_t i = cabeza + 1; i < lineas.size() && i <= cabeza + 8; ++i) {
    std::string_view linea = recortar(lineas[i]);
    if (auto p = linea.find(MARCA); p != std::string_view::npos) {
      std::string_view resto = linea.substr(p + MARCA.size());
      // Takes the text between "admin=ComponentInfo{" and the first '/':
      // "admin=ComponentInfo{pkg/pkg.R}" gives "pkg". An empty name lets the search go on.
      std::string_view paquete = recortar(resto.substr(0, resto.find('/')));
      if (!paquete.empty()) return std::string(paquete);
    } else if (minusculas_ascii(linea).find("owner") != std::string::npos && linea.ends_with(':')) {
      break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<EntradaDispositivo> leer_linea_de_dispositivos(std::string_view linea) {
  linea = recortar(linea);
  // Title lines, "*" notices and empty lines give nothing.
  if (linea.empty() || linea.starts_with("List of devices") || linea.starts_with('*')) return std::nullopt;
  auto p = palabras(linea);
  if (p.size() < 2) return std::nullopt;
  EntradaDispositivo e;
  e.serial = p[0];
  // "no permissions" is two words, so they are joined into one state and the second word is not
  // read as a property; the third word only has to begin with "permissions".
  if (p[1] == "no" && p.size() > 2 && p[2].starts_with("permissions")) {
    e.estado = "no permissions";
  } else {
    std::string_view estado = p[1];
    while (estado.ends_with(';')) estado.remove_suffix(1);
    e.estado = estado;
  }
  for (std::size_t i = 2; i < p.size(); ++i) {
    auto dos_puntos = p[i].find(':');
    // Words without ':' are skipped, and a repeated key keeps its last value. Example: "X device
    // model:A52" gives serial X, state device and model A52.
    if (dos_puntos == std::string_view::npos) continue;
    e.propiedades[std::string(p[i].substr(0, dos_puntos))] = std::string(p[i].substr(dos_puntos + 1));
  }
  return e;
}

std::vector<EntradaDispositivo> leer_dispositivos(std::string_view listado) {
  std::vector<EntradaDispositivo> r;
  // The cap counts only entries kept, so skipped lines do not use it up.
  while (!listado.empty() && r.size() < TOPE_DE_DISPOSITIVOS) {
    const auto fin = listado.find('\n');
    std::string_view linea = listado.substr(0, fin);
    // A last line without "\n" is taken whole and empties the listing.
    listado.remove_prefix(fin == std::string_view::npos ? listado.size() : fin + 1);
    if (linea.ends_with('\r')) linea.remove_suffix(1);
    // An overlong line is dropped, not cut short.
    if (linea.size() > TOPE_DE_LINEA_DE_DISPOSITIVO) continue;
    if (auto e = leer_linea_de_dispositivos(linea)) r.push_back(std::move(*e));
  }
  return r;
}

bool serial_valido(std::string_view serial) {
  if (serial.empty() || serial.size() > 64 || serial.starts_with('-')) return false;
  for (char ch : serial)
    if (ch < '!' || ch > '~' || ch == '?') return false;
  return true;
}

bool es_telefono_por_cable(std::string_view serial) {
  // "emulator-5554" is not a cable phone.
  if (serial.size() >= 9 && serial.starts_with("emulator-")) return false;
  auto dos_puntos = serial.rfind(':');
  if (dos_puntos == std::string_view::npos) return true;
  std::string_view puerto = serial.substr(dos_puntos + 1);
  if (puerto.empty()) return true;
  for (char ch : puerto)
    if (ch < '0' || ch > '9') return true;
  return false;
}

bool lista_al_agente(std::string_view salida) {
  const std::string buscada = "package:" + std::string(PAQUETE_AGENTE);
  for (std::string_view linea : dividir_en_lineas(salida))
    if (recortar(linea) == buscada) return true;
  return false;
}

EstadoAgente leer_estado_del_agente(std::string_view volcado, bool instalado) {
  auto lineas = dividir_en_lineas(volcado);
  bool con_encabezado = false;
  for (std::string_view linea : lineas)
    if (recortar(linea).starts_with(ENCABEZADO_DE_POLITICAS)) con_encabezado = true;
  // Without the heading, the dump is unreadable whatever else it holds.
  if (!con_encabezado) return {EstadoAgente::Desconocido, ""};
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (!es_cabeza_de_dueno(lineas[i])) continue;
    // The first owner section with a readable package decides; a head without one lets the search
    // go on.
    if (auto dueno = dueno_de_la_seccion(lineas, i)) {
      if (*dueno == PAQUETE_AGENTE) return {EstadoAgente::Nuestro, ""};
      return {EstadoAgente::Ajeno, *dueno};
    }
  }
  // When no owner is found, the install alone chooses between Suelto and Limpio.
  return {instalado ? EstadoAgente::Suelto : EstadoAgente::Limpio, ""};
}

std::optional<std::uint64_t> leer_version_code(std::string_view volcado) {
  constexpr std::string_view CLAVE = "versionCode=";
  for (std::string_view linea : dividir_en_lineas(volcado))
    for (std::string_view palabra : palabras(linea)) {
      if (!palabra.starts_with(CLAVE)) continue;
      std::string_view numero = palabra.substr(CLAVE.size());
      // The digits end at a ':' if there is one; a word whose digits cannot be read is skipped and
      // the search goes on.
      if (auto n = leer_natural(numero.substr(0, numero.find(':')), std::numeric_limits<std::uint64_t>::max()))
        return n;
    }
  return std::nullopt;
}

std::optional<std::uint8_t> leer_nivel_de_bateria(std::string_view volcado) {
  for (std::string_view linea : dividir_en_lineas(volcado)) {
    linea = recortar(linea);
    if (linea.size() < 6 || !linea.starts_with("level:")) continue;
    // The first "level:" line decides even when its number is outside 0-255: "level: 300" gives
    // nothing, and later lines are not looked at.
    auto n = leer_natural(recortar(linea.substr(6)), 255);
    if (!n) return std::nullopt;
    return static_cast<std::uint8_t>(*n);
  }
  return std::nullopt;
}

std::string texto_de(const EstadoAgente& e) {
  switch (e.clase) {
    case EstadoAgente::Desconocido:
      return "Desconocido";
    case EstadoAgente::Limpio:
      return "Limpio";
    case EstadoAgente::Suelto:
      return "Suelto";
    case EstadoAgente::Nuestro:
      return "Nuestro";
    case EstadoAgente::Ajeno:
      return "Ajeno(\"" + e.paquete + "\")";
  }
  // Reached only for a value outside the enumerators.
  return "Desconocido";
}
