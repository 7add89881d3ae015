/*
 * Tests the cable log from end to end. They cover parsing its text into journal events, quoting
 * values, squeezing whitespace, formatting UTC stamps, writing and rotating the file, concurrent
 * writers, reading back the last lines, and the three log commands. A global environment places
 * the process in a temporary home before any test runs. File tests that use archivo_de_bitacora
 * share that one path and clear it first, while the others write into their own temporary folders.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

#include "apoyo.hpp"
#include "diario.hpp"

namespace fs = std::filesystem;

namespace {

// The cable log's path is resolved once per process: resolve it into a
// home of this test program's own before any test runs.
class HogarDelProceso : public testing::Environment {
 public:
  // archivo_de_bitacora caches its first answer, so it is called here, inside the temporary home.
  // Otherwise a later test's call would fix the path wherever the process happened to be.
  void SetUp() override {
    hogar_ = std::make_unique<apoyo::HogarTemporal>();
    ASSERT_TRUE(archivo_de_bitacora());
  }
  void TearDown() override { hogar_.reset(); }

 private:
  std::unique_ptr<apoyo::HogarTemporal> hogar_;
};
// Registration happens during static initialisation; the variable exists only to force that call.
const auto* const HOGAR = testing::AddGlobalTestEnvironment(new HogarDelProceso);

// Reads the journal spool back as JSON, one value per line, and returns nothing when the file is
// absent.
std::vector<json> entradas_del_diario() {
  std::vector<json> salida;
  auto texto = leer_entero(*ruta_pendiente());
  if (!texto) return salida;
  for (auto linea : dividir_en_lineas(*texto)) salida.push_back(*leer_json(linea));
  return salida;
}

// A stamp, two spaces, then the logged text as capture 1.
const std::regex LINEA(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}Z  (.*))");

// ---- Mirror into the journal -----------------------------------------

struct CasoEspejo {
  const char* nombre;
  std::string texto;
  const char* evento;
  const char* datos;
};

class Espejo : public testing::TestWithParam<CasoEspejo> {};

TEST_P(Espejo, EventoYDatos) {
  auto e = entrada_de_bitacora(GetParam().texto);
  EXPECT_EQ(e.evento, GetParam().evento);
  EXPECT_EQ(volcar(e.datos), GetParam().datos);
}

// The cases expect the following. The first word is the event, and an empty text gives
// "sin-evento". key=value pairs need a plain ASCII key without '-'. Loose words are joined with
// single spaces into "texto" and replace a "texto=" pair. The last duplicate key wins. All values
// stay strings. A quoted value keeps inner spaces and ends at a quote followed by a space or the
// end. An unclosed quote is kept literally as part of the value.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Espejo,
    testing::Values(CasoEspejo{"ejemplo", "  alta.boleto   resultado=entregado  intento=2   listo\n", "alta.boleto",
                               R"({"intento":"2","resultado":"entregado","texto":"listo"})"},
                    CasoEspejo{"vacio", "", "sin-evento", "{}"},
                    CasoEspejo{"solo_espacios", " \t\n", "sin-evento", "{}"},
                    CasoEspejo{"solo_evento", "adb.ok", "adb.ok", "{}"},
                    CasoEspejo{"clave_vacia", "e =x", "e", R"({"texto":"=x"})"},
                    CasoEspejo{"clave_con_guion", "e a-b=1", "e", R"({"texto":"a-b=1"})"},
                    CasoEspejo{"clave_no_ascii", "e ñ=1", "e", R"({"texto":"ñ=1"})"},
                    CasoEspejo{"valor_vacio", "e k=", "e", R"({"k":""})"},
                    CasoEspejo{"dos_iguales", "e k=a=b", "e", R"({"k":"a=b"})"},
                    CasoEspejo{"numero_como_texto", "e ms=120", "e", R"({"ms":"120"})"},
                    CasoEspejo{"ultima_gana", "e k=1 k=2", "e", R"({"k":"2"})"},
                    CasoEspejo{"texto_sin_apartadas", "e texto=hola", "e", R"({"texto":"hola"})"},
                    CasoEspejo{"texto_con_apartadas", "e texto=hola uno  dos", "e", R"({"texto":"uno dos"})"},
                    CasoEspejo{"espacios_unicode", "e\u00A0k=1\u3000suelta\u2003", "e",
                               R"({"k":"1","texto":"suelta"})"},
                    CasoEspejo{"comillas", "agente.actualizar marca=\"Samsung Galaxy A52\" serial=R58",
                               "agente.actualizar", R"({"marca":"Samsung Galaxy A52","serial":"R58"})"},
                    CasoEspejo{"comillas_al_final", "e motivo=\"sin  permiso\"", "e", R"({"motivo":"sin  permiso"})"},
                    CasoEspejo{"comillas_vacias", "e k=\"\" x", "e", R"({"k":"","texto":"x"})"},
                    CasoEspejo{"comillas_sin_cerrar", "e k=\"abc def", "e", R"({"k":"\"abc","texto":"def"})"},
                    CasoEspejo{"comilla_en_medio", "e k=\"a\"b c\" d", "e", R"({"k":"a\"b c","texto":"d"})"},
                    CasoEspejo{"comillas_sin_clave", "e \"a b\"", "e", R"({"texto":"\"a b\""})"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A value from a phone or the tool comes back from the journal as one
// field, whatever it holds, and the fields after it stay as written.
struct CasoValor {
  const char* nombre;
  std::string valor;
  std::string escrito;
  std::string leido;
};

class ValorDeBitacora : public testing::TestWithParam<CasoValor> {};

TEST_P(ValorDeBitacora, UnSoloCampo) {
  const auto& caso = GetParam();
  EXPECT_EQ(valor_de_bitacora(caso.valor), caso.escrito);
  auto e = entrada_de_bitacora("e serial=R58 marca=" + valor_de_bitacora(caso.valor) + " ok=true");
  EXPECT_EQ(e.datos, (json{{"serial", "R58"}, {"marca", caso.leido}, {"ok", "true"}})) << volcar(e.datos);
}

// The cases expect a value with no whitespace to be written unchanged, even with '=' or quotes
// inside. Any space, line break or non-ASCII space wraps it in double quotes, and inner double
// quotes become single quotes. This way, "x\" serial=FALSO" cannot close early and inject a field.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ValorDeBitacora,
    testing::Values(CasoValor{"palabra", "Samsung", "Samsung", "Samsung"}, CasoValor{"vacio", "", "", ""},
                    CasoValor{"igual_dentro", "a=b", "a=b", "a=b"},
                    CasoValor{"comilla_dentro", "Ajeno(\"com.x\")", "Ajeno(\"com.x\")", "Ajeno(\"com.x\")"},
                    CasoValor{"dos_palabras", "samsung Galaxy A52", "\"samsung Galaxy A52\"", "samsung Galaxy A52"},
                    CasoValor{"campo_de_mas", "x serial=FALSO ok=false", "\"x serial=FALSO ok=false\"",
                              "x serial=FALSO ok=false"},
                    CasoValor{"cierra_antes", "x\" serial=FALSO", "\"x' serial=FALSO\"", "x' serial=FALSO"},
                    CasoValor{"empieza_con_comilla", "\"abc", "\"'abc\"", "'abc"},
                    CasoValor{"lineas", "uno.\n\ndos", "\"uno.\n\ndos\"", "uno.\n\ndos"},
                    CasoValor{"espacio_unicode", "a\u00A0b", "\"a\u00A0b\"", "a\u00A0b"}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct CasoSaneado {
  std::string dado;
  std::string limpio;
};

class Saneado : public testing::TestWithParam<CasoSaneado> {};

TEST_P(Saneado, UnEspacioPorTramo) { EXPECT_EQ(sanear_texto(GetParam().dado), GetParam().limpio); }

// Runs of any Unicode space collapse to one ASCII space and ends are trimmed. Non-space control
// bytes such as 0x01 pass through. A byte that is not UTF-8 comes out as the replacement bytes.
INSTANTIATE_TEST_SUITE_P(Tabla, Saneado,
                         testing::Values(CasoSaneado{"  alta.boleto   resultado=entregado  intento=2   listo\n",
                                                     "alta.boleto resultado=entregado intento=2 listo"},
                                         CasoSaneado{"", ""}, CasoSaneado{"\r\n\t ", ""},
                                         CasoSaneado{"a\u00A0\u2028\u3000b\u0085c", "a b c"},
                                         CasoSaneado{"línea\x01uno", "línea\x01uno"},
                                         CasoSaneado{"x\xffy", "x\xEF\xBF\xBDy"}));

struct CasoMarca {
  std::int64_t ms;
  const char* texto;
};

class Marca : public testing::TestWithParam<CasoMarca> {};

TEST_P(Marca, FechaYHoraUtc) { EXPECT_EQ(marca_de_tiempo(GetParam().ms), GetParam().texto); }

// Stamps are UTC with a trailing Z. A negative input prints the same text as zero, and the last
// case checks a four-digit year's final second.
INSTANTIATE_TEST_SUITE_P(Tabla, Marca,
                         testing::Values(CasoMarca{0, "1970-01-01 00:00:00Z"}, CasoMarca{-5000, "1970-01-01 00:00:00Z"},
                                         CasoMarca{999, "1970-01-01 00:00:00Z"},
                                         CasoMarca{1'772'600'767'999, "2026-03-04 05:06:07Z"},
                                         CasoMarca{1'709'251'199'000, "2024-02-29 23:59:59Z"},
                                         CasoMarca{253'402'300'799'000, "9999-12-31 23:59:59Z"}));

// ---- The file --------------------------------------------------------

TEST(Bitacora, EscribeYReflejaEnElDiario) {
  // Both files are shared by every test in the process, so they are emptied first to count only
  // this test's lines.
  fs::remove(*archivo_de_bitacora());
  fs::remove(*ruta_pendiente());
  registrar_en_bitacora(NivelDiario::warn, "  alta.boleto   resultado=entregado  intento=2   listo\n");
  // An empty text still gives a stamped line, with nothing after the two spaces. In the journal,
  // it becomes "sin-evento" at info level through the one-argument overload.
  registrar_en_bitacora("");
  std::string texto = apoyo::leer_archivo(*archivo_de_bitacora());
  auto lineas = dividir_en_lineas(texto);
  ASSERT_EQ(lineas.size(), 2u);
  std::cmatch m;
  std::string primera(lineas[0]), segunda(lineas[1]);
  ASSERT_TRUE(std::regex_match(primera.c_str(), m, LINEA)) << primera;
  EXPECT_EQ(m[1], "alta.boleto resultado=entregado intento=2 listo");
  ASSERT_TRUE(std::regex_match(segunda.c_str(), m, LINEA)) << segunda;
  EXPECT_EQ(m[1], "");

  auto e = entradas_del_diario();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0]["evento"], "alta.boleto");
  EXPECT_EQ(e[0]["nivel"], "warn");
  EXPECT_EQ(volcar(e[0]["datos"]), R"({"intento":"2","resultado":"entregado","texto":"listo"})");
  EXPECT_EQ(e[1]["evento"], "sin-evento");
  EXPECT_EQ(e[1]["nivel"], "info");
  EXPECT_EQ(volcar(e[1]["datos"]), "{}");
}

// A runaway answer from a phone (16 MiB of it) makes one line cut short on
// a character's edge: the log keeps its earlier lines, the journal a small
// entry.
TEST(Bitacora, UnaLineaEnormeSeCortaSinApartarElArchivo) {
  fs::remove(*archivo_de_bitacora());
  fs::remove(*ruta_pendiente());
  // Removing ".1" as well lets the check below show that a 16 MiB line never triggers the move,
  // since it is cut before it reaches the file.
  fs::path anterior = *archivo_de_bitacora();
  anterior += ".1";
  fs::remove(anterior);
  registrar_en_bitacora("alta.inicio serial=R58N123ABC");
  // "ñandú " holds multi-byte characters, so the cut is forced to step back off a continuation
  // byte.
  std::string enorme = "alta.instalacion intento=1 error=\"x";
  while (enorme.size() < (16u << 20)) enorme += "ñandú ";
  registrar_en_bitacora(NivelDiario::warn, enorme + "\"");

  EXPECT_FALSE(fs::exists(anterior));
  std::string texto = apoyo::leer_archivo(*archivo_de_bitacora());
  auto lineas = dividir_en_lineas(texto);
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_TRUE(lineas[0].ends_with("  alta.inicio serial=R58N123ABC"));
  std::string segunda(lineas[1].substr(lineas[1].find("  ") + 2));
  EXPECT_LE(segunda.size(), TOPE_DE_LINEA_DE_BITACORA);
  // The cut may step back a few bytes for a character's edge, then adds the ellipsis, so the text
  // lands just under the cap.
  EXPECT_GT(segunda.size(), TOPE_DE_LINEA_DE_BITACORA - 8);
  EXPECT_TRUE(segunda.starts_with("alta.instalacion intento=1 error=\"xñandú ñandú"));
  EXPECT_TRUE(segunda.ends_with("…"));
  EXPECT_TRUE(utf8_valido(segunda));

  auto e = entradas_del_diario();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1]["evento"], "alta.instalacion");
  // The journal entry built from the cut text also stays small, within the line cap plus room for
  // the JSON frame.
  EXPECT_LE(volcar(e[1]).size(), TOPE_DE_LINEA_DE_BITACORA + 200);
}

struct CasoRotacion {
  std::uintmax_t tamano;
  bool mueve;
};

class Rotacion : public testing::TestWithParam<CasoRotacion> {};

TEST_P(Rotacion, PasadoElTopeSeApartaElArchivo) {
  apoyo::CarpetaTemporal carpeta;
  fs::path archivo = carpeta.ruta() / "morvasta-cable.log";
  fs::path anterior = carpeta.ruta() / "morvasta-cable.log.1";
  // The old file is exactly tamano bytes, ending in a newline. A ".1" already present shows
  // whether it gets replaced.
  std::string viejo(GetParam().tamano - 1, 'v');
  viejo += "\n";
  apoyo::escribir_archivo(archivo, viejo);
  apoyo::escribir_archivo(anterior, "mas viejo\n");

  escribir_en_bitacora(archivo, "nueva");

  std::string actual = apoyo::leer_archivo(archivo);
  if (GetParam().mueve) {
    // On a move, the previous ".1" is overwritten by the old file, and the new file holds only the
    // new line.
    EXPECT_EQ(apoyo::leer_archivo(anterior), viejo);
    EXPECT_TRUE(std::regex_match(actual, std::regex(R"(\S+ \S+Z  nueva\n)"))) << actual;
  } else {
    EXPECT_EQ(apoyo::leer_archivo(anterior), "mas viejo\n");
    EXPECT_TRUE(actual.starts_with(viejo));
    EXPECT_EQ(dividir_en_lineas(actual).size(), 2u);
  }
}

// The two sizes are one byte apart. With the strict greater-than check in escribir_en_bitacora,
// the table expects the first to stay and the second to be moved.
INSTANTIATE_TEST_SUITE_P(Tabla, Rotacion, testing::Values(CasoRotacion{524'288, false}, CasoRotacion{524'289, true}));

TEST(Bitacora, SinArchivoSeCreaConLaPrimeraLinea) {
  apoyo::CarpetaTemporal carpeta;
  fs::path archivo = carpeta.ruta() / "morvasta-cable.log";
  escribir_en_bitacora(archivo, "adb.iniciar puerto=5037");
  EXPECT_TRUE(std::regex_match(apoyo::leer_archivo(archivo), std::regex(R"(\S+ \S+Z  adb.iniciar puerto=5037\n)")));
  // With no file, file_size fails, so no move is attempted.
  EXPECT_FALSE(fs::exists(carpeta.ruta() / "morvasta-cable.log.1"));
}

TEST(Bitacora, HilosALaVezNoMezclanLineas) {
  apoyo::CarpetaTemporal carpeta;
  fs::path archivo = carpeta.ruta() / "morvasta-cable.log";
  constexpr int HILOS = 8, CADA = 300;
  // The 300-byte padding makes each line long enough that interleaved writes would show, and the
  // run may cross the cap mid-way.
  std::string relleno(300, 'r');
  std::vector<std::thread> hilos;
  for (int h = 0; h < HILOS; ++h)
    hilos.emplace_back([&, h] {
      for (int i = 0; i < CADA; ++i)
        escribir_en_bitacora(archivo, "h" + std::to_string(h) + "." + std::to_string(i) + " " + relleno);
    });
  for (auto& h : hilos) h.join();
  std::string todo = apoyo::leer_archivo(archivo);
  // If a rotation happened, the moved part is joined in front so that every line written can be
  // counted.
  if (auto anterior = leer_entero(carpeta.ruta() / "morvasta-cable.log.1")) todo = *anterior + todo;
  std::set<std::string> vistas;
  for (auto linea : dividir_en_lineas(todo)) {
    std::cmatch m;
    // Each line must match the whole pattern and end with the full padding. Then no two writes
    // were mixed within a line, and 2400 distinct texts show none were lost.
    ASSERT_TRUE(std::regex_match(linea.begin(), linea.end(), m, LINEA)) << linea.substr(0, 60);
    std::string resto = m[1];
    ASSERT_TRUE(resto.ends_with(" " + relleno));
    vistas.insert(resto);
  }
  EXPECT_EQ(vistas.size(), std::size_t{HILOS * CADA});
}

// ---- Reading it back -------------------------------------------------

struct CasoLectura {
  const char* nombre;
  std::optional<std::string> contenido;  // nullopt: no file
  std::uint64_t lineas;
  std::string respuesta;
};

class Lectura : public testing::TestWithParam<CasoLectura> {};

TEST_P(Lectura, UltimasLineas) {
  apoyo::CarpetaTemporal carpeta;
  fs::path archivo = carpeta.ruta() / "morvasta-cable.log";
  if (GetParam().contenido) apoyo::escribir_archivo(archivo, *GetParam().contenido);
  EXPECT_EQ(ultimas_lineas(archivo, GetParam().lineas), GetParam().respuesta);
}

// The cases expect the following. Lines are joined with '\n' and no trailing newline. CRLF endings
// are stripped. Zero lines, an empty file or a missing file give "". Asking for more lines than
// exist returns them all. A blank line in the middle counts as a line. Invalid bytes are replaced
// rather than hiding the file.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Lectura,
    testing::Values(CasoLectura{"mas_pedidas_que_hay", "a\nb\n", 3, "a\nb"}, CasoLectura{"cero", "a\nb\n", 0, ""},
                    CasoLectura{"la_ultima", "a\nb\nc\n", 1, "c"}, CasoLectura{"crlf", "a\r\nb\r\nc\r\n", 2, "b\nc"},
                    CasoLectura{"sin_salto_final", "a\nb", 2, "a\nb"},
                    CasoLectura{"linea_vacia_en_medio", "a\n\nb\n", 2, "\nb"},
                    CasoLectura{"archivo_vacio", "", 200, ""}, CasoLectura{"sin_archivo", std::nullopt, 200, ""},
                    CasoLectura{"bytes_rotos", "a\xff\nb\n", 5, "a\xEF\xBF\xBD\nb"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(Lectura, SinRutaRespondeVacio) { EXPECT_EQ(ultimas_lineas(std::nullopt, 10), ""); }

// ---- Commands ----------------------------------------------------------

TEST(ComandosBitacora, RutaYLectura) {
  apoyo::EntornoDePrueba entorno;
  auto ruta = cuerpo_ruta_bitacora(entorno, {});
  ASSERT_TRUE(ruta);
  EXPECT_EQ(ruta->get<std::string>(), archivo_de_bitacora()->string());
  // The command gives the cached path as text, under the program's local data folder.
  EXPECT_TRUE(ruta->get<std::string>().ends_with("/work.brenik.morvasta/logs/morvasta-cable.log"));
  apoyo::escribir_archivo(*archivo_de_bitacora(), "uno\ndos\ntres\n");
  // Reading through the command applies the same last-lines rule: 2 of "uno\ndos\ntres\n" gives
  // "dos\ntres".
  auto leido = cuerpo_leer_bitacora(entorno, {2});
  ASSERT_TRUE(leido);
  EXPECT_EQ(*leido, "dos\ntres");
}

TEST(ComandosBitacora, AbrirMuestraLaCarpetaSinShell) {
  apoyo::CarpetaTemporal bin;
  fs::path salida = bin.ruta() / "argv";
  fs::path grabador = bin.ruta() / "xdg-open";
  // A fake xdg-open placed first on PATH records its argument count and arguments. It writes
  // through a temporary file and mv, so esperar_archivo never sees a half-written file.
  apoyo::escribir_archivo(
      grabador, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$SALIDA.tmp\" && mv \"$SALIDA.tmp\" \"$SALIDA\"\n");
  fs::permissions(grabador, fs::perms::owner_all);
  apoyo::VariableDeEntorno path("PATH", bin.ruta().string() + ":/usr/bin:/bin");
  apoyo::VariableDeEntorno var("SALIDA", salida.string());
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_abrir_bitacora(entorno, {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->is_null());
  // "1|" means the folder arrived as one argument, spaces and all, not split by a shell.
  EXPECT_EQ(apoyo::esperar_archivo(salida), "1|" + archivo_de_bitacora()->parent_path().string() + "|");
}

TEST(ComandosBitacora, AbrirSinProgramaDiceQueNoPudo) {
  apoyo::CarpetaTemporal vacia;
  // With an empty PATH, no opener can be found, and the system's error text follows the fixed
  // prefix.
  apoyo::VariableDeEntorno path("PATH", vacia.ruta().string());
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_abrir_bitacora(entorno, {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "No se pudo abrir la carpeta: No such file or directory");
}

}  // namespace
