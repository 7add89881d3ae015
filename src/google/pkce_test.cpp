/*
 * Tests the pure helpers of the sign-in against exact expected texts: base64url against RFC 4648
 * vectors, the PKCE verifier and challenge against RFC 7636's example, the whole authorization
 * address and token form, and reading sub and email from ID tokens built in the test.
 * Parameterized suites hold the case tables, and each ID token case carries a name so a failure
 * points at it. Nothing here opens a socket or reaches the network.
 */
#include <gtest/gtest.h>

#include <string>

#include "google.hpp"

namespace {

// The 64 characters in value order, so a character's index is its 6-bit value; con_bits_sobrantes
// relies on that order.
const std::string URL_SEGURA = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The bytes of a text, as the tests write them.
std::string base64url_de_texto(std::string_view texto) { return codificar_base64url(std::as_bytes(std::span(texto))); }

// RFC 4648, section 10, in the URL-safe alphabet and without padding; the
// last two show the two characters that differ from plain base64.
struct CasoBase64 {
  std::string bytes, texto;
};
class Base64url : public testing::TestWithParam<CasoBase64> {};

TEST_P(Base64url, VectoresDelRfc4648) { EXPECT_EQ(base64url_de_texto(GetParam().bytes), GetParam().texto); }

INSTANTIATE_TEST_SUITE_P(Vectores, Base64url,
                         testing::Values(CasoBase64{"", ""}, CasoBase64{"f", "Zg"}, CasoBase64{"fo", "Zm8"},
                                         CasoBase64{"foo", "Zm9v"}, CasoBase64{"foob", "Zm9vYg"},
                                         CasoBase64{"fooba", "Zm9vYmE"}, CasoBase64{"foobar", "Zm9vYmFy"},
                                         CasoBase64{"\xfb\xff", "-_8"}, CasoBase64{"\xff\xfe\xfd", "__79"}));

TEST(Pkce, EjemploDelRfc7636) {
  // RFC 7636, appendix B: the verifier from its 32 octets, then the challenge.
  const unsigned char octetos[] = {116, 24,  223, 180, 151, 153, 224, 37,  79, 250, 96, 125, 216, 173, 187, 186,
                                   22,  212, 37,  77,  105, 214, 191, 240, 91, 88,  5,  88,  83,  132, 141, 121};
  // Both the verifier and its challenge must match the RFC's texts, tying the encoder and the
  // SHA-256 step to one known pair.
  std::string verificador = codificar_base64url(std::as_bytes(std::span(octetos)));
  EXPECT_EQ(verificador, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  EXPECT_EQ(desafio_pkce(verificador), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

// 32 bytes hold 256 bits and 256 / 6 rounds up to 43; the 32-byte SHA-256 digest of "x" must give
// the same length.
TEST(Pkce, TreintaYDosBytesDanCuarentaYTresCaracteresDelAlfabetoSeguro) {
  std::string bytes(32, '\xff');
  for (std::string texto : {base64url_de_texto(bytes), desafio_pkce("x")}) {
    EXPECT_EQ(texto.size(), 43u) << texto;
    EXPECT_EQ(texto.find_first_not_of(URL_SEGURA), std::string::npos) << texto;
  }
}

// The expected address is spelled out whole, so any change in parameter order or escaping fails
// here.
TEST(Autorizacion, DireccionExactaParaUnPuertoYUnEstado) {
  EXPECT_EQ(direccion_de_autorizacion("https://accounts.google.com/o/oauth2/v2/auth",
                                      "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com", 54321,
                                      "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
                                      "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "https://accounts.google.com/o/oauth2/v2/auth"
            "?client_id=123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com"
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A54321"
            "&response_type=code&scope=openid%20email"
            "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
            "&code_challenge_method=S256"
            "&state=dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"
            "&prompt=select_account");
  EXPECT_EQ(direccion_de_vuelta(54321), "http://127.0.0.1:54321");
}

// These constants are the defaults of AjustesDeConexion's two endpoint fields.
TEST(Autorizacion, LosEndpointsCompiladosSonLosDeGoogle) {
  EXPECT_EQ(URL_AUTORIZACION_GOOGLE, "https://accounts.google.com/o/oauth2/v2/auth");
  EXPECT_EQ(URL_TOKEN_GOOGLE, "https://oauth2.googleapis.com/token");
}

// '/' becomes %2F, '+' %2B and a space %20 rather than '+', while '-', '.', '_' and '~' stay, as
// the secret and verifier show.
TEST(Token, FormularioEnElOrdenDocumentadoYEscapado) {
  EXPECT_EQ(formulario_de_token("4/0Ab+c d", "id.apps", "GOCSPX-s_e-c", "ver~ifi.cador", "http://127.0.0.1:5"),
            "code=4%2F0Ab%2Bc%20d&client_id=id.apps&client_secret=GOCSPX-s_e-c&code_verifier=ver~ifi.cador"
            "&grant_type=authorization_code&redirect_uri=http%3A%2F%2F127.0.0.1%3A5");
}

// ---- The ID token -------------------------------------------------------------

struct CasoIdToken {
  const char* nombre;
  std::string token;
  std::optional<std::pair<std::string, std::string>> identidad;  // sub, email
};
class IdToken : public testing::TestWithParam<CasoIdToken> {};

TEST_P(IdToken, LeeSubYEmailDeLaCargaSinVerificarla) {
  auto identidad = identidad_de_id_token(GetParam().token);
  // Presence is asserted first so the expected pair is dereferenced only when both sides hold an
  // identity.
  ASSERT_EQ(identidad.has_value(), GetParam().identidad.has_value());
  if (identidad) {
    EXPECT_EQ(identidad->sub, GetParam().identidad->first);
    EXPECT_EQ(identidad->email, GetParam().identidad->second);
  }
}

// The payload's last character with its two unused low bits set: strict
// decoders refuse it, JWT readers commonly do not.
std::string con_bits_sobrantes(const std::string& json_texto) {
  std::string texto = base64url_de_texto(json_texto);  // 11 bytes: 15 characters, 2 bits unused
  // OR-ing the index with 3 sets the last character's two unused low bits; as the alphabet is in
  // value order the new index names the new character, and the decoder drops those bits.
  texto.back() = URL_SEGURA[URL_SEGURA.find(texto.back()) | 3];
  return texto;
}

std::string carga(const std::string& json_texto) {
  // Every token built here shares one fixed header and a last part the reader never decodes.
  return "eyJhbGciOiJSUzI1NiJ9." + base64url_de_texto(json_texto) + ".firma";
}

// The failing cases cover no dot, an empty token, plain base64's '+' and '/', a payload that is
// not JSON or not an object, and a sub that is missing or a number; a non-text email still
// succeeds with "".
INSTANTIATE_TEST_SUITE_P(
    Casos, IdToken,
    testing::Values(CasoIdToken{"completo", carga(R"({"sub":"110169484474386276334","email":"tienda@example.com"})"),
                                std::pair{"110169484474386276334", "tienda@example.com"}},
                    CasoIdToken{"sin_email", carga(R"({"sub":"42"})"), std::pair{"42", ""}},
                    CasoIdToken{"email_no_texto", carga(R"({"sub":"42","email":7})"), std::pair{"42", ""}},
                    CasoIdToken{"email_con_enie", carga(R"({"sub":"42","email":"peña@example.com"})"),
                                std::pair{"42", "peña@example.com"}},
                    // Padded payloads and bits left over at the end are read too.
                    CasoIdToken{"con_relleno", "h." + base64url_de_texto(R"({"sub":"1"})") + "=.f", std::pair{"1", ""}},
                    CasoIdToken{"bits_sobrantes_no_nulos", "h." + con_bits_sobrantes(R"({"sub":"1"})") + ".f",
                                std::pair{"1", ""}},
                    CasoIdToken{"solo_dos_partes", "h." + base64url_de_texto(R"({"sub":"9"})"), std::pair{"9", ""}},
                    CasoIdToken{"una_sola_parte", "soloUnaParte", std::nullopt}, CasoIdToken{"vacio", "", std::nullopt},
                    CasoIdToken{"base64_comun", "h." + base64url_de_texto("{\"sub\":\"?>\"}") + "+/.f", std::nullopt},
                    CasoIdToken{"carga_no_json", "h." + base64url_de_texto("no es json") + ".f", std::nullopt},
                    CasoIdToken{"carga_arreglo", carga(R"(["sub"])"), std::nullopt},
                    CasoIdToken{"sub_numero", carga(R"({"sub":42,"email":"a@b.c"})"), std::nullopt},
                    CasoIdToken{"sin_sub", carga(R"({"email":"a@b.c"})"), std::nullopt}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace
