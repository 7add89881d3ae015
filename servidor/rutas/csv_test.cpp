/*
 * Checks leer_csv against a table of texts: each case gives the separator expected and every
 * record's starting line and fields, and none may leave a quote open. Separate tests cover an
 * unclosed quote and the cells and lines written by celda_csv and linea_csv.
 */
#include "csv.hpp"

#include <gtest/gtest.h>

namespace {
using Registros = std::vector<std::pair<int, std::vector<std::string>>>;

// Flattens the records into (line, fields) pairs, so a mismatch shows both the line number and the
// fields.
Registros registros(const LecturaCsv& l) {
  Registros r;
  for (const auto& x : l.registros) r.emplace_back(x.linea, x.campos);
  return r;
}

struct CasoLectura {
  const char* nombre;
  std::string texto;
  char separador;
  Registros esperados;
};

class LecturaCsvTest : public ::testing::TestWithParam<CasoLectura> {};

TEST_P(LecturaCsvTest, RegistrosYLineas) {
  const auto& c = GetParam();
  auto l = leer_csv(c.texto);
  EXPECT_EQ(l.separador, c.separador);
  // The whole list is compared, so any extra, missing or misnumbered record fails the case.
  EXPECT_EQ(registros(l), c.esperados);
  EXPECT_FALSE(l.comillas_abiertas);
}

// Each case's nombre becomes the test name, which the final lambda supplies.
INSTANTIATE_TEST_SUITE_P(
    Dialecto, LecturaCsvTest,
    ::testing::Values(
        CasoLectura{"simple", "a,b\n1,2\n", ',', {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CasoLectura{"sin_fin_de_linea", "a,b\n1,2", ',', {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CasoLectura{
            "crlf_cuenta_una_vez", "a,b\r\n1,2\r\n3,4", ',', {{1, {"a", "b"}}, {2, {"1", "2"}}, {3, {"3", "4"}}}},
        CasoLectura{"cr_solo", "a\r1\r2", ',', {{1, {"a"}}, {2, {"1"}}, {3, {"2"}}}},
        CasoLectura{
            "punto_y_coma_si_hay_mas", "a;b;c,d\n1;2;3,4\n", ';', {{1, {"a", "b", "c,d"}}, {2, {"1", "2", "3,4"}}}},
        CasoLectura{"empate_es_coma", "a;b,c\n", ',', {{1, {"a;b", "c"}}}},
        CasoLectura{"bom",
                    "\xEF\xBB\xBF"
                    "a;b\n1;2",
                    ';',
                    {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        // A quoted line break belongs to the field and moves the lines on.
        CasoLectura{"salto_entre_comillas",
                    "a,b\n\"uno\ndos\",x\n3,4\n",
                    ',',
                    {{1, {"a", "b"}}, {2, {"uno\ndos", "x"}}, {4, {"3", "4"}}}},
        CasoLectura{"crlf_entre_comillas", "a\r\n\"x\r\ny\"\r\nz", ',', {{1, {"a"}}, {2, {"x\r\ny"}}, {4, {"z"}}}},
        // The interface counts lines this way when it cuts the file.
        CasoLectura{"cr_solo_entre_comillas", "a\n\"x\ry\"\nz", ',', {{1, {"a"}}, {2, {"x\ry"}}, {3, {"z"}}}},
        CasoLectura{"comillas_dobladas", "a\n\"Pantalla 6\"\"\",b\n", ',', {{1, {"a"}}, {2, {"Pantalla 6\"", "b"}}}},
        // A quote that is not at a field's start is a plain character.
        CasoLectura{"comilla_en_medio", "a,b\nPantalla 6\",x\n", ',', {{1, {"a", "b"}}, {2, {"Pantalla 6\"", "x"}}}},
        // Blanks before the opening quote are dropped; text after the
        // closing one is kept.
        CasoLectura{"blancos_antes_de_comillas", "a,b\n  \"x, y\"z ,2\n", ',', {{1, {"a", "b"}}, {2, {"x, yz ", "2"}}}},
        // Blank lines and records of blank fields are skipped; their lines count.
        CasoLectura{"lineas_en_blanco", "a,b\n\n , \n1,2\n\n", ',', {{1, {"a", "b"}}, {4, {"1", "2"}}}},
        CasoLectura{"ultimo_campo_lleno", "a,b\n,x\n", ',', {{1, {"a", "b"}}, {2, {"", "x"}}}},
        CasoLectura{"campo_entre_comillas_vacio", "a,b\n\"\",\"\"\n1,2", ',', {{1, {"a", "b"}}, {3, {"1", "2"}}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LecturaCsv, ComillasSinCerrarDicenDondeEmpiezan) {
  auto l = leer_csv("a,b\n1,2\n3,\"abierta\n4,5\n");
  ASSERT_TRUE(l.comillas_abiertas);
  EXPECT_EQ(*l.comillas_abiertas, 3);
  EXPECT_EQ(registros(l), (Registros{{1, {"a", "b"}}, {2, {"1", "2"}}}));
}

TEST(CeldaCsv, FormulasNeutralizadasYComillas) {
  struct Caso {
    const char *valor, *celda;
  };
  // Each case prints its input on failure. The HYPERLINK case gets an apostrophe for its leading
  // "=" and is then quoted, with its quotes doubled, because it holds commas and quotes.
  for (auto [valor, celda] : {
           Caso{"José Peña", "José Peña"},
           Caso{"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
           Caso{"+504 9999-8888", "'+504 9999-8888"},
           Caso{"-2+3", "'-2+3"},
           Caso{"@SUM(A1)", "'@SUM(A1)"},
           Caso{"\tx", "'\tx"},
           Caso{"a=b", "a=b"},
           Caso{"Ana, la flaca", "\"Ana, la flaca\""},
           Caso{"dos\nlíneas", "\"dos\nlíneas\""},
           Caso{" borde ", "\" borde \""},
           Caso{"", ""},
           Caso{"1500.00", "1500.00"},
       })
    EXPECT_EQ(celda_csv(valor), celda) << valor;
  // An empty last cell still leaves its separator, giving a trailing comma before the CRLF.
  EXPECT_EQ(linea_csv({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

}  // namespace
