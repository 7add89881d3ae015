/*
 * Tests for the UTF-8 helpers. Replacement is checked against a table of valid, truncated,
 * overlong and surrogate input, followed by checks of validity and of Unicode-aware trimming.
 */
#include "utf8.hpp"

#include <gtest/gtest.h>

namespace {

struct Caso {
  std::string entrada;
  std::string salida;
};

class Reemplazo : public testing::TestWithParam<Caso> {};

TEST_P(Reemplazo, ComoLosNavegadores) { EXPECT_EQ(utf8_con_reemplazo(GetParam().entrada), GetParam().salida); }

// U+FFFD as UTF-8, the replacement each invalid subpart should become.
const std::string R = "\xEF\xBF\xBD";

// C0 is never a lead byte and AF never starts a sequence, so the overlong C0 AF yields two
// replacements. A real U+FFFD in the input passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Tabla, Reemplazo,
                         testing::Values(Caso{"hola", "hola"},
                                         Caso{"ma\xC3\xB1"
                                              "ana",
                                              "ma\xC3\xB1"
                                              "ana"},
                                         Caso{"\xFF", R}, Caso{"a\xC3", "a" + R},
                                         Caso{"\xE2\x82", R},              // truncated 3-byte sequence: one replacement
                                         Caso{"\xED\xA0\x80", R + R + R},  // surrogate: each byte on its own
                                         Caso{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                                         Caso{"\xC0\xAF", R + R},  // overlong
                                         Caso{R, R}, Caso{"", ""},
                                         // ASCII runs between and after the sequences that need a look.
                                         Caso{"ab\xFF"
                                              "cd\xC3\xB1"
                                              "ef\xC3",
                                              "ab" + R +
                                                  "cd\xC3\xB1"
                                                  "ef" +
                                                  R},
                                         Caso{"\xE2\x82"
                                              "x",
                                              R + "x"}));

TEST(Utf8, Valido) {
  EXPECT_TRUE(utf8_valido("a\xC3\xB1"));
  EXPECT_FALSE(utf8_valido("a\xC3"));
  EXPECT_FALSE(utf8_valido("\xED\xA0\x80"));
}

TEST(Utf8, RecortarUsaEspaciosUnicode) {
  // The tab, spaces and no-break space (C2 A0) before x, and the ideographic space (E3 80 80) and
  // newline after y, are removed; the space between x and y stays.
  EXPECT_EQ(recortar("  \t\xC2\xA0x y\xE3\x80\x80\n"), "x y");
  EXPECT_EQ(recortar("\xE2\x80\x8B"), "\xE2\x80\x8B");  // U+200B is not white space
  // U+202F, the narrow no-break space, is white space, so a text of only spaces trims to empty.
  EXPECT_EQ(recortar(" \xE2\x80\xAF "), "");
  EXPECT_EQ(recortar(""), "");
}

}  // namespace
