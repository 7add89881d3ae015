/*
 * UTF-8 decoding, encoding and trimming are built on one checker, secuencia_valida. It follows
 * Unicode's table of well-formed sequences and gives either a code point and its length or the
 * length of the maximal invalid subpart. siguiente_codigo turns that into a code point or U+FFFD
 * and always moves forward. utf8_con_reemplazo, utf8_valido and recortar walk text with it, and
 * agregar_utf8 writes code points back.
 */
#include "utf8.hpp"

namespace {

// Length of the valid sequence starting at `pos`, or 0 with `salto` set to
// the length of the maximal invalid subpart to skip.
std::size_t secuencia_valida(std::string_view s, std::size_t pos, char32_t& c, std::size_t& salto) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = b(pos);
  // Any failure not given its own length below skips one byte: a stray continuation byte, or C0,
  // C1 or F5 to FF as a lead.
  salto = 1;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t largo;
  unsigned char bajo = 0x80, alto = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    largo = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    largo = 3;
    c = b0 & 0x0F;
    // E0 needs A0..BF next (no overlong three-byte form) and ED at most 9F (no surrogate). Below,
    // F0 needs at least 90 and F4 at most 8F, keeping four-byte forms between U+10000 and
    // U+10FFFF.
    if (b0 == 0xE0) bajo = 0xA0;
    if (b0 == 0xED) alto = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    largo = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) bajo = 0x90;
    if (b0 == 0xF4) alto = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < largo; ++i) {
    if (pos + i >= s.size()) {
      // For truncated input, the lead and the good continuation bytes so far form one subpart; E2
      // 82 at the end gives i = 2, one replacement for both.
      salto = i;
      return 0;
    }
    unsigned char bi = b(pos + i);
    unsigned char min = i == 1 ? bajo : 0x80, max = i == 1 ? alto : 0xBF;
    if (bi < min || bi > max) {
      // A byte outside its range ends the subpart before itself and is read again as a lead. ED A0
      // 80 fails at i = 1, so ED, A0 and 80 each become one replacement.
      salto = i;
      return 0;
    }
    // Each continuation byte adds six bits below those gathered so far.
    c = (c << 6) | (bi & 0x3F);
  }
  return largo;
}

}  // namespace

// pos always moves by at least one byte, so loops over it end.
char32_t siguiente_codigo(std::string_view texto, std::size_t& pos) {
  char32_t c = 0;
  std::size_t salto = 1;
  std::size_t largo = secuencia_valida(texto, pos, c, salto);
  if (largo == 0) {
    pos += salto;
    return 0xFFFD;
  }
  pos += largo;
  return c;
}

// Encodes by range: below 0x80 one byte, below 0x800 two, below 0x10000 three, else four; 0xFFFD
// gives EF BF BD.
void agregar_utf8(std::string& d, char32_t c) {
  if (c < 0x80) {
    d.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    d.push_back(static_cast<char>(0xC0 | (c >> 6)));
    d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    d.push_back(static_cast<char>(0xE0 | (c >> 12)));
    d.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    d.push_back(static_cast<char>(0xF0 | (c >> 18)));
    d.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string utf8_con_reemplazo(std::string_view bytes) {
  std::string salida;
  salida.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Runs of ASCII, most of any answer, are copied whole.
    std::size_t fin_ascii = pos;
    while (fin_ascii < bytes.size() && static_cast<unsigned char>(bytes[fin_ascii]) < 0x80) ++fin_ascii;
    salida.append(bytes.substr(pos, fin_ascii - pos));
    pos = fin_ascii;
    if (pos == bytes.size()) break;
    std::size_t inicio = pos;
    char32_t c = siguiente_codigo(bytes, pos);
    // An invalid subpart also returns 0xFFFD, so a three-byte EF BF BD in the input is told apart
    // and copied as it is. Valid sequences are copied from the input rather than re-encoded.
    if (c == 0xFFFD && !(pos - inicio == 3 && bytes.substr(inicio, 3) == "\xEF\xBF\xBD")) {
      agregar_utf8(salida, 0xFFFD);
    } else {
      salida.append(bytes.substr(inicio, pos - inicio));
    }
  }
  return salida;
}

bool utf8_valido(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t c = 0;
    std::size_t salto = 1;
    std::size_t largo = secuencia_valida(bytes, pos, c, salto);
    // Empty text is valid; the first invalid subpart ends the walk.
    if (largo == 0) return false;
    pos += largo;
  }
  return true;
}

bool es_espacio_unicode(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // U+2000 to U+200A add eleven, 25 with the cases above; U+200B is not among them.
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The result is a view into `texto`, so it lives only as long as that text. Invalid bytes read as
// U+FFFD, which is not white space, so they are kept.
std::string_view recortar(std::string_view texto) {
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t pos = inicio;
    if (!es_espacio_unicode(siguiente_codigo(texto, pos))) break;
    inicio = pos;
  }
  std::size_t fin = inicio;
  std::size_t pos = inicio;
  // fin marks the end of the last code point that is not white space. When none follows inicio,
  // fin stays at inicio and the result is empty.
  while (pos < texto.size()) {
    char32_t c = siguiente_codigo(texto, pos);
    if (!es_espacio_unicode(c)) fin = pos;
  }
  return texto.substr(inicio, fin - inicio);
}

std::string minusculas_ascii(std::string_view texto) {
  std::string s(texto);
  // Only A to Z change; bytes from 0x80 up are left alone, so UTF-8 sequences stay intact.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
