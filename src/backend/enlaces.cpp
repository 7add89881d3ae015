// Link opening: what the interface may ask the host to open outside the
// program (a phone call, an e-mail, a chat or our web site, a map search)
// and the hand-over to the system. Refusals never say which rule refused.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "enlaces.hpp"
#include "plataforma.hpp"
#include "url.hpp"

namespace {

constexpr std::string_view ENLACE_RECHAZADO = "Ese enlace no se puede abrir desde Morvasta.";
constexpr std::size_t LARGO_MAXIMO_DE_ENLACE = 4096;

bool es_digito(char c) { return c >= '0' && c <= '9'; }
bool es_alfanumerico(char c) { return es_digito(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool uno_de(char c, std::string_view permitidos) { return permitidos.find(c) != std::string_view::npos; }

bool tiene_control_o_comilla(std::string_view texto) {
  for (std::size_t pos = 0; pos < texto.size();) {
    char32_t c = siguiente_codigo(texto, pos);
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == '"') return true;
  }
  return false;
}

// The number as written after "tel:": "tel:", "+" when it began with one,
// then its digits alone.
std::optional<std::string> direccion_de_telefono(std::string_view numero) {
  numero = recortar(numero);
  std::string digitos;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    char c = numero[i];
    if (es_digito(c)) digitos += c;
    else if (c == '+' ? i != 0 : !uno_de(c, " ()-.")) return std::nullopt;
  }
  if (digitos.size() < 3 || digitos.size() > 20) return std::nullopt;
  return std::string(numero.starts_with('+') ? "tel:+" : "tel:") + digitos;
}

bool dominio_de_correo_valido(std::string_view dominio) {
  if (dominio.empty() || dominio.size() > 253 || dominio.find('.') == std::string_view::npos) return false;
  if (dominio.front() == '.' || dominio.back() == '.') return false;
  return std::ranges::all_of(dominio, [](char c) { return es_alfanumerico(c) || c == '-' || c == '.'; });
}

// Only a subject and a body may be filled in: "cc", "bcc" or "attach"
// would send the message elsewhere or with a file of this computer.
bool consulta_de_correo_permitida(std::string_view consulta) {
  return std::ranges::all_of(leer_consulta(consulta),
                             [](const ParDeConsulta& par) { return par.nombre == "subject" || par.nombre == "body"; });
}

std::optional<std::string> direccion_de_correo(std::string_view enlace) {
  auto url = analizar_url(enlace);
  if (!url || url->esquema != "mailto") return std::nullopt;
  const std::string ruta = url->pathname();
  std::size_t arroba = ruta.find('@');
  if (arroba == std::string::npos) return std::nullopt;
  std::string_view local = std::string_view(ruta).substr(0, arroba);
  if (local.empty() || local.size() > 64) return std::nullopt;
  if (!std::ranges::all_of(local, [](char c) { return es_alfanumerico(c) || uno_de(c, "%+-._"); })) return std::nullopt;
  if (!dominio_de_correo_valido(std::string_view(ruta).substr(arroba + 1))) return std::nullopt;
  if (url->consulta && !consulta_de_correo_permitida(*url->consulta)) return std::nullopt;
  return url->href();
}

std::optional<std::string> direccion_web(std::string_view enlace) {
  auto url = analizar_url(enlace);
  // The parser drops a port equal to 443, so any port left is another one.
  if (!url || url->esquema != "https" || !url->usuario.empty() || !url->clave.empty() || url->puerto)
    return std::nullopt;
  const std::string anfitrion = minusculas_ascii(url->hostname());
  if (std::ranges::find(SITIOS_PERMITIDOS, anfitrion) == std::end(SITIOS_PERMITIDOS)) return std::nullopt;
  return url->href();
}

// The address a link may open, or nothing when the link is refused.
std::optional<std::string> direccion_de_enlace(std::string_view url) {
  const std::string_view enlace = recortar(url);
  if (enlace.empty() || enlace.size() > LARGO_MAXIMO_DE_ENLACE || tiene_control_o_comilla(enlace)) return std::nullopt;
  const std::string minusculas = minusculas_ascii(enlace);
  if (minusculas.starts_with("tel:")) return direccion_de_telefono(std::string_view(minusculas).substr(4));
  if (minusculas.starts_with("mailto:")) return direccion_de_correo(enlace);
  if (minusculas.starts_with("https://")) return direccion_web(enlace);
  return std::nullopt;
}

// Fixed-point with six decimals, always with a point: the program runs
// under the user's locale, whose decimal separator may be a comma.
std::string seis_decimales(double valor) {
  char texto[64];
  auto [fin, error] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, 6);
  return std::string(texto, error == std::errc() ? fin : texto);
}

}  // namespace

Resultado<void> abrir_direccion(std::string_view direccion) {
  if (direccion.find_first_of("\"\n\r") != std::string_view::npos)
    return fallo("La dirección tiene caracteres que no se pueden abrir");
  if (auto abierto = plataforma::abrir_con_el_sistema(direccion); !abierto)
    return fallo("No se pudo abrir el navegador: " + abierto.error());
  return {};
}

Resultado<registro> cuerpo_abrir_enlace(Entorno&, const ArgsAbrirEnlace& args) {
  auto direccion = direccion_de_enlace(args.url);
  if (!direccion) return fallo(std::string(ENLACE_RECHAZADO));
  if (auto abierto = abrir_direccion(*direccion); !abierto) return fallo(abierto.error());
  return registro(nullptr);
}

Resultado<registro> cuerpo_abrir_en_navegador(Entorno&, const ArgsAbrirEnNavegador& args) {
  if (!std::isfinite(args.lat) || !std::isfinite(args.lon) || std::fabs(args.lat) > 90 || std::fabs(args.lon) > 180)
    return fallo("La posición no es válida");
  if (auto abierto =
          abrir_direccion(std::string(ENLACE_DE_MAPA) + seis_decimales(args.lat) + "," + seis_decimales(args.lon));
      !abierto)
    return fallo(abierto.error());
  return registro(nullptr);
}
