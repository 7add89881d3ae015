// busqueda: how the lists compare what people type with names, codes and
// phones. Pure; any thread.
#pragma once
#include <string>
#include <string_view>

// Lower case without accents or other combining marks, trimmed, so that
// "Cámara" and "camara" compare equal. Covers the accented Latin-1 letters
// (Spanish, Portuguese, French), composed or decomposed.
std::string normalizar_texto(std::string_view texto);

// The decimal digits of a text, in order ("(504) 9999-8888" -> "50499998888").
std::string solo_digitos(std::string_view texto);
