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

// A document compared without punctuation, blanks, accents or case:
// "0801-1990-12345" and "0801 1990 12345" are the same person. Empty for
// what cannot be an identity document (no digit, or only zeros: "N/A",
// "S/N", "0"), which is compared with nothing.
std::string clave_de_documento(std::string_view documento);

// What someone typed in a list's search box, read once.
struct Busqueda {
  explicit Busqueda(std::string_view q);
  std::string texto;    // normalised
  std::string digitos;  // its digits
  bool vacia() const { return texto.empty(); }
};

// Whether a record matches: `textos` (names, codes, documents, already
// normalised) hold the text, or, for four digits or more, `digitos` (the
// record's phones and documents as digits) hold the digits. Fewer digits
// would match half the phone book.
bool coincide(const Busqueda& b, std::string_view textos, std::string_view digitos);
