// The loopback listener against a real client on 127.0.0.1: each request
// goes on its own TCP connection, as a browser sends it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "apoyo.hpp"
#include "google.hpp"
#include "vuelta.hpp"

namespace vuelta_test {

namespace {

// The state every listener in these tests is started with. A request is accepted only if it
// carries this value under the exact key state; another value, no state, or a state only under an
// escaped key gets 400.
const std::string ESTADO = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// The exact page sent after a code arrives. Answers are compared byte for byte, so a change to the
// page's wording must be made here too.
const std::string CONECTADA =
    "<!doctype html><meta charset=utf-8><title>Cuenta conectada</title><body style=\"font-family:system-ui;"
    "display:grid;place-items:center;height:100vh;margin:0;color:#12161c\"><div style=\"text-align:center\">"
    "<h1 style=\"font-size:20px\">Cuenta conectada</h1><p style=\"color:#7c8695\">Ya podes cerrar esta pestaña y "
    "volver a Morvasta.</p></div>";
// Page sent, with status 200, when the browser returns an error value and no code; the outcome is
// still a failure.
const std::string NO_CONECTADA =
    "<!doctype html><meta charset=utf-8><title>No se conecto la cuenta</title><body style=\"font-family:system-ui;"
    "display:grid;place-items:center;height:100vh;margin:0;color:#12161c\"><div style=\"text-align:center\">"
    "<h1 style=\"font-size:20px\">No se conecto la cuenta</h1><p style=\"color:#7c8695\">Volve a Morvasta e intenta "
    "de nuevo.</p></div>";
// Failure text expected whenever the state is missing or differs.
const std::string NO_COINCIDE =
    "La respuesta del navegador no coincide con el pedido que hizo este programa. No se conecto ninguna cuenta.";
// Answer to a stray connection, one whose line carries no recognized code or error, or carries
// nothing at all; the listener keeps waiting after it.
const std::string R404 = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Answer when the state does not match; that ends the wait with a failure.
const std::string R400 = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Builds the 200 answer the listener must write; Content-Length is the page's size in bytes, so
// the 334-byte page gives "Content-Length: 334".
std::string r200(const std::string& pagina) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(pagina.size()) + "\r\nConnection: close\r\n\r\n" + pagina;
}

// The listener takes the clock as a shared_ptr; the deleter does nothing, so the shared_ptr never
// deletes the process-wide clock, which comes by reference.
std::shared_ptr<Reloj> reloj_real() {
  return std::shared_ptr<Reloj>(&reloj_del_sistema(), [](Reloj*) {});
}

int conectar(std::uint16_t puerto) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in d{};
  d.sin_family = AF_INET;
  d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  d.sin_port = htons(puerto);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&d), sizeof d) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Everything the server wrote until it closed; "" for a connection closed
// unanswered.
std::string leer_hasta_el_cierre(int fd) {
  std::string todo;
  char b[4096];
  // Reads until recv returns 0 because the peer closed, or fails; the socket is closed here in
  // either case.
  for (ssize_t n; (n = ::recv(fd, b, sizeof b, 0)) > 0;) todo.append(b, static_cast<std::size_t>(n));
  ::close(fd);
  return todo;
}

// Sends `pedido` on a new connection, ends the sending side and reads the
// answer.
std::string pedir(std::uint16_t puerto, const std::string& pedido) {
  int fd = conectar(puerto);
  EXPECT_GE(fd, 0);
  ::send(fd, pedido.data(), pedido.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  return leer_hasta_el_cierre(fd);
}

// A listener on its own thread, as the attempt runs it.
class Vuelta {
 public:
  // The port is read before the listener moves into the thread, so tests can connect as soon as
  // the constructor returns. The thread gets the sending end of the channel and this object keeps
  // the receiving end.
  explicit Vuelta(std::shared_ptr<Reloj> reloj = reloj_real(),
                  std::chrono::milliseconds recepcion = LIMITE_DE_RECEPCION) {
    auto escucha = plataforma::EscuchaLocal::abrir(128);
    EXPECT_TRUE(escucha);
    puerto_ = *escucha->puerto();
    auto [remitente, receptor] = canal_de_vuelta();
    receptor_.emplace(std::move(receptor));
    hilo_ = std::thread(servidor_de_vuelta, std::move(*escucha), ESTADO, std::move(remitente), reloj, recepcion);
  }
  // Joins when resultado() was never called, so a test that stops early does not destroy a
  // joinable thread, which would call std::terminate.
  ~Vuelta() {
    if (hilo_.joinable()) hilo_.join();
  }
  std::uint16_t puerto() const { return puerto_; }
  // Waits for the thread's end and its outcome.
  ResultadoDeVuelta resultado() {
    // The thread is joined first, so whatever outcome it sends is already in the channel.
    hilo_.join();
    // The limit is the current time, so the wait takes only what the ended thread left and does
    // not block further.
    auto r = receptor_->esperar_hasta(reloj_del_sistema(), reloj_del_sistema().monotono_ms());
    EXPECT_TRUE(r) << "the listener ended without an outcome";
    // Falls back to a failure, so the caller's comparison still shows a mismatch.
    return r ? *r : fallo("sin resultado");
  }

 private:
  std::uint16_t puerto_ = 0;
  std::optional<ReceptorDeVuelta> receptor_;
  std::thread hilo_;
};

// A minimal request: request line and Host header, ended by the empty line.
std::string get(const std::string& objetivo) { return "GET " + objetivo + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// One scenario: each request goes on a fresh connection, in order, and the listener's single
// outcome is compared after all of them; a plain string as the outcome stands for the code that
// must be accepted.
struct CasoVuelta {
  const char* nombre;
  std::vector<std::string> pedidos;     // one connection each, in order
  std::vector<std::string> respuestas;  // what each connection got back
  ResultadoDeVuelta resultado;
};
class Listener : public testing::TestWithParam<CasoVuelta> {};

// Requests go out one after another from this thread, so each answer is read in full before the
// next connection opens.
TEST_P(Listener, ContestaCadaConexionYEntregaUnSoloResultado) {
  const auto& caso = GetParam();
  Vuelta vuelta;
  std::vector<std::string> respuestas;
  for (const auto& pedido : caso.pedidos) respuestas.push_back(pedir(vuelta.puerto(), pedido));
  EXPECT_EQ(vuelta.resultado(), caso.resultado);
  EXPECT_EQ(respuestas, caso.respuestas);
  // The listener was closed before the outcome was sent.
  EXPECT_EQ(conectar(vuelta.puerto()), -1);
}

// A redirect as the browser brings it: the state first, the code with an escaped slash, and extra
// keys that are ignored; the code decodes to 4/0Ab-x.
const std::string REDIRECCION = get("/?state=" + ESTADO + "&code=4%2F0Ab-x&scope=email%20openid&authuser=0");

// Twenty stray requests, then the real redirect. The listener gives up after the twentieth stray,
// so the redirect's connection is closed unanswered.
std::vector<std::string> veinte_extraviadas_y_una_mas() {
  std::vector<std::string> pedidos(20, get("/favicon.ico"));
  pedidos.push_back(REDIRECCION);
  return pedidos;
}
// The expected answers for that case: twenty 404s, then "" for the connection closed without a
// reply.
std::vector<std::string> veinte_404_y_nada() {
  std::vector<std::string> r(20, R404);
  r.push_back("");
  return r;
}

// Each case's name becomes its test name. Only values are percent-decoded and + becomes a space. A
// lone or malformed % stays as it is. An escaped invalid UTF-8 byte becomes U+FFFD (EF BF BD), but
// a raw invalid byte in the line fails the whole attempt unanswered. Words may be split by Unicode
// spaces. A line too long for the listener counts as stray and is closed without an answer.
INSTANTIATE_TEST_SUITE_P(
    Casos, Listener,
    testing::Values(
        CasoVuelta{"codigo_y_estado", {get("/?code=abc&state=" + ESTADO)}, {r200(CONECTADA)}, "abc"},
        CasoVuelta{"estado_y_codigo", {REDIRECCION}, {r200(CONECTADA)}, "4/0Ab-x"},
        CasoVuelta{
            "icono_y_luego_la_redireccion", {get("/favicon.ico"), REDIRECCION}, {R404, r200(CONECTADA)}, "4/0Ab-x"},
        CasoVuelta{"conexion_vacia_es_extraviada", {"", REDIRECCION}, {R404, r200(CONECTADA)}, "4/0Ab-x"},
        CasoVuelta{"estado_equivocado", {get("/?code=abc&state=otro")}, {R400}, fallo(NO_COINCIDE)},
        CasoVuelta{"sin_estado", {get("/?code=abc")}, {R400}, fallo(NO_COINCIDE)},
        CasoVuelta{
            "estado_tras_otro_signo_de_pregunta", {get("/?code=abc?state=" + ESTADO)}, {R400}, fallo(NO_COINCIDE)},
        CasoVuelta{"acceso_denegado",
                   {get("/?error=access_denied&state=" + ESTADO)},
                   {r200(NO_CONECTADA)},
                   fallo("Se cancelo el inicio de sesion en el navegador.")},
        CasoVuelta{"otro_error",
                   {get("/?error=server_error&state=" + ESTADO)},
                   {r200(NO_CONECTADA)},
                   fallo("Google rechazo el inicio de sesion: server_error")},
        CasoVuelta{"codigo_y_error_gana_el_codigo", {get("/?error=x&code=c&state=" + ESTADO)}, {r200(CONECTADA)}, "c"},
        CasoVuelta{
            "clave_repetida_gana_la_ultima", {get("/?code=a&state=" + ESTADO + "&code=b")}, {r200(CONECTADA)}, "b"},
        CasoVuelta{"clave_en_mayusculas_se_ignora",
                   {get("/?Code=a&state=" + ESTADO), REDIRECCION},
                   {R404, r200(CONECTADA)},
                   "4/0Ab-x"},
        // An escaped key is another key: only values are decoded.
        CasoVuelta{"codigo_con_clave_escapada_se_ignora",
                   {get("/?%63ode=X&state=" + ESTADO), REDIRECCION},
                   {R404, r200(CONECTADA)},
                   "4/0Ab-x"},
        CasoVuelta{
            "estado_con_clave_escapada_no_cuenta", {get("/?code=X&st%61te=" + ESTADO)}, {R400}, fallo(NO_COINCIDE)},
        CasoVuelta{"barra_escapada", {get("/?code=4%2f0%2FA&state=" + ESTADO)}, {r200(CONECTADA)}, "4/0/A"},
        CasoVuelta{"mas_es_espacio", {get("/?code=a+b&state=" + ESTADO)}, {r200(CONECTADA)}, "a b"},
        CasoVuelta{"porcentaje_final", {get("/?state=" + ESTADO + "&code=abc%")}, {r200(CONECTADA)}, "abc%"},
        CasoVuelta{"porcentaje_con_un_digito", {get("/?state=" + ESTADO + "&code=abc%4")}, {r200(CONECTADA)}, "abc%4"},
        CasoVuelta{"porcentaje_sin_hexadecimal", {get("/?code=a%zzb&state=" + ESTADO)}, {r200(CONECTADA)}, "a%zzb"},
        CasoVuelta{"utf8_escapado", {get("/?code=%E2%82%AC&state=" + ESTADO)}, {r200(CONECTADA)}, "€"},
        CasoVuelta{"utf8_invalido_escapado",
                   {get("/?code=a%FFb&state=" + ESTADO)},
                   {r200(CONECTADA)},
                   "a\xEF\xBF\xBD"
                   "b"},
        CasoVuelta{"utf8_invalido_en_la_linea",
                   {get("/?code=a\xFF&state=" + ESTADO)},
                   {""},
                   fallo("no se pudo leer la respuesta del navegador: la solicitud no es texto UTF-8 valido")},
        CasoVuelta{
            "linea_sin_salto_hasta_el_fin", {"GET /?code=c&state=" + ESTADO + " HTTP/1.1"}, {r200(CONECTADA)}, "c"},
        CasoVuelta{"palabras_separadas_por_espacios_unicode",
                   {"GET\xC2\xA0\t/?code=c&state=" + ESTADO + "\xE2\x80\x83HTTP/1.1\r\n\r\n"},
                   {r200(CONECTADA)},
                   "c"},
        CasoVuelta{"linea_demasiado_larga_es_extraviada",
                   {"GET /?" + std::string(9000, 'a'), REDIRECCION},
                   {"", r200(CONECTADA)},
                   "4/0Ab-x"},
        CasoVuelta{"veinte_extraviadas_y_la_siguiente_se_cierra", veinte_extraviadas_y_una_mas(), veinte_404_y_nada(),
                   fallo("El navegador no devolvio el resultado del inicio de sesion.")}),
    [](const auto& info) { return info.param.nombre; });

TEST(Listener, LaPaginaCuentaSuLargoEnBytesUtf8) {
  // The page is built from its title and text and must match the fixed page exactly.
  std::string pagina = pagina_de_vuelta("Cuenta conectada", "Ya podes cerrar esta pestaña y volver a Morvasta.");
  EXPECT_EQ(pagina, CONECTADA);
  // "ñ" is two bytes: a count of characters would cut the page short.
  EXPECT_EQ(pagina.size(), 334u);
  Vuelta vuelta;
  std::string respuesta = pedir(vuelta.puerto(), get("/?code=c&state=" + ESTADO));
  EXPECT_NE(respuesta.find("\r\nContent-Length: 334\r\n"), std::string::npos) << respuesta;
  // Everything after the empty line that ends the headers is the body, which must be the whole
  // page.
  EXPECT_EQ(respuesta.substr(respuesta.find("\r\n\r\n") + 4), pagina);
  EXPECT_EQ(vuelta.resultado(), "c");
}

// A browser may open a socket ahead of need and leave it silent. It is
// dropped at its receive limit and the real redirect behind it still counts.
TEST(Listener, ConexionSilenciosaSeDescartaYLaEsperaSigue) {
  // A 200 ms receive limit in place of LIMITE_DE_RECEPCION keeps the test short.
  Vuelta vuelta(reloj_real(), std::chrono::milliseconds(200));
  int silenciosa = conectar(vuelta.puerto());
  ASSERT_GE(silenciosa, 0);
  // Sent while the silent connection is still open, so the redirect is answered only after the
  // listener drops the silent one.
  std::string respuesta = pedir(vuelta.puerto(), REDIRECCION);
  // The silent connection was closed without anything written to it.
  EXPECT_EQ(leer_hasta_el_cierre(silenciosa), "");
  EXPECT_EQ(respuesta, r200(CONECTADA));
  EXPECT_EQ(vuelta.resultado(), "4/0Ab-x");
}

// The limit covers the whole request line: a byte now and then does not
// hold the listener.
TEST(Listener, ConexionQueGoteaSeDescartaAlLimite) {
  Vuelta vuelta(reloj_real(), std::chrono::milliseconds(200));
  int goteo = conectar(vuelta.puerto());
  ASSERT_GE(goteo, 0);
  std::atomic<bool> contestada = false;
  // Stays true only if all 600 sends happen: 600 sends 50 ms apart make the 30 s.
  bool llego_al_tope = true;
  // Drips until the redirect behind it is answered; 30 s of dripping would
  // mean the listener stayed with it.
  std::thread gotero([&] {
    for (int i = 0; i < 600; ++i) {
      // Stops once the redirect is answered, or when the listener has closed this connection and
      // send fails; MSG_NOSIGNAL keeps that failure from raising SIGPIPE.
      if (contestada || ::send(goteo, "G", 1, MSG_NOSIGNAL) != 1) {
        llego_al_tope = false;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  std::string respuesta = pedir(vuelta.puerto(), REDIRECCION);
  // Set only after pedir returns, that is, after the redirect was answered.
  contestada = true;
  gotero.join();
  ::close(goteo);
  EXPECT_FALSE(llego_al_tope);
  EXPECT_EQ(respuesta, r200(CONECTADA));
  EXPECT_EQ(vuelta.resultado(), "4/0Ab-x");
}

TEST(Listener, SinNingunaConexionTerminaALosTrescientosSegundos) {
  // The listener runs on this clock, and its recorded sleeps and monotonic time are checked after
  // the outcome.
  auto reloj = std::make_shared<apoyo::RelojFalso>();
  const std::int64_t inicio = reloj->monotono_ms();
  Vuelta vuelta(reloj);
  EXPECT_EQ(vuelta.resultado(), fallo("Se agoto el tiempo esperando que entres con tu cuenta de Google."));
  // With no connection, the timeout comes at 300 000 ms or later, and the next check holds it
  // within one 120 ms sleep of that mark.
  EXPECT_GE(reloj->monotono_ms() - inicio, 300'000);
  EXPECT_LT(reloj->monotono_ms() - inicio, 300'000 + 120);
  // Every sleep the listener took was exactly 120 ms.
  for (auto sueno : reloj->suenos()) ASSERT_EQ(sueno, 120);
}

TEST(Listener, DecodificaLosValoresDeLaConsulta) {
  // Calls the parser directly on a line that has no state; only the code value is looked at.
  auto codigo = [](const std::string& valor) { return datos_de_la_linea("GET /?code=" + valor + " HTTP/1.1").code; };
  // Both %2F and %2f decode to a slash, + becomes a space, and the trailing lone % stays.
  EXPECT_EQ(codigo("a%2Fb%2fc+d%"), "a/b/c d%");
  EXPECT_EQ(codigo("%4"), "%4");
  // The first % is not followed by two hex digits, so it stays, and %41 becomes A.
  EXPECT_EQ(codigo("%%41"), "%A");
  // %C3%B1 decodes to ñ, and the lone %C3 left at the end is an incomplete sequence that becomes
  // U+FFFD.
  EXPECT_EQ(codigo("%C3%B1%C3"), "ñ\xEF\xBF\xBD");
}

TEST(Canal, SinEnvioElReceptorNoEsperaDeMas) {
  // The sender is moved into a variable inside a block, so it is destroyed before the wait starts.
  auto [remitente, receptor] = canal_de_vuelta();
  { RemitenteDeVuelta ido = std::move(remitente); }
  // The sender went away: nothing comes, and the wait ends long before its limit.
  EXPECT_FALSE(receptor.esperar_hasta(reloj_del_sistema(), reloj_del_sistema().monotono_ms() + 60'000));
}

}  // namespace

}  // namespace vuelta_test
