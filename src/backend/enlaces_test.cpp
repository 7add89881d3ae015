/*
 * Exercises the link opener end to end through cuerpo_abrir_enlace, cuerpo_abrir_en_navegador and
 * abrir_direccion. A fixture places a recording xdg-open ahead of the system folders on PATH, so
 * each test reads back exactly the arguments the host started it with. Refused links are checked
 * by their message alone, since the policy gives one text for every rule. Accepted links are
 * checked by the single argument received and by no event being raised. The last tests check that
 * shell-significant text stays one argument, that quotes and line breaks stop before hand-over,
 * and that a missing opener, or one reachable only through relative PATH entries, is reported as
 * not found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "apoyo.hpp"
#include "enlaces.hpp"

namespace enlaces_test {

namespace fs = std::filesystem;

namespace {

// Must equal the link code's refusal text word for word: a policy refusal is told apart from a
// failed hand-over only by this message.
const std::string RECHAZADO = "Ese enlace no se puede abrir desde Morvasta.";
// The first allowed site (the chat short links by default).
const std::string SITIO(SITIOS_PERMITIDOS[0]);

// ASCII-only upper-casing: subtracting 32 moves 'a'..'z' onto 'A'..'Z' and leaves every other byte
// as it was, so UTF-8 sequences are untouched. It is used to show that scheme and host are
// compared without regard to case.
std::string mayusculas(std::string texto) {
  for (char& c : texto)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return texto;
}

// A recording "xdg-open" alone on PATH (with the folders sh needs): it
// writes its argument count and each argument, "|" after each, to "argv"
// beside itself. What the host hands over arrives here as it was started.
class AbridorDePrueba : public testing::Test {
 protected:
  AbridorDePrueba() {
    apoyo::escribir_archivo(bin_.ruta() / "xdg-open",
                            "#!/bin/sh\n"
                            "printf '%s|' \"$#\" \"$@\" > \"${0%/*}/argv.tmp\" && "
                            "mv \"${0%/*}/argv.tmp\" \"${0%/*}/argv\"\n");
    // owner_all includes the execute bit; without it the system could not start the script, and
    // every accepted case would fail at hand-over.
    fs::permissions(bin_.ruta() / "xdg-open", fs::perms::owner_all);
  }
  // What the opener was started with, as "count|arg|...|".
  std::string recibido() const { return apoyo::esperar_archivo(bin_.ruta() / "argv"); }
  // True only once the script has finished, because argv appears only after the rename.
  bool fue_abierto() const { return fs::exists(bin_.ruta() / "argv"); }

  // Declared before path_ because members are built in declaration order, and path_ reads this
  // folder's path.
  apoyo::CarpetaTemporal bin_;
  // The recording folder comes first, while /usr/bin and /bin stay on PATH so the script's sh and
  // mv are found.
  apoyo::VariableDeEntorno path_{"PATH", bin_.ruta().string() + ":/usr/bin:/bin"};
  apoyo::EntornoDePrueba entorno_;
};

// ---- The link policy --------------------------------------------------------

struct CasoEnlace {
  // Becomes the test's name through the lambda that closes INSTANTIATE_TEST_SUITE_P, so it must be
  // unique and use only letters, digits and underscores.
  const char* nombre;
  std::string url;
  std::optional<std::string> abierto;  // the address handed over; nullopt: refused
};

class PoliticaDeEnlaces : public AbridorDePrueba, public testing::WithParamInterface<CasoEnlace> {};

// Each case goes through the whole path: policy first, then the hand-over to the recording opener.
TEST_P(PoliticaDeEnlaces, RechazaOEntregaLaDireccionExacta) {
  const auto& caso = GetParam();
  auto r = cuerpo_abrir_enlace(entorno_, {caso.url});
  if (!caso.abierto) {
    // Refused by the policy itself: an address that reached the opener
    // would have answered null.
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), RECHAZADO);
    return;
  }
  ASSERT_TRUE(r) << r.error();
  // A link that was opened answers null rather than a value.
  EXPECT_TRUE(r->is_null());
  // The leading "1|" shows the opener got exactly one argument, so the address was not split on
  // spaces or shell characters.
  EXPECT_EQ(recibido(), "1|" + *caso.abierto + "|");
  EXPECT_TRUE(entorno_.eventos().empty());
}

// Prefix for the length cases: filling with 'a' up to 4096 bytes total accepts, and filling to
// 4097 refuses, so the limit is inclusive.
const std::string RELLENO = "https://" + SITIO + "/?text=";
// 64 is the longest local part accepted; appending one more 'a' makes 65 and a refusal.
const std::string LOCAL_64(64, 'a');

// Traces worth knowing: "TeL:  +504 (9999) 12.34-56 " is lower-cased, trimmed, keeps the leading
// plus and drops the separators, leaving 13 digits, hence tel:+5049999123456. Trimming also
// removes U+00A0 and U+3000. The uppercase web case comes back with scheme and host lower-cased,
// port 443 gone and the space encoded as %20. In the last e-mail case the parser encodes '>' as
// %3E, while "$(id)" and "%USERNAME%" pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Casos, PoliticaDeEnlaces,
    testing::Values(
        // Length and white space.
        CasoEnlace{"espacios_alrededor", " \t\n https://" + SITIO + "/x \u00a0\r\n", "https://" + SITIO + "/x"},
        CasoEnlace{"vacio", "", std::nullopt}, CasoEnlace{"solo_espacios", " \t\u3000\n ", std::nullopt},
        CasoEnlace{"4096_bytes", RELLENO + std::string(4096 - RELLENO.size(), 'a'),
                   RELLENO + std::string(4096 - RELLENO.size(), 'a')},
        CasoEnlace{"4097_bytes", RELLENO + std::string(4097 - RELLENO.size(), 'a'), std::nullopt},
        // Controls and quotes anywhere (the URL parser would drop a tab).
        CasoEnlace{"tabulador_dentro", "https://" + SITIO + "/a\tb", std::nullopt},
        CasoEnlace{"control_c1", "https://" + SITIO + "/a\u0085b", std::nullopt},
        CasoEnlace{"suprimir",
                   "tel:504\x7f"
                   "99991234",
                   std::nullopt},
        CasoEnlace{"comilla", "https://" + SITIO + "/?text=\"hola\"", std::nullopt},
        // Phone numbers.
        CasoEnlace{"tel_mayusculas_y_separadores", "TeL:  +504 (9999) 12.34-56 ", "tel:+5049999123456"},
        CasoEnlace{"tel_sin_mas", "tel:2233-4455", "tel:22334455"},
        CasoEnlace{"tel_mas_dentro", "tel:504+99991234", std::nullopt},
        CasoEnlace{"tel_dos_mas", "tel:++50499991234", std::nullopt},
        CasoEnlace{"tel_letra", "tel:504-LLAMAME", std::nullopt},
        CasoEnlace{"tel_espacio_duro_dentro", "tel:504\u00a099991234", std::nullopt},
        CasoEnlace{"tel_2_digitos", "tel:(1) 2", std::nullopt}, CasoEnlace{"tel_3_digitos", "tel:1-2-3", "tel:123"},
        CasoEnlace{"tel_20_digitos", "tel:+1234567890 1234567890", "tel:+12345678901234567890"},
        CasoEnlace{"tel_21_digitos", "tel:123456789012345678901", std::nullopt},
        // E-mail.
        CasoEnlace{"correo_asunto_y_cuerpo",
                   "MailTo:ana.perez+cobros@Tienda-1.com.hn?subject=Cuota%20vencida&body=Hola+Ana",
                   "mailto:ana.perez+cobros@Tienda-1.com.hn?subject=Cuota%20vencida&body=Hola+Ana"},
        CasoEnlace{"correo_clave_codificada_y_piezas_vacias", "mailto:a@b.hn?%73ubject=x&&body",
                   "mailto:a@b.hn?%73ubject=x&&body"},
        CasoEnlace{"correo_cc", "mailto:a@b.hn?subject=x&cc=otro@c.hn", std::nullopt},
        CasoEnlace{"correo_clave_con_mas", "mailto:a@b.hn?sub+ject=x", std::nullopt},
        CasoEnlace{"correo_dos_arrobas", "mailto:a@b@c.hn", std::nullopt},
        CasoEnlace{"correo_local_64", "mailto:" + LOCAL_64 + "@b.hn", "mailto:" + LOCAL_64 + "@b.hn"},
        CasoEnlace{"correo_local_65", "mailto:" + LOCAL_64 + "a@b.hn", std::nullopt},
        CasoEnlace{"correo_local_vacio", "mailto:@b.hn", std::nullopt},
        CasoEnlace{"correo_dominio_sin_punto", "mailto:a@localhost", std::nullopt},
        CasoEnlace{"correo_dominio_no_ascii", "mailto:a@correo.h\u00f1", std::nullopt},
        CasoEnlace{"correo_dominio_punto_final", "mailto:a@b.hn.", std::nullopt},
        CasoEnlace{"correo_con_autoridad", "mailto://a@b.hn", std::nullopt},
        // Web pages.
        CasoEnlace{"web_ruta_consulta_y_fragmento", "https://" + SITIO + "/50499991234?text=Hola%20Ana#x",
                   "https://" + SITIO + "/50499991234?text=Hola%20Ana#x"},
        CasoEnlace{"web_mayusculas_y_puerto_443", "HTTPS://" + mayusculas(SITIO) + ":443/x y",
                   "https://" + SITIO + "/x%20y"},
        CasoEnlace{"web_otro_puerto", "https://" + SITIO + ":8443/x", std::nullopt},
        CasoEnlace{"web_usuario", "https://ana@" + SITIO + "/x", std::nullopt},
        CasoEnlace{"web_clave", "https://:clave@" + SITIO + "/x", std::nullopt},
        CasoEnlace{"web_sitio_como_usuario", "https://" + SITIO + "@malo.example/x", std::nullopt},
        CasoEnlace{"web_http", "http://" + SITIO + "/x", std::nullopt},
        CasoEnlace{"web_subdominio_ajeno", "https://" + SITIO + ".malo.example/", std::nullopt},
        CasoEnlace{"web_punto_final", "https://" + SITIO + "./x", std::nullopt},
        // Other schemes.
        CasoEnlace{"javascript", "javascript:alert(1)", std::nullopt},
        CasoEnlace{"archivo", "file:///etc/passwd", std::nullopt},
        CasoEnlace{"sin_esquema", "//" + SITIO + "/x", std::nullopt},
        // Text a command interpreter would act on stays text, in one argument.
        CasoEnlace{"web_con_texto_de_interprete", "https://" + SITIO + "/?text=$(id);uname&x=`id`|%PATH%^&y",
                   "https://" + SITIO + "/?text=$(id);uname&x=`id`|%PATH%^&y"},
        CasoEnlace{"correo_con_texto_de_interprete", "mailto:a@b.hn?subject=$(id)&body=a;b%USERNAME%&body=>x",
                   "mailto:a@b.hn?subject=$(id)&body=a;b%USERNAME%&body=%3Ex"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Covers every entry of SITIOS_PERMITIDOS rather than just the first one used above.
TEST_F(AbridorDePrueba, CadaSitioPermitidoSeAbre) {
  for (std::string_view sitio : SITIOS_PERMITIDOS) {
    // Removes the previous site's record so recibido cannot return it in place of this one's.
    fs::remove(bin_.ruta() / "argv");
    auto r = cuerpo_abrir_enlace(entorno_, {"https://" + std::string(sitio) + "/a?b=c"});
    ASSERT_TRUE(r) << sitio << ": " << r.error();
    EXPECT_EQ(recibido(), "1|https://" + std::string(sitio) + "/a?b=c|");
  }
}

// ---- Map positions ----------------------------------------------------------

struct CasoPosicion {
  const char* nombre;
  double lat, lon;
  std::optional<std::string> consulta;  // after ENLACE_DE_MAPA; nullopt: refused
};

class PosicionEnMapa : public AbridorDePrueba, public testing::WithParamInterface<CasoPosicion> {};

TEST_P(PosicionEnMapa, RechazaOEntregaLaBusqueda) {
  const auto& caso = GetParam();
  // The two values fill ArgsAbrirEnNavegador in order: latitude, then longitude.
  auto r = cuerpo_abrir_en_navegador(entorno_, {caso.lat, caso.lon});
  if (!caso.consulta) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "La posición no es válida");
    return;
  }
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->is_null());
  // The expected address is built from ENLACE_DE_MAPA, so the test depends only on the coordinate
  // text that follows it.
  EXPECT_EQ(recibido(), "1|" + std::string(ENLACE_DE_MAPA) + *caso.consulta + "|");
}

constexpr double INF = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Casos, PosicionEnMapa,
                         testing::Values(CasoPosicion{"cero", 0, 0, "0.000000,0.000000"},
                                         CasoPosicion{"bordes_90_menos_180", 90, -180, "90.000000,-180.000000"},
                                         CasoPosicion{"bordes_menos_90_180", -90, 180, "-90.000000,180.000000"},
                                         CasoPosicion{"redondeo_a_seis", 14.07234567, -87.1921, "14.072346,-87.192100"},
                                         CasoPosicion{"lat_90_0000001", 90.0000001, 0, std::nullopt},
                                         CasoPosicion{"lon_menos_180_0000001", 0, -180.0000001, std::nullopt},
                                         CasoPosicion{"lat_no_numero", std::nan(""), 0, std::nullopt},
                                         CasoPosicion{"lon_infinita", 0, INF, std::nullopt}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---- Handing an address over ------------------------------------------------

TEST_F(AbridorDePrueba, LaDireccionLlegaComoUnSoloArgumento) {
  // Holds command substitution, separators, single quotes, a backslash, both families' variable
  // forms and backticks; none of these is refused by abrir_direccion.
  const std::string direccion = "https://x.example/?a=$(touch hecho)&b;c 'd' \\e %HOME% `id`";
  ASSERT_TRUE(abrir_direccion(direccion));
  EXPECT_EQ(recibido(), "1|" + direccion + "|");
  // "hecho" would appear in the current folder only if the address had been run through a shell.
  EXPECT_FALSE(fs::exists("hecho"));
}

TEST_F(AbridorDePrueba, ComillasYSaltosNoSeEntregan) {
  // Each address ends in one of the three characters abrir_direccion refuses, so the opener is
  // never started.
  for (std::string direccion : {"https://x.example/\"", "https://x.example/\n", "https://x.example/\r"}) {
    auto r = abrir_direccion(direccion);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "La dirección tiene caracteres que no se pueden abrir");
  }
}

// No fixture here: PATH names only an empty folder, so xdg-open cannot be found. "tel:123" passes
// the policy, so the failure comes from the hand-over, with the system's error text appended.
TEST(AbrirDireccion, SinAbridorDiceQueNoPudo) {
  apoyo::CarpetaTemporal vacia;
  apoyo::VariableDeEntorno path("PATH", vacia.ruta().string());
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_abrir_enlace(entorno, {"tel:123"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "No se pudo abrir el navegador: No such file or directory");
}

// A relative PATH entry would name whatever folder the program runs in.
TEST(AbrirDireccion, NoBuscaElAbridorEnCarpetasRelativas) {
  // The temporary working folder holds bin/xdg-open, which would leave "abierto" beside itself if
  // it were ever started.
  apoyo::CarpetaTemporal actual;
  fs::create_directory(actual.ruta() / "bin");
  apoyo::escribir_archivo(actual.ruta() / "bin" / "xdg-open", "#!/bin/sh\n: > \"${0%/*}/abierto\"\n");
  fs::permissions(actual.ruta() / "bin" / "xdg-open", fs::perms::owner_all);
  const fs::path antes = fs::current_path();
  // Moves into the temporary folder, so "bin", the empty entry and "." in PATH would all name
  // folders inside it.
  fs::current_path(actual.ruta());
  auto r = [&] {
    // PATH holds only relative entries ("bin", an empty one and "."), and the variable is scoped
    // to this lambda.
    apoyo::VariableDeEntorno path("PATH", "bin::.");
    return abrir_direccion("tel:123");
  }();
  // The folder is restored before the assertions, because a failing ASSERT returns at once and
  // would skip this line.
  fs::current_path(antes);
  ASSERT_FALSE(r);
  // Every entry is relative, so none is searched, and the result is the same not-found error as an
  // empty PATH.
  EXPECT_EQ(r.error(), "No se pudo abrir el navegador: No such file or directory");
}

}  // namespace

}  // namespace enlaces_test
