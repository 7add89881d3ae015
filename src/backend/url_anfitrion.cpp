// Hosts and percent-encoding under the URL Standard (WHATWG): domains,
// IPv4 in every form the standard accepts (hex, octal, fewer than four
// parts), IPv6 in brackets, the opaque hosts of other schemes, and a
// query's pairs as a form reads them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "url.hpp"
#include "url_detalle.hpp"
#include "utf8.hpp"

namespace url_detalle {
namespace {

// Percent-encoding writes uppercase hex digits, so a space becomes "%20".
constexpr std::string_view HEX = "0123456789ABCDEF";

// True means the code point must be percent-encoded. Everything outside printable ASCII always is,
// and each set adds its own characters; control_c0 adds none.
bool en_conjunto(char32_t c, Conjunto conjunto) {
  if (c < 0x20 || c > 0x7E) return true;
  auto entre = [c](std::string_view lista) { return lista.find(static_cast<char>(c)) != std::string_view::npos; };
  switch (conjunto) {
    case Conjunto::control_c0:
      return false;
    case Conjunto::fragmento:
      return entre(" \"<>`");
    case Conjunto::consulta:
      return entre(" \"#<>");
    case Conjunto::consulta_especial:
      return entre(" \"#<>'");
    case Conjunto::ruta:
      return entre(" \"#<>?`{}");
    case Conjunto::usuario:
      return entre(" \"#<>?`{}/:;=@[\\]^|");
  }
  return true;
}

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Code points that may never stand in a host; a domain also refuses the
// C0 controls, "%" and DEL.
bool prohibido_en_anfitrion(char32_t c) {
  switch (c) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

bool prohibido_en_dominio(char32_t c) { return prohibido_en_anfitrion(c) || c <= 0x1F || c == '%' || c == 0x7F; }

// One part of an IPv4 address: decimal, "0x" hex or "0" octal. Saturates
// far above 2^32 so that huge numbers still fail the range checks.
std::optional<std::uint64_t> numero_ipv4(std::string_view parte) {
  if (parte.empty()) return std::nullopt;
  int base = 10;
  // A bare "0x" leaves nothing to read and counts as 0, while a lone "0" stays decimal; "08" fails
  // as octal.
  if (parte.size() >= 2 && (parte.starts_with("0x") || parte.starts_with("0X"))) {
    parte.remove_prefix(2);
    base = 16;
  } else if (parte.size() >= 2 && parte[0] == '0') {
    parte.remove_prefix(1);
    base = 8;
  }
  std::uint64_t n = 0;
  for (char c : parte) {
    int v = valor_hex(c);
    if (v < 0 || v >= base) return std::nullopt;
    // Once n passes 2^40 it stops growing, which keeps the multiplication inside 64 bits.
    n = n > (1ULL << 40) ? n : n * base + v;
  }
  return n;
}

// Always returns at least one part, empty ones included: "a..b" gives "a", "", "b", and "a." gives
// "a", "". The parts are views into texto.
std::vector<std::string_view> partir_en_puntos(std::string_view texto) {
  std::vector<std::string_view> partes;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i <= texto.size(); ++i) {
    if (i == texto.size() || texto[i] == '.') {
      partes.push_back(texto.substr(inicio, i - inicio));
      inicio = i + 1;
    }
  }
  return partes;
}

// Decides whether a domain goes to the IPv4 parser. One trailing empty label is dropped, then the
// last label must be all digits or a number numero_ipv4() reads. So "x.0x10" qualifies and "x.com"
// does not.
bool termina_en_numero(std::string_view dominio) {
  auto partes = partir_en_puntos(dominio);
  if (partes.back().empty()) {
    if (partes.size() == 1) return false;
    partes.pop_back();
  }
  std::string_view ultima = partes.back();
  if (!ultima.empty() && ultima.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return numero_ipv4(ultima).has_value();
}

Resultado<std::string> analizar_ipv4(std::string_view dominio) {
  auto partes = partir_en_puntos(dominio);
  if (partes.back().empty() && partes.size() > 1) partes.pop_back();
  if (partes.size() > 4) return fallo(std::string(URL_INVALIDA));
  std::vector<std::uint64_t> numeros;
  for (auto parte : partes) {
    auto n = numero_ipv4(parte);
    if (!n) return fallo(std::string(URL_INVALIDA));
    numeros.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numeros.size(); ++i)
    if (numeros[i] > 255) return fallo(std::string(URL_INVALIDA));
  // The limit is 2^(8 × (5 − count)): 2^32 for one part, 2^8 for four.
  if (numeros.back() >= (1ULL << (8 * (5 - numeros.size())))) return fallo(std::string(URL_INVALIDA));
  std::uint64_t ipv4 = numeros.back();
  for (std::size_t i = 0; i + 1 < numeros.size(); ++i) ipv4 += numeros[i] << (8 * (3 - i));
  return std::to_string(ipv4 >> 24) + '.' + std::to_string((ipv4 >> 16) & 255) + '.' +
         std::to_string((ipv4 >> 8) & 255) + '.' + std::to_string(ipv4 & 255);
}

// The dotted-quad tail of an IPv6 address ("::ffff:1.2.3.4"); fills two
// pieces starting at `pieza`.
bool ipv4_en_ipv6(std::u32string_view e, std::size_t& p, std::array<std::uint16_t, 8>& dir, std::size_t& pieza) {
  if (pieza > 6) return false;
  int vistos = 0;
  while (p < e.size()) {
    if (vistos > 0) {
      if (e[p] != '.' || vistos >= 4) return false;
      ++p;
    }
    if (p >= e.size() || e[p] < '0' || e[p] > '9') return false;
    int valor = -1;
    for (; p < e.size() && e[p] >= '0' && e[p] <= '9'; ++p) {
      if (valor == 0) return false;
      valor = (valor < 0 ? 0 : valor * 10) + static_cast<int>(e[p] - '0');
      if (valor > 255) return false;
    }
    dir[pieza] = static_cast<std::uint16_t>(dir[pieza] * 0x100 + valor);
    if (++vistos == 2 || vistos == 4) ++pieza;
  }
  return vistos == 4;
}

// Reads up to four hex digits per piece. A "::" sets comprimir one past the piece it skips, and at
// the end the pieces read after it are swapped to the end of the array. So "1::2" reads 1 and 2
// into pieces 0 and 2, then gives 1, six zeros, 2. Without "::", exactly eight pieces must be
// read.
std::optional<std::array<std::uint16_t, 8>> analizar_ipv6(std::u32string_view e) {
  std::array<std::uint16_t, 8> dir{};
  std::size_t pieza = 0, p = 0;
  std::optional<std::size_t> comprimir;
  auto en = [&](std::size_t i) -> char32_t { return i < e.size() ? e[i] : 0; };
  if (en(p) == ':') {
    if (en(p + 1) != ':') return std::nullopt;
    p += 2;
    comprimir = ++pieza;
  }
  while (p < e.size()) {
    if (pieza == 8) return std::nullopt;
    if (e[p] == ':') {
      if (comprimir) return std::nullopt;
      ++p;
      comprimir = ++pieza;
      continue;
    }
    unsigned valor = 0, largo = 0;
    for (; largo < 4 && p < e.size() && es_hex(e[p]); ++largo, ++p)
      valor = valor * 16 + valor_hex(static_cast<char>(e[p]));
    // A "." after hex digits means they were the first IPv4 number, so the pointer goes back to
    // reread them as decimal.
    if (en(p) == '.') {
      if (largo == 0) return std::nullopt;
      p -= largo;
      if (!ipv4_en_ipv6(e, p, dir, pieza)) return std::nullopt;
      break;
    }
    if (en(p) == ':') {
      if (++p >= e.size()) return std::nullopt;
    } else if (p < e.size()) {
      return std::nullopt;
    }
    dir[pieza++] = static_cast<std::uint16_t>(valor);
  }
  if (comprimir) {
    std::size_t cambios = pieza - *comprimir;
    for (pieza = 7; pieza != 0 && cambios > 0; --pieza, --cambios) std::swap(dir[pieza], dir[*comprimir + cambios - 1]);
  } else if (pieza != 8) {
    return std::nullopt;
  }
  return dir;
}

// Pieces are written in lowercase hex without leading zeros, and a lone zero piece is never
// compressed. All zeros give "[::]", and the pieces 1, 0, 0, 0, 0, 0, 0, 2 give "[1::2]".
std::string serializar_ipv6(const std::array<std::uint16_t, 8>& dir) {
  // The first longest run of two or more zero pieces becomes "::".
  std::size_t comprimir = 8, mejor = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && dir[j] == 0) ++j;
    if (j - i > mejor) {
      mejor = j - i;
      comprimir = i;
    }
    i = j == i ? i + 1 : j;
  }
  std::string salida = "[";
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == comprimir) {
      salida += i == 0 ? "::" : ":";
      // Jumps past the run. The piece before the run already wrote its ":", which makes the second
      // colon of "::".
      i += mejor - 1;
      continue;
    }
    char texto[8];
    std::snprintf(texto, sizeof texto, "%x", dir[i]);
    salida += texto;
    if (i != 7) salida += ':';
  }
  return salida + "]";
}

// Hosts of non-special schemes: any forbidden code point fails, and only controls and non-ASCII
// are percent-encoded, so letter case is kept.
Resultado<std::string> analizar_opaco(std::u32string_view entrada) {
  std::string salida;
  for (char32_t c : entrada) {
    if (prohibido_en_anfitrion(c)) return fallo(std::string(URL_INVALIDA));
    codificar(salida, c, Conjunto::control_c0);
  }
  return salida;
}

// Domain to ASCII, for ASCII names only: Unicode names would need the full
// IDNA mapping (UTS #46), which this program has no use for, so they and
// any "xn--" label are refused with URL_NO_ADMITIDA.
Resultado<std::string> dominio_ascii(std::string_view bytes) {
  // Percent-encoding was already decoded, so "%C3%A9" reaches this point as non-ASCII bytes and is
  // refused too.
  std::string dominio = utf8_con_reemplazo(bytes);
  for (unsigned char c : dominio)
    if (c >= 0x80) return fallo(std::string(URL_NO_ADMITIDA));
  dominio = minusculas_ascii(dominio);
  for (auto etiqueta : partir_en_puntos(dominio))
    if (etiqueta.starts_with("xn--")) return fallo(std::string(URL_NO_ADMITIDA));
  if (dominio.empty()) return fallo(std::string(URL_INVALIDA));
  // Runs after decoding, so a "%2F" in a host becomes "/" and fails here.
  for (char c : dominio)
    if (prohibido_en_dominio(static_cast<unsigned char>(c))) return fallo(std::string(URL_INVALIDA));
  return dominio;
}

}  // namespace

bool es_hex(char32_t c) { return c < 0x80 && valor_hex(static_cast<char>(c)) >= 0; }

// A code point outside the set is printable ASCII and is appended as one char. One inside the set
// becomes "%XX" for each of its UTF-8 bytes, so "é" becomes "%C3%A9".
void codificar(std::string& destino, char32_t c, Conjunto conjunto) {
  if (!en_conjunto(c, conjunto)) {
    destino.push_back(static_cast<char>(c));
    return;
  }
  std::string bytes;
  agregar_utf8(bytes, c);
  for (unsigned char b : bytes) {
    destino.push_back('%');
    destino.push_back(HEX[b >> 4]);
    destino.push_back(HEX[b & 15]);
  }
}

Resultado<std::string> analizar_anfitrion(std::u32string_view entrada, bool especial) {
  if (!entrada.empty() && entrada.front() == '[') {
    if (entrada.back() != ']') return fallo(std::string(URL_INVALIDA));
    auto dir = analizar_ipv6(entrada.substr(1, entrada.size() - 2));
    if (!dir) return fallo(std::string(URL_INVALIDA));
    return serializar_ipv6(*dir);
  }
  if (!especial) return analizar_opaco(entrada);
  std::string bytes;
  for (char32_t c : entrada) agregar_utf8(bytes, c);
  auto dominio = dominio_ascii(decodificar_porcentajes(bytes));
  if (!dominio) return dominio;
  if (termina_en_numero(*dominio)) return analizar_ipv4(*dominio);
  return dominio;
}

bool esquema_especial(std::string_view esquema) {
  return esquema == "http" || esquema == "https" || esquema == "ws" || esquema == "wss" || esquema == "ftp" ||
         esquema == "file";
}

std::optional<std::uint16_t> puerto_predeterminado(std::string_view esquema) {
  if (esquema == "http" || esquema == "ws") return 80;
  if (esquema == "https" || esquema == "wss") return 443;
  if (esquema == "ftp") return 21;
  return std::nullopt;
}

}  // namespace url_detalle

// A "%" followed by two hex digits becomes one byte, and any other "%" is copied as it is. So
// "a%2Fb" gives "a/b" and "%zz" stays.
std::string decodificar_porcentajes(std::string_view e) {
  using url_detalle::valor_hex;
  std::string salida;
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i] == '%' && i + 2 < e.size() && valor_hex(e[i + 1]) >= 0 && valor_hex(e[i + 2]) >= 0) {
      salida.push_back(static_cast<char>(valor_hex(e[i + 1]) * 16 + valor_hex(e[i + 2])));
      i += 2;
    } else {
      salida.push_back(e[i]);
    }
  }
  return salida;
}

std::string decodificar_valor_de_formulario(std::string_view crudo) {
  std::string texto(crudo);
  // '+' turns into a space before percent-decoding, so "a+b%2B" gives "a b+".
  std::ranges::replace(texto, '+', ' ');
  return decodificar_porcentajes(texto);
}

// Pieces are split on "&", and empty pieces are skipped. Each piece splits at its first "=", and a
// piece without one gets an empty value: "a=1&&b=x=y&c" gives (a, 1), (b, x=y), (c, ""). The views
// point into consulta.
std::vector<ParCrudo> partir_consulta(std::string_view consulta) {
  std::vector<ParCrudo> pares;
  for (std::size_t inicio = 0; inicio <= consulta.size();) {
    std::size_t fin = std::min(consulta.find('&', inicio), consulta.size());
    std::string_view pieza = consulta.substr(inicio, fin - inicio);
    inicio = fin + 1;
    if (pieza.empty()) continue;
    std::size_t igual = pieza.find('=');
    pares.push_back(
        {pieza.substr(0, igual), igual == std::string_view::npos ? std::string_view() : pieza.substr(igual + 1)});
  }
  return pares;
}

// Names and values are form-decoded only after the split, so an encoded "%26" or "%3D" lands
// inside a value.
std::vector<ParDeConsulta> leer_consulta(std::string_view consulta) {
  std::vector<ParDeConsulta> pares;
  for (const auto& [nombre, valor] : partir_consulta(consulta))
    pares.push_back({decodificar_valor_de_formulario(nombre), decodificar_valor_de_formulario(valor)});
  return pares;
}
