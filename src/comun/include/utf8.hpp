#pragma once
#include <string>
#include <string_view>

// Decodes bytes as UTF-8, replacing every invalid sequence with U+FFFD
// (one replacement per maximal invalid subpart, as browsers do).
std::string utf8_con_reemplazo(std::string_view bytes);

bool utf8_valido(std::string_view bytes);

// Unicode White_Space (the 25 code points of the property).
bool es_espacio_unicode(char32_t c);

// Removes leading and trailing Unicode white space.
std::string_view recortar(std::string_view texto);

// Next code point at `pos` (advanced past it); U+FFFD for an invalid byte.
char32_t siguiente_codigo(std::string_view texto, std::size_t& pos);

void agregar_utf8(std::string& destino, char32_t c);

std::string minusculas_ascii(std::string_view texto);
