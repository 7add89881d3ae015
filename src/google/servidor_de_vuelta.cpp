// The loopback listener's thread: waits for the browser to come back from
// Google with the result of the sign-in.
#include <array>
#include <string>

#include "google.hpp"
#include "vuelta.hpp"

using plataforma::ConexionLocal;
using plataforma::Recepcion;

namespace {

constexpr std::chrono::milliseconds PAUSA{120};
constexpr unsigned MAXIMO_DE_CONEXIONES = 20;
// A redirect's request line is a few hundred bytes; a longer one is not it.
constexpr std::size_t LARGO_MAXIMO_DE_LINEA = 8 * 1024;

constexpr std::string_view NO_ENCONTRADO = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view PEDIDO_INCORRECTO =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view NO_SE_PUDO_LEER = "no se pudo leer la respuesta del navegador: ";

// The request line, or why there is none: a stray connection (silent past
// its limit, or too long a line) is closed unanswered and the wait goes
// on, since a browser may open a speculative socket and never use it; a
// read failure ends the attempt.
struct Lectura {
  enum class Tipo { linea, extraviada, fallida } tipo;
  std::string texto;  // the line, or the failure sentence
};

Lectura leer_linea(ConexionLocal& conexion, std::chrono::milliseconds limite) {
  // The limit covers the whole line, so a peer sending a byte now and then
  // cannot hold the listener either.
  const auto fin = std::chrono::steady_clock::now() + limite;
  std::array<char, LARGO_MAXIMO_DE_LINEA> bufer;
  std::string linea;
  for (;;) {
    auto restante = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    if (restante.count() <= 0) return {Lectura::Tipo::extraviada, {}};
    (void)conexion.limite_de_recepcion(restante);
    Recepcion r = conexion.recibir(std::span(bufer.data(), LARGO_MAXIMO_DE_LINEA - linea.size()));
    if (r.tipo == Recepcion::Tipo::fin) break;
    if (r.tipo == Recepcion::Tipo::tiempo_agotado) return {Lectura::Tipo::extraviada, {}};
    if (r.tipo == Recepcion::Tipo::error) return {Lectura::Tipo::fallida, std::string(NO_SE_PUDO_LEER) + r.error};
    std::size_t antes = linea.size();
    linea.append(bufer.data(), r.bytes);
    if (std::size_t salto = linea.find('\n', antes); salto != std::string::npos) {
      linea.resize(salto + 1);
      break;
    }
    if (linea.size() == LARGO_MAXIMO_DE_LINEA) return {Lectura::Tipo::extraviada, {}};
  }
  if (!utf8_valido(linea))
    return {Lectura::Tipo::fallida, std::string(NO_SE_PUDO_LEER) + "la solicitud no es texto UTF-8 valido"};
  return {Lectura::Tipo::linea, std::move(linea)};
}

// One connection: nothing when the wait goes on, else the outcome.
std::optional<ResultadoDeVuelta> atender(ConexionLocal& conexion, const std::string& estado,
                                         std::chrono::milliseconds limite) {
  Lectura lectura = leer_linea(conexion, limite);
  if (lectura.tipo == Lectura::Tipo::extraviada) return std::nullopt;
  if (lectura.tipo == Lectura::Tipo::fallida) return fallo(std::move(lectura.texto));
  DatosDeVuelta datos = datos_de_la_linea(lectura.texto);
  if (!datos.code && !datos.error) {  // the site icon, a stray visit
    conexion.enviar(NO_ENCONTRADO);
    return std::nullopt;
  }
  if (datos.state != estado) {
    conexion.enviar(PEDIDO_INCORRECTO);
    return fallo(
        "La respuesta del navegador no coincide con el pedido que hizo este programa. "
        "No se conecto ninguna cuenta.");
  }
  if (datos.code) {
    responder_html(conexion, pagina_de_vuelta("Cuenta conectada", "Ya podes cerrar esta pestaña y volver a Morvasta."));
    return std::move(*datos.code);
  }
  responder_html(conexion, pagina_de_vuelta("No se conecto la cuenta", "Volve a Morvasta e intenta de nuevo."));
  if (*datos.error == "access_denied") return fallo("Se cancelo el inicio de sesion en el navegador.");
  return fallo("Google rechazo el inicio de sesion: " + *datos.error);
}

ResultadoDeVuelta esperar_al_navegador(plataforma::EscuchaLocal& escucha, const std::string& estado, Reloj& reloj,
                                       std::chrono::milliseconds limite_de_recepcion) {
  const std::int64_t fin = reloj.monotono_ms() + PLAZO_DE_VUELTA.count();
  if (!escucha.sin_bloqueo()) return fallo("no se pudo preparar el canal de vuelta con el navegador");
  unsigned atendidas = 0;
  for (;;) {
    if (reloj.monotono_ms() >= fin) return fallo(std::string(SE_AGOTO_EL_TIEMPO));
    auto aceptada = escucha.aceptar();
    if (!aceptada) return fallo("el navegador no volvio: " + aceptada.error());
    if (!*aceptada) {
      reloj.dormir(PAUSA);
      continue;
    }
    ConexionLocal conexion = std::move(**aceptada);
    if (atendidas == MAXIMO_DE_CONEXIONES)  // closed unanswered on return
      return fallo("El navegador no devolvio el resultado del inicio de sesion.");
    ++atendidas;
    (void)conexion.bloqueante();
    if (auto resultado = atender(conexion, estado, limite_de_recepcion)) return std::move(*resultado);
  }
}

}  // namespace

void servidor_de_vuelta(plataforma::EscuchaLocal escucha, std::string estado, RemitenteDeVuelta remitente,
                        std::shared_ptr<Reloj> reloj, std::chrono::milliseconds limite_de_recepcion) {
  ResultadoDeVuelta resultado = esperar_al_navegador(escucha, estado, *reloj, limite_de_recepcion);
  escucha.cerrar();
  remitente.enviar(std::move(resultado));
}
