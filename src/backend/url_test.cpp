/*
 * Checks the URL parser against expected serialisations and against Node's own URL. The table
 * cases go through href_de, which parses the optional base first and then the input against it,
 * and each case expects one exact href or a failure. Separate tests check the attribute accessors,
 * form-style query reading through leer_consulta, and which error code a rejected input gets. The
 * last test reads cases generated by a Node script and compares nine attributes of each. It
 * exempts refusals on inputs that may carry international host names, and it reports at most 25
 * differences one by one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apoyo.hpp"
#include "url.hpp"

namespace url_test {

namespace {

// When href is nullopt, analizar_url must fail, either on the input itself or on a relative input
// that has no usable base.
struct CasoUrl {
  std::string entrada;
  std::optional<std::string> base;
  std::optional<std::string> href;  // nullopt: the parse must fail
};

// A base that does not parse yields "(base invalida)" rather than nullopt, so the case shows up as
// a mismatch instead of passing as an expected failure.
std::optional<std::string> href_de(const CasoUrl& caso) {
  std::optional<Url> base;
  if (caso.base) {
    auto b = analizar_url(*caso.base);
    if (!b) return "(base invalida)";
    base = *b;
  }
  // The base is passed as a pointer to the optional's value, or as nullptr when the case has none.
  auto url = analizar_url(caso.entrada, base ? &*base : nullptr);
  if (!url) return std::nullopt;
  return url->href();
}

class UrlTabla : public testing::TestWithParam<CasoUrl> {};

TEST_P(UrlTabla, HrefComoElEstandar) {
  const auto& caso = GetParam();
  EXPECT_EQ(href_de(caso), caso.href) << "entrada: " << caso.entrada;
}

// This base has a path, a query and a fragment, so the relative cases show what each form keeps.
// "#z" keeps the query and replaces the fragment, "?z" replaces the query and drops the fragment,
// and "" drops only the fragment.
const std::string B = "http://example.com/a/b/c?q#f";

INSTANTIATE_TEST_SUITE_P(
    Casos, UrlTabla,
    testing::Values(
        // Trimming, tabs and newlines, scheme and host case.
        CasoUrl{" \t\x01HTTP://EXAMPLE.com\x1f ", {}, "http://example.com/"},
        CasoUrl{"ht\ttp://exa\nmple.com/p\ra/th", {}, "http://example.com/pa/th"},
        CasoUrl{"https://Ex%41mple.COM", {}, "https://example.com/"},
        // IPv4 in the forms the standard accepts.
        CasoUrl{"http://127.1/", {}, "http://127.0.0.1/"}, CasoUrl{"http://0x7f.1/", {}, "http://127.0.0.1/"},
        CasoUrl{"http://0177.0.0.1/", {}, "http://127.0.0.1/"}, CasoUrl{"http://0x7f000001/", {}, "http://127.0.0.1/"},
        CasoUrl{"http://2130706433./", {}, "http://127.0.0.1/"}, CasoUrl{"http://4294967296/", {}, std::nullopt},
        CasoUrl{"http://1.2.3.4.5/", {}, std::nullopt}, CasoUrl{"http://1.256.0.0/", {}, std::nullopt},
        CasoUrl{"http://foo.0x/", {}, std::nullopt}, CasoUrl{"http://09.1/", {}, std::nullopt},
        CasoUrl{"http://foo.09/", {}, std::nullopt}, CasoUrl{"http://foo.1a/", {}, "http://foo.1a/"},
        // IPv6.
        CasoUrl{"http://[0:0:0:0:0:0:0:1]:8080/", {}, "http://[::1]:8080/"},
        CasoUrl{"http://[1:0:0:2:0:0:0:3]/", {}, "http://[1:0:0:2::3]/"},
        CasoUrl{"http://[::ffff:127.0.0.1]/", {}, "http://[::ffff:7f00:1]/"},
        CasoUrl{"http://[1::2::3]/", {}, std::nullopt}, CasoUrl{"http://[::1/", {}, std::nullopt},
        // Forbidden host code points; percent-decoding happens first.
        CasoUrl{"http://a b/", {}, std::nullopt}, CasoUrl{"http://a%20b/", {}, std::nullopt},
        CasoUrl{"http://a%2Fb/", {}, std::nullopt}, CasoUrl{"http://a^b/", {}, std::nullopt},
        CasoUrl{"http:///x", {}, "http://x/"}, CasoUrl{"http://", {}, std::nullopt},
        CasoUrl{"http://u@/", {}, std::nullopt},
        // Ports.
        CasoUrl{"https://h:443/", {}, "https://h/"}, CasoUrl{"http://h:0080/", {}, "http://h/"},
        CasoUrl{"http://h:65536/", {}, std::nullopt}, CasoUrl{"http://h:8a/", {}, std::nullopt},
        CasoUrl{"foo://h:80/", {}, "foo://h:80/"},
        // Dot segments, percent-encoded ones included; backslash is "/".
        CasoUrl{"http://h/a/%2e%2E/b/.%2e/c", {}, "http://h/c"}, CasoUrl{"http://h/a/%2e/b/", {}, "http://h/a/b/"},
        CasoUrl{"http://h\\a\\..\\b", {}, "http://h/b"}, CasoUrl{"http://h/a/b/..", {}, "http://h/a/"},
        CasoUrl{"http://h/../../x", {}, "http://h/x"}, CasoUrl{"http://h/%2e%2e%2fx", {}, "http://h/%2e%2e%2fx"},
        CasoUrl{"foo://h/a\\..\\b", {}, "foo://h/a\\..\\b"}, CasoUrl{"foo://h/x/../..", {}, "foo://h/"},
        // Percent-encode sets of path, query, fragment and user info.
        CasoUrl{"http://h/ a\"<>`{}|^?'\"< #`\"", {}, "http://h/%20a%22%3C%3E%60%7B%7D|^?%27%22%3C%20#%60%22"},
        CasoUrl{"foo://h/?'", {}, "foo://h/?'"}, CasoUrl{"http://a b:c@d:e@h/", {}, "http://a%20b:c%40d%3Ae@h/"},
        CasoUrl{"http://h/\xC3\xBC?\xC3\xBC#\xC3\xBC", {}, "http://h/%C3%BC?%C3%BC#%C3%BC"},
        CasoUrl{"http://h/\xFF", {}, "http://h/%EF%BF%BD"},
        // Relative references.
        CasoUrl{"../d", B, "http://example.com/a/d"}, CasoUrl{"/api/x", "https://h:8443/p/q", "https://h:8443/api/x"},
        CasoUrl{"//otro/x", B, "http://otro/x"}, CasoUrl{"\\\\otro\\x", B, "http://otro/x"},
        CasoUrl{"?z", B, "http://example.com/a/b/c?z"}, CasoUrl{"#z", B, "http://example.com/a/b/c?q#z"},
        CasoUrl{"", B, "http://example.com/a/b/c?q"}, CasoUrl{"http:d", B, "http://example.com/a/b/d"},
        CasoUrl{"https:d", B, "https://d/"}, CasoUrl{"x", std::nullopt, std::nullopt},
        // mailto and other opaque paths.
        CasoUrl{"MAILTO:Ana@Example.com?subject=Hola mundo#x", {}, "mailto:Ana@Example.com?subject=Hola%20mundo#x"},
        CasoUrl{"mailto:a b\x01", {}, "mailto:a b"},
        CasoUrl{"mailto:a\x01"
                "b",
                {},
                "mailto:a%01b"},
        CasoUrl{"x", "mailto:a@b", std::nullopt}, CasoUrl{"x#y", "mailto:a@b", std::nullopt},
        CasoUrl{"#y", "mailto:a@b?c", "mailto:a@b?c#y"}, CasoUrl{"foo:/.//x", {}, "foo:/.//x"},
        // Refused on purpose.
        CasoUrl{"file:///etc/passwd", {}, std::nullopt}, CasoUrl{"http://xn--nxasmq6b.com/", {}, std::nullopt},
        CasoUrl{"http://\xC3\xB1.com/", {}, std::nullopt}));

// "%2e%2e" counts as "..", so it removes segment "a" and pathname() is "/b". fragmento is stored
// without "#", while search() adds "?". For mailto there is no host, and pathname() is the opaque
// path itself.
TEST(Url, Atributos) {
  auto url = analizar_url("HTTPS://user:pw@[::1]:8443/a/%2e%2e/b?x=1#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->protocol(), "https:");
  EXPECT_EQ(url->host(), "[::1]:8443");
  EXPECT_EQ(url->hostname(), "[::1]");
  EXPECT_EQ(url->port(), "8443");
  EXPECT_EQ(url->pathname(), "/b");
  EXPECT_EQ(url->search(), "?x=1");
  EXPECT_EQ(url->fragmento, "top");
  EXPECT_EQ(url->usuario, "user");
  EXPECT_EQ(url->clave, "pw");

  auto correo = analizar_url("mailto:ana@example.com?subject=a&body=b");
  ASSERT_TRUE(correo);
  EXPECT_EQ(correo->pathname(), "ana@example.com");
  EXPECT_EQ(correo->consulta, "subject=a&body=b");
  EXPECT_FALSE(correo->anfitrion);
}

// A query as a form reads it: the links' e-mail check and the Google
// sign-in's return both read their pairs this way.
TEST(Url, LeerConsultaComoUnFormulario) {
  using Pares = std::vector<ParDeConsulta>;
  // Empty pairs are skipped. A name without "=" gets an empty value, and only the first "="
  // splits. "+" becomes a space before percent-decoding, so "%2B" stays "+". A "%" without two hex
  // digits after it is kept literally, as in "%%41" giving "%A". Decoded bytes are not checked as
  // UTF-8, and "#" is plain text.
  const std::vector<std::pair<std::string, Pares>> casos = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"&&a=1&", {{"a", "1"}}},
      {"sin-igual&x=", {{"sin-igual", ""}, {"x", ""}}},
      {"x=a=b", {{"x", "a=b"}}},
      {"a+b=c+d", {{"a b", "c d"}}},
      {"x=%2B", {{"x", "+"}}},
      {"x=a%2Fb%2fc+d%", {{"x", "a/b/c d%"}}},
      {"x=%4&y=%%41&z=a%zzb", {{"x", "%4"}, {"y", "%A"}, {"z", "a%zzb"}}},
      {"su%62ject=hola", {{"subject", "hola"}}},
      {"x=%FF%C3", {{"x", "\xFF\xC3"}}},
      {"x=1#y=2", {{"x", "1#y=2"}}},
  };
  for (const auto& [consulta, pares] : casos) EXPECT_EQ(leer_consulta(consulta), pares) << consulta;
}

TEST(Url, LoNoAdmitidoSeDistingue) {
  EXPECT_EQ(analizar_url("file:///x").error(), URL_NO_ADMITIDA);
  EXPECT_EQ(analizar_url("http://ex%C3%A1mple.com").error(), URL_NO_ADMITIDA);
  EXPECT_EQ(analizar_url("http://a b").error(), URL_INVALIDA);
}

// ---- Against Node's own URL -------------------------------------------------

std::string atributo(const json& esperado, const char* nombre) { return esperado[nombre].get<std::string>(); }

// Where we may fail while Node succeeds: host names beyond ASCII, which we
// refuse on purpose.
bool podria_ser_internacional(const std::string& entrada) {
  // The check works on the lowercased input, so "%C3" and "%c3" both match. It flags a raw byte of
  // 0x80 or more, a "%" followed by 8 to f (an encoded byte of 0x80 or more), or "xn--" anywhere.
  // The whole input is scanned, path included, not just the host.
  std::string m = minusculas_ascii(entrada);
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (static_cast<unsigned char>(m[i]) >= 0x80) return true;
    if (m[i] == '%' && i + 1 < m.size() && std::string("89abcdef").find(m[i + 1]) != std::string::npos) return true;
  }
  return m.find("xn--") != std::string::npos;
}

// Compares in the array's order and returns only the first attribute that differs, with both
// values. It returns "" when all nine match, and the fragment is checked only through href.
std::string diferencia(const Url& url, const json& esperado) {
  const std::pair<const char*, std::string> nuestros[] = {
      {"href", url.href()},    {"protocol", url.protocol()}, {"username", url.usuario},
      {"password", url.clave}, {"host", url.host()},         {"hostname", url.hostname()},
      {"port", url.port()},    {"pathname", url.pathname()}, {"search", url.search()}};
  for (const auto& [nombre, valor] : nuestros)
    if (valor != atributo(esperado, nombre))
      return std::string(nombre) + ": nuestro \"" + valor + "\", Node \"" + atributo(esperado, nombre) + "\"";
  return "";
}

TEST(UrlContraNode, MilesDeEntradasGeneradas) {
  // Each output line is one JSON object holding "entrada", "base" (a string or null) and
  // "esperado", which is null when Node fails and otherwise holds the attributes by Node's names.
  std::istringstream lineas(apoyo::salida_de("node '" MORVASTA_URL_CASOS "' 20250611 5000"));
  int casos = 0, diferencias = 0, exentos = 0;
  for (std::string linea; std::getline(lineas, linea);) {
    auto caso = leer_json(linea);
    ASSERT_TRUE(caso) << linea;
    const std::string entrada = (*caso)["entrada"];
    std::optional<Url> base;
    if (!(*caso)["base"].is_null()) {
      auto b = analizar_url((*caso)["base"].get<std::string>());
      // A base that Node accepted must also parse here. Otherwise the whole test stops, since its
      // cases could not be judged.
      ASSERT_TRUE(b) << "base " << (*caso)["base"];
      base = *b;
    }
    ++casos;
    auto url = analizar_url(entrada, base ? &*base : nullptr);
    const json& esperado = (*caso)["esperado"];
    std::string problema;
    // There are four outcomes. Both fail, which is fine. We fail while Node succeeds, which is
    // exempt only for a refusal on a possibly international input. We succeed while Node fails.
    // Both succeed, which is then compared attribute by attribute.
    if (!url && !esperado.is_null()) {
      // Only URL_NO_ADMITIDA is exempt, and only on such inputs. An invalid-URL error where Node
      // succeeds is still a difference.
      if (url.error() == URL_NO_ADMITIDA && podria_ser_internacional(entrada)) {
        ++exentos;
        continue;
      }
      problema = "falla y Node da " + atributo(esperado, "href");
    } else if (url && esperado.is_null()) {
      problema = "da " + url->href() + " y Node falla";
    } else if (url) {
      problema = diferencia(*url, esperado);
    }
    if (problema.empty()) continue;
    // Every difference is counted, but only the first 25 are printed, so a systematic fault does
    // not flood the output.
    if (++diferencias <= 25) ADD_FAILURE() << volcar(json(entrada)) << " base " << (*caso)["base"] << ": " << problema;
  }
  // This guards against a script that produced few or no lines, which would otherwise pass with
  // zero differences.
  EXPECT_GT(casos, 4000);
  EXPECT_EQ(diferencias, 0);
  // The refusal of Unicode host names must stay the exception it is meant to be.
  EXPECT_LT(exentos, casos / 20);
}

}  // namespace

}  // namespace url_test
