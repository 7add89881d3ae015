/*
 * Tests the search helpers on fixed inputs: text lowered with blanks and accents removed, only the
 * digits kept, and documents turned into comparison keys that are empty when no digit from 1 to 9
 * is present.
 */
#include "busqueda.hpp"

#include <gtest/gtest.h>

TEST(Busqueda, SinAcentosNiMayusculas) {
  struct Caso {
    const char *texto, *esperado;
  };
  for (auto [texto, esperado] :
       {Caso{"  Cámara DIGITAL ", "camara digital"}, Caso{"PEÑA", "pena"}, Caso{"Müller Ñandú", "muller nandu"},
        // "e" followed by a combining acute accent (NFD)
        Caso{"Jose\xcc\x81", "jose"}, Caso{"C-0012", "c-0012"}})
    EXPECT_EQ(normalizar_texto(texto), esperado) << texto;
}

TEST(Busqueda, SoloDigitos) {
  EXPECT_EQ(solo_digitos("(504) 9999-8888"), "50499998888");
  EXPECT_EQ(solo_digitos("sin número"), "");
}

TEST(ClaveDeDocumento, SinSignosNiMayusculas) {
  EXPECT_EQ(clave_de_documento("0801-1990-12345"), clave_de_documento(" 0801 1990 12345 "));
  EXPECT_EQ(clave_de_documento("Ab-12"), "ab12");
  EXPECT_EQ(clave_de_documento("PA-0012345"), "pa0012345");
}

// None of these holds a digit from 1 to 9, so each key is empty; "000-0000" shows that zeros alone
// are refused too.
TEST(ClaveDeDocumento, LoQueNoPuedeSerUnDocumentoNoSeCompara) {
  for (const char* nada : {"N/A", "S/N", "0", "-", "000-0000", "ninguno", "  "})
    EXPECT_EQ(clave_de_documento(nada), "") << nada;
}
