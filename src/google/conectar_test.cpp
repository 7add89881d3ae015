// Whole sign-in attempts on loopback: a stand-in for Google's authorization
// and token endpoints (cpp-httplib, in this process) and a scripted browser
// (curl following the redirect; once, headless Chromium).
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "apoyo.hpp"
#include "diario.hpp"
#include "enlaces.hpp"
#include "google.hpp"

namespace fs = std::filesystem;

namespace {

// Fixed values that the test server expects and hands out. secretos() lists the secret ones, so
// the tests can check that none of them shows up in the journal or in an answer.
const std::string CLIENTE = "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com";
const std::string SECRETO = "GOCSPX-abcdefghijklmnopqrstuvwx_-12";
const std::string ACCESO = "ya29.a0AfB_ACCESO-de-prueba";
const std::string REFRESCO = "1//0gREFRESCO-de-prueba";
const std::string SUB = "110169484474386276334";
const std::string CORREO = "tienda@example.com";

std::string base64url(const unsigned char* datos, std::size_t n) {
  // EVP_EncodeBlock writes 4 characters per started 3 bytes plus a terminating NUL, so the buffer
  // reserves one extra byte. The string is then cut to the returned length. For example, 32 bytes
  // give 44 characters ending in one "=", and 43 once the padding is stripped.
  std::string t(4 * ((n + 2) / 3) + 1, '\0');
  int largo = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(t.data()), datos, static_cast<int>(n));
  t.resize(static_cast<std::size_t>(largo));
  // Converts standard base64 to the URL-safe alphabet: "+" becomes "-", "/" becomes "_", and the
  // "=" padding is dropped.
  for (char& c : t) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!t.empty() && t.back() == '=') t.pop_back();
  return t;
}
std::string base64url(const std::string& texto) {
  return base64url(reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
}

// S256 as the authorization server computes it (OpenSSL here, not the
// program's own code).
std::string s256(const std::string& verificador) {
  unsigned char resumen[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verificador.data()), verificador.size(), resumen);
  return base64url(resumen, sizeof resumen);
}

std::string id_token(const std::string& carga) {
  // A three-part token whose middle part is the given JSON payload. The header and the last part
  // are fixed.
  return base64url(std::string(R"({"alg":"RS256","kid":"1"})")) + "." + base64url(carga) + ".ZmlybWE";
}
const std::string ID_TOKEN =
    id_token(R"({"aud":")" + CLIENTE + R"(","email":")" + CORREO +
             R"(","email_verified":true,"iss":"https://accounts.google.com","sub":")" + SUB + R"("})");

std::shared_ptr<Reloj> reloj_real() {
  return std::shared_ptr<Reloj>(&reloj_del_sistema(), [](Reloj*) {});
}

// Google's two endpoints as the program uses them. /auth checks the query
// and sends the browser back with a one-time code (or an error); /token
// checks the form against what /auth saw and answers the ID token, or the
// answer a test set.
class GoogleDePrueba {
 public:
  GoogleDePrueba() {
    srv_.Get("/auth", [this](const httplib::Request& q, httplib::Response& r) { autorizar(q, r); });
    srv_.Post("/token", [this](const httplib::Request& q, httplib::Response& r) { canjear(q, r); });
    // Binds to a free port on loopback. The thread below serves on it, and the constructor spins
    // until the server runs, so no request can arrive before it listens.
    puerto_ = srv_.bind_to_any_port("127.0.0.1");
    hilo_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~GoogleDePrueba() {
    // Releases any /token handler held by demorar_token first. Otherwise stop() and join() could
    // wait up to that handler's 20 s bound.
    soltar();
    srv_.stop();
    hilo_.join();
  }
  std::string url(const std::string& ruta) const { return "http://127.0.0.1:" + std::to_string(puerto_) + ruta; }

  // Settings of an attempt against this stand-in, opening with `abrir`.
  AjustesDeConexion ajustes(std::function<Resultado<void>(std::string_view)> abrir) const {
    AjustesDeConexion a;
    // The padding checks that the id and secret are trimmed before they are used.
    a.cliente_id = "  " + CLIENTE + "\n";  // trimmed before use, like the build's
    a.secreto = " " + SECRETO;
    a.url_autorizacion = url("/auth");
    a.url_token = url("/token");
    a.abrir = std::move(abrir);
    a.reloj = reloj_real();
    return a;
  }

  // Switches.
  void error_de_autorizacion(std::string error) {
    std::lock_guard l(m_);
    error_ = std::move(error);
  }
  void respuesta_de_token(int estado, std::string cuerpo, std::string tipo = "application/json") {
    std::lock_guard l(m_);
    respuesta_ = {estado, std::move(cuerpo), std::move(tipo)};
  }
  void demorar_token() {
    std::lock_guard l(m_);
    demorar_ = true;
  }
  void soltar() {
    {
      std::lock_guard l(m_);
      demorar_ = false;
    }
    cv_.notify_all();
  }

  // Records: what must never leak, and what the stand-in refused. The ID
  // token is apart: it leaves in a successful answer, as the account's proof.
  std::vector<std::string> secretos() const {
    std::lock_guard l(m_);
    std::vector<std::string> s = {SECRETO, ACCESO, REFRESCO};
    s.insert(s.end(), codigos_.begin(), codigos_.end());
    s.insert(s.end(), verificadores_.begin(), verificadores_.end());
    return s;
  }
  std::vector<std::string> verificadores() const {
    std::lock_guard l(m_);
    return verificadores_;
  }
  std::vector<std::string> problemas() const {
    std::lock_guard l(m_);
    return problemas_;
  }
  int canjes() const {
    std::lock_guard l(m_);
    return canjes_;
  }

 private:
  struct Pendiente {
    std::string desafio, redirect_uri;
  };
  struct Respuesta {
    int estado;
    std::string cuerpo, tipo;
  };

  void problema(std::string p) { problemas_.push_back(std::move(p)); }

  // Wrong parameters are recorded rather than answered with an error, so the attempt still runs to
  // its end and the test reads problemas() afterwards.
  void autorizar(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard l(m_);
    auto p = [&](const char* k) { return q.get_param_value(k); };
    if (p("client_id") != CLIENTE) problema("client_id " + p("client_id"));
    if (p("response_type") != "code" || p("scope") != "openid email" || p("code_challenge_method") != "S256" ||
        p("prompt") != "select_account")
      problema("consulta " + q.target);
    // 43 is the base64url length of 32 bytes without padding, the size of the program's random
    // values.
    if (p("code_challenge").size() != 43 || p("state").size() != 43) problema("desafio o estado " + q.target);
    const std::string redirect = p("redirect_uri");
    if (!redirect.starts_with("http://127.0.0.1:")) problema("redirect_uri " + redirect);
    // The state goes back unchanged, because the listener compares it with its own.
    std::string destino = redirect + "?state=" + p("state");
    if (!error_.empty()) {
      destino += "&error=" + error_;
    } else {
      // Google's codes hold "/"; "+" tests the escaping on both legs.
      std::string codigo = "4/0Ab+c" + std::to_string(codigos_.size()) + "-" + p("state").substr(0, 6);
      codigos_.push_back(codigo);
      // Keeps the challenge and redirect that the exchange for this code must match.
      pendientes_[codigo] = {p("code_challenge"), redirect};
      destino += "&code=" + httplib::detail::encode_query_param(codigo) +
                 "&scope=email%20openid%20https://www.googleapis.com/auth/userinfo.email&authuser=0&prompt=consent";
    }
    // The 302 sends the browser, curl or Chromium, on to the program's listener.
    r.status = 302;
    r.set_header("Location", destino);
  }

  void canjear(const httplib::Request& q, httplib::Response& r) {
    std::unique_lock l(m_);
    // Counted before any delay, so an exchange held by demorar_token still counts as one.
    ++canjes_;
    // Bounded, so that a client without a limit of its own fails the test
    // instead of hanging it.
    cv_.wait_for(l, std::chrono::seconds(20), [this] { return !demorar_; });
    std::vector<std::string> claves;
    std::map<std::string, std::string> campos;
    // Splits the form on "&" and keeps the keys in arrival order. A body "a=1&b=2" (size 7) yields
    // "a=1" with i then 4, and "b=2" with fin clamped to 7 and i then 8, which ends the loop.
    for (std::size_t i = 0; i <= q.body.size();) {
      std::size_t fin = std::min(q.body.find('&', i), q.body.size());
      std::string pieza = q.body.substr(i, fin - i);
      i = fin + 1;
      std::string clave = pieza.substr(0, pieza.find('='));
      claves.push_back(clave);
      campos[clave] = httplib::detail::decode_url(pieza.substr(clave.size() + 1), true);
    }
    const std::vector<std::string> orden = {"code",          "client_id",  "client_secret",
                                            "code_verifier", "grant_type", "redirect_uri"};
    // Both the set of fields and their order must match exactly.
    if (claves != orden) problema("orden " + q.body);
    if (q.get_header_value("Content-Type") != "application/x-www-form-urlencoded") problema("tipo");
    verificadores_.push_back(campos["code_verifier"]);
    auto pendiente = pendientes_.find(campos["code"]);
    bool bien = pendiente != pendientes_.end() && campos["client_id"] == CLIENTE &&
                campos["client_secret"] == SECRETO && campos["grant_type"] == "authorization_code" &&
                campos["redirect_uri"] == pendiente->second.redirect_uri &&
                s256(campos["code_verifier"]) == pendiente->second.desafio;
    // The code is removed even when the exchange is refused, so a second use of it always fails.
    if (pendiente != pendientes_.end()) pendientes_.erase(pendiente);  // one use only
    if (!bien) {
      problema("canje " + q.body);
      r.status = 400;
      r.set_content(R"({"error":"invalid_grant","error_description":"Bad Request"})", "application/json");
    } else if (respuesta_) {
      r.status = respuesta_->estado;
      // A 3xx answer carries a Location back to /token. The redireccion_no_seguida case expects
      // the program to report the code rather than follow it.
      if (r.status / 100 == 3) r.set_header("Location", url("/token"));
      r.set_content(respuesta_->cuerpo, respuesta_->tipo);
    } else {
      // Without a configured answer, a successful token response carries all three tokens. The
      // access and refresh tokens must never leave the program.
      r.set_content(R"({"access_token":")" + ACCESO + R"(","expires_in":3599,"id_token":")" + ID_TOKEN +
                        R"(","refresh_token":")" + REFRESCO + R"(","scope":"openid email","token_type":"Bearer"})",
                    "application/json");
    }
  }

  httplib::Server srv_;
  int puerto_ = 0;
  std::thread hilo_;
  // Guards every switch and record: handlers run on the server's threads while the test reads them
  // from its own.
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::string error_;
  std::optional<Respuesta> respuesta_;
  bool demorar_ = false;
  std::map<std::string, Pendiente> pendientes_;
  std::vector<std::string> codigos_, verificadores_, problemas_;
  int canjes_ = 0;
};

// A "browser": curl following the redirect, started without waiting for it.
Resultado<void> curl_como_navegador(std::string_view direccion) {
  // -L lets curl follow the 302 from /auth to the listener. The result is not waited for: the
  // attempt's own outcome tells whether the redirect arrived.
  return plataforma::lanzar_programa("curl", {"-s", "-L", "--max-redirs", "3", std::string(direccion)});
}

// The journal's entries, in order.
std::vector<json> diario() {
  std::vector<json> entradas;
  // Reads the journal spool as one JSON object per line. No folder or no file gives no entries.
  auto ruta = ruta_pendiente();
  if (!ruta || !fs::exists(*ruta)) return entradas;
  const std::string texto = apoyo::leer_archivo(*ruta);
  for (auto linea : dividir_en_lineas(texto)) entradas.push_back(*leer_json(linea));
  return entradas;
}
std::vector<std::string> eventos_del_diario() {
  std::vector<std::string> eventos;
  for (const auto& e : diario()) eventos.push_back(e["evento"].get<std::string>());
  return eventos;
}

// Gives either the answer's JSON or the failure text, so a test can compare both as one string.
std::string texto_de(const Resultado<registro>& r) { return r ? volcar(*r) : r.error(); }

// Neither the answer nor the journal holds a secret. The ID token is in
// neither the journal nor a failure text; an answer carries it in `idToken`
// and nowhere else.
void sin_secretos(const GoogleDePrueba& google, const Resultado<registro>& r) {
  auto ruta = ruta_pendiente();
  std::string spool = ruta && fs::exists(*ruta) ? apoyo::leer_archivo(*ruta) : "";
  std::string respuesta = texto_de(r);
  for (const auto& secreto : google.secretos()) {
    // An empty secret would be found at position 0 of any text, so each secret must be non-empty
    // for the checks below to mean anything.
    ASSERT_FALSE(secreto.empty());
    EXPECT_EQ(spool.find(secreto), std::string::npos) << secreto;
    EXPECT_EQ(respuesta.find(secreto), std::string::npos) << secreto;
  }
  // The secret's prefix is searched for on its own as well, so any text starting like a client
  // secret is caught in the journal.
  EXPECT_EQ(spool.find("GOCSPX"), std::string::npos);
  EXPECT_EQ(spool.find(ID_TOKEN), std::string::npos);
  if (!r) {
    EXPECT_EQ(respuesta.find(ID_TOKEN), std::string::npos);
    return;
  }
  // A copy without idToken: the token may appear in that field and nowhere else in the answer.
  registro sin_prueba = *r;
  sin_prueba.erase("idToken");
  EXPECT_EQ(volcar(sin_prueba).find(ID_TOKEN), std::string::npos);
}

class Conexion : public testing::Test {
 protected:
  // Declared before google_, so it is built first and destroyed last.
  apoyo::HogarTemporal hogar_;
  GoogleDePrueba google_;
};

// A recording "xdg-open" alone on PATH: the browser that abrir_direccion
// starts in production, scripted here.
class NavegadorDelSistema {
 public:
  explicit NavegadorDelSistema(const std::string& guion) {
    apoyo::escribir_archivo(bin_.ruta() / "xdg-open", "#!/bin/sh\nd=\"${0%/*}\"\n" + guion);
    fs::permissions(bin_.ruta() / "xdg-open", fs::perms::owner_all);
  }
  fs::path carpeta() const { return bin_.ruta(); }
  // Waits for the script to write `nombre` and reads it.
  std::string esperar(const std::string& nombre) const { return apoyo::esperar_archivo(bin_.ruta() / nombre); }

 private:
  apoyo::CarpetaTemporal bin_;
  // The recording folder comes first on PATH, followed only by the system folders.
  apoyo::VariableDeEntorno path_{"PATH", bin_.ruta().string() + ":/usr/bin:/bin"};
};

AjustesDeConexion con_el_abridor_del_sistema(AjustesDeConexion a) {
  a.abrir = [](std::string_view d) { return abrir_direccion(d); };
  return a;
}

TEST_F(Conexion, ElNavegadorVuelveYLaCuentaQuedaConectada) {
  NavegadorDelSistema navegador(
      "curl -s -L --max-redirs 3 -o \"$d/pagina.tmp\" \"$1\" && mv \"$d/pagina.tmp\" \"$d/pagina\"\n");
  // The nullptr opener from ajustes() is replaced by the production one, which runs the script
  // above.
  auto r = conectar_cuenta_google(con_el_abridor_del_sistema(google_.ajustes(nullptr)));
  ASSERT_TRUE(r) << r.error() << " " << testing::PrintToString(google_.problemas());
  EXPECT_EQ(volcar(*r), R"({"numero":")" + SUB + R"(","correo":")" + CORREO + R"(","idToken":")" + ID_TOKEN + R"("})");
  EXPECT_TRUE(google_.problemas().empty()) << testing::PrintToString(google_.problemas());
  EXPECT_NE(navegador.esperar("pagina").find("<title>Cuenta conectada</title>"), std::string::npos);

  auto entradas = diario();
  ASSERT_EQ(eventos_del_diario(),
            (std::vector<std::string>{"google.conectar.inicio", "google.canal_abierto", "google.conectar.ok"}));
  // The journal carries only a null start, the port, and the duration: each data object holds
  // exactly one field.
  EXPECT_TRUE(entradas[0]["datos"].is_null());
  EXPECT_EQ(entradas[0]["nivel"], "info");
  EXPECT_TRUE(entradas[1]["datos"]["puerto"].is_number_unsigned());
  EXPECT_EQ(entradas[1]["datos"].size(), 1u);
  EXPECT_TRUE(entradas[2]["datos"]["ms"].is_number());
  EXPECT_EQ(entradas[2]["datos"].size(), 1u);
  // The verifier was 43 characters of the URL-safe alphabet.
  ASSERT_EQ(google_.verificadores().size(), 1u);
  EXPECT_EQ(google_.verificadores()[0].size(), 43u);
  sin_secretos(google_, r);
}

// Headless Chromium as the system's browser: its own connections (a
// speculative socket, the site icon) must not spoil the redirect.
TEST_F(Conexion, ConChromiumSinCabeza) {
  if (!fs::exists("/usr/bin/chromium")) GTEST_SKIP() << "no /usr/bin/chromium";
  NavegadorDelSistema navegador(
      "/usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync --user-data-dir=\"$d/perfil\" "
      "--dump-dom \"$1\" > \"$d/dom.tmp\" 2> \"$d/chromium.log\"; mv \"$d/dom.tmp\" \"$d/dom\"\n");
  // The listener's own receive limit: a busy machine may leave a socket
  // that Chromium opened ahead silent for a while before using it.
  auto r = conectar_cuenta_google(con_el_abridor_del_sistema(google_.ajustes(nullptr)));
  std::string dom = navegador.esperar("dom");  // also: Chromium is gone
  ASSERT_TRUE(r) << r.error() << " " << testing::PrintToString(google_.problemas());
  EXPECT_EQ((*r)["numero"], SUB);
  EXPECT_NE(dom.find("Cuenta conectada"), std::string::npos) << dom;
  EXPECT_NE(dom.find("Ya podes cerrar esta pestaña y volver a Morvasta."), std::string::npos) << dom;
  sin_secretos(google_, r);
}

struct CasoToken {
  const char* nombre;
  int estado;
  std::string cuerpo;
  std::string resultado;  // the answer's JSON, or the failure text
  std::string tipo = "application/json";
};
class RespuestasDelToken : public Conexion, public testing::WithParamInterface<CasoToken> {};

TEST_P(RespuestasDelToken, CadaRespuestaDaSuFrase) {
  const auto& caso = GetParam();
  // Each case fixes the token endpoint's status, body and content type.
  google_.respuesta_de_token(caso.estado, caso.cuerpo, caso.tipo);
  auto r = conectar_cuenta_google(google_.ajustes(curl_como_navegador));
  EXPECT_EQ(texto_de(r), caso.resultado);
  EXPECT_TRUE(google_.problemas().empty()) << testing::PrintToString(google_.problemas());
  auto entradas = diario();
  ASSERT_FALSE(entradas.empty());
  if (r) {
    EXPECT_EQ(entradas.back()["evento"], "google.conectar.ok");
  } else {
    EXPECT_EQ(entradas.back()["evento"], "google.conectar.fallo");
    EXPECT_EQ(entradas.back()["nivel"], "warn");
    // The journaled reason equals the text the caller received.
    EXPECT_EQ(entradas.back()["datos"]["motivo"], r.error());
  }
  sin_secretos(google_, r);
}

const std::string SIN_IDENTIDAD =
    "Google acepto el inicio de sesion pero no devolvio la identidad de la cuenta. Suele significar que falto el "
    "permiso openid.";
const std::string ILEGIBLE = "No se pudo leer el identificador de la cuenta.";

// Each case gives the exact result for one token answer. An "error" field wins even with a 200. A
// non-text "error" with a 500 reports the code. A token without an email still connects, with an
// empty "correo". Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Casos, RespuestasDelToken,
    testing::Values(
        CasoToken{"html_500", 500, "<html><body>Server Error</body></html>",
                  "Google contesto algo que no se entiende: error de sintaxis en el byte 1", "text/html"},
        CasoToken{"vacio_200", 200, "", "Google contesto algo que no se entiende: error de sintaxis en el byte 1"},
        CasoToken{"json_500_sin_error", 500, R"({"mensaje":"caido"})", "Google contesto con el codigo 500."},
        CasoToken{"redireccion_no_seguida", 302, R"({})", "Google contesto con el codigo 302."},
        CasoToken{"rechazo_con_descripcion", 400,
                  R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})",
                  "Google rechazo el inicio de sesion: invalid_grant (Token has been expired or revoked.)"},
        CasoToken{"rechazo_sin_descripcion", 400, R"({"error":"invalid_client"})",
                  "Google rechazo el inicio de sesion: invalid_client (sin detalle)"},
        CasoToken{"rechazo_descripcion_no_texto", 401, R"({"error":"x","error_description":5})",
                  "Google rechazo el inicio de sesion: x (sin detalle)"},
        CasoToken{"error_gana_aun_con_200", 200, R"({"error":"x","id_token":")" + ID_TOKEN + R"("})",
                  "Google rechazo el inicio de sesion: x (sin detalle)"},
        CasoToken{"error_no_texto_y_500", 500, R"({"error":{"code":500}})", "Google contesto con el codigo 500."},
        CasoToken{"sin_id_token", 200, R"({"access_token":")" + ACCESO + R"("})", SIN_IDENTIDAD},
        CasoToken{"id_token_no_texto", 200, R"({"id_token":7})", SIN_IDENTIDAD},
        CasoToken{"cuerpo_arreglo", 200, R"([1])", SIN_IDENTIDAD},
        CasoToken{"id_token_de_una_parte", 200, R"({"id_token":"soloUnaParte"})", ILEGIBLE},
        CasoToken{"id_token_mal_codificado", 200, R"({"id_token":"a.b+c/d.e"})", ILEGIBLE},
        CasoToken{"id_token_sin_sub", 200, R"({"id_token":")" + id_token(R"({"email":"a@b.c"})") + R"("})", ILEGIBLE},
        CasoToken{"id_token_sin_email", 200, R"({"id_token":")" + id_token(R"({"sub":"42"})") + R"("})",
                  R"({"numero":"42","correo":"","idToken":")" + id_token(R"({"sub":"42"})") + R"("})"}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(Conexion, SinIdentificadorDeClienteFallaSinAbrirNada) {
  bool abierto = false;
  auto ajustes = google_.ajustes([&](std::string_view) {
    abierto = true;
    return Resultado<void>();
  });
  // Only whitespace, which trims to empty.
  ajustes.cliente_id = " \t\n";
  auto r = conectar_cuenta_google(ajustes);
  EXPECT_EQ(texto_de(r),
            "Esta version del programa se compilo sin las credenciales de Google, asi que el boton de conectar cuenta "
            "no puede funcionar. Avisale a Brenik: se arregla del lado de ellos, no aca.");
  // The browser opener is never called when there is no client id.
  EXPECT_FALSE(abierto);
  // No "google.canal_abierto" entry, because no listener was opened.
  EXPECT_EQ(eventos_del_diario(), (std::vector<std::string>{"google.conectar.inicio", "google.conectar.fallo"}));
}

// The build's own client: empty unless a release configures it.
TEST_F(Conexion, ElComandoUsaLasCredencialesDeLaCompilacion) {
  // The expected failure needs an empty build id, so a build that carries one skips this test.
  if (!identificador_cliente().empty()) GTEST_SKIP() << "this build carries a client id";
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_conectar_cuenta_google(entorno, SinArgumentos{});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("Esta version del programa se compilo sin las credenciales de Google"));
}

TEST_F(Conexion, ElFalloDelNavegadorTerminaElIntentoYCierraElCanal) {
  std::string direccion;
  auto r = conectar_cuenta_google(google_.ajustes([&](std::string_view d) {
    direccion = d;
    // An opener that fails without ever starting a browser.
    return Resultado<void>(fallo("No se pudo abrir el navegador: No such file or directory"));
  }));
  EXPECT_EQ(texto_de(r), "No se pudo abrir el navegador: No such file or directory");
  // The address the opener received starts with the client id and the percent-encoded loopback
  // redirect.
  EXPECT_TRUE(direccion.starts_with(google_.url("/auth") + "?client_id=" + CLIENTE + "&redirect_uri=http%3A%2F%2F"))
      << direccion;
  auto entradas = diario();
  // The entries are inicio, canal_abierto and fallo. The middle one gives the port the listener
  // used.
  ASSERT_EQ(entradas.size(), 3u);
  std::string puerto = std::to_string(entradas[1]["datos"]["puerto"].get<int>());
  EXPECT_NE(direccion.find("127.0.0.1%3A" + puerto + "&"), std::string::npos);
  // Nobody listens there any more.
  httplib::Client cliente("127.0.0.1", std::stoi(puerto));
  // The attempt has returned, so its listener is closed and the connection fails.
  EXPECT_FALSE(cliente.Get("/"));
}

TEST_F(Conexion, CanceladoEnElNavegador) {
  // /auth redirects with error=access_denied, so the attempt fails without any exchange at /token.
  google_.error_de_autorizacion("access_denied");
  auto r = conectar_cuenta_google(google_.ajustes(curl_como_navegador));
  EXPECT_EQ(texto_de(r), "Se cancelo el inicio de sesion en el navegador.");
  EXPECT_EQ(google_.canjes(), 0);
}

TEST_F(Conexion, SinRespuestaDelNavegadorSeAgotaElTiempo) {
  // The fake clock moves only when slept on. The sliced wait in esperar_hasta advances it until
  // the limit passes.
  auto reloj = std::make_shared<apoyo::RelojFalso>();
  auto ajustes = google_.ajustes([](std::string_view) { return Resultado<void>(); });  // nobody comes back
  ajustes.reloj = reloj;
  auto r = conectar_cuenta_google(ajustes);
  EXPECT_EQ(texto_de(r), "Se agoto el tiempo esperando que entres con tu cuenta de Google.");
  auto entradas = diario();
  ASSERT_FALSE(entradas.empty());
  // The journaled duration, read on the fake clock, covers the whole wait of at least 300 000 ms.
  EXPECT_GE(entradas.back()["datos"]["ms"].get<std::int64_t>(), 300'000);
}

// The token endpoint accepts and then says nothing: the exchange has a
// limit of its own, so the attempt (and its thread) cannot hang there.
TEST_F(Conexion, ElCanjeQueNoContestaTieneLimite) {
  // /token counts the request and then holds its answer until soltar().
  google_.demorar_token();
  auto ajustes = google_.ajustes(curl_como_navegador);
  // A 300 ms limit on the exchange, well below the handler's 20 s bound.
  ajustes.limite_del_token = std::chrono::milliseconds(300);
  auto r = conectar_cuenta_google(ajustes);
  // Released after the attempt has returned, so the blocked handler thread ends before the server
  // stops.
  google_.soltar();
  EXPECT_EQ(texto_de(r), "No se pudo hablar con Google. Revisa la conexion a internet.");
  EXPECT_EQ(google_.canjes(), 1);
  sin_secretos(google_, r);
}

TEST_F(Conexion, SinServidorDeTokens) {
  auto ajustes = google_.ajustes(curl_como_navegador);
  // Port 1 on loopback, where nothing listens, so the exchange cannot connect.
  ajustes.url_token = "http://127.0.0.1:1/token";
  EXPECT_EQ(texto_de(conectar_cuenta_google(ajustes)), "No se pudo hablar con Google. Revisa la conexion a internet.");
}

// Two attempts at once: each has its own listener, port, verifier and state.
TEST_F(Conexion, DosIntentosALaVezNoSeMezclan) {
  // Both results start as failures, so an attempt that never stores its result fails the test.
  Resultado<registro> a = fallo(""), b = fallo("");
  std::thread otro([&] { a = conectar_cuenta_google(google_.ajustes(curl_como_navegador)); });
  b = conectar_cuenta_google(google_.ajustes(curl_como_navegador));
  otro.join();
  EXPECT_TRUE(a) << texto_de(a);
  EXPECT_TRUE(b) << texto_de(b);
  EXPECT_TRUE(google_.problemas().empty()) << testing::PrintToString(google_.problemas());
  std::vector<std::int64_t> puertos;
  for (const auto& e : diario())
    if (e["evento"] == "google.canal_abierto") puertos.push_back(e["datos"]["puerto"].get<std::int64_t>());
  ASSERT_EQ(puertos.size(), 2u);
  // Two listeners open at once must get different ports.
  EXPECT_NE(puertos[0], puertos[1]);
}

}  // namespace
