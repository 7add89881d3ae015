// Handing the one-time enrolment ticket to the agent. The ticket is a
// secret until the back end has seen it: it goes only into the broadcast's
// arguments, never into a log line, an event or an answer.
#include "alta.hpp"
#include "diario.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t INTENTOS_DE_ENTREGA = 3;
constexpr auto PAUSA_SIN_RESPUESTA = 2s;

ResultadoEntrega entrega_de(std::optional<std::int32_t> codigo) {
  if (codigo == 1) return ResultadoEntrega::entregado;
  if (codigo == 2) return ResultadoEntrega::ya_registrado;
  if (codigo == 3) return ResultadoEntrega::boleto_invalido;
  return ResultadoEntrega::sin_respuesta;
}

std::string tapar(std::string texto, std::string_view secreto) {
  constexpr std::string_view MASCARA = "[boleto]";
  if (secreto.empty()) return texto;
  for (auto donde = texto.find(secreto); donde != std::string::npos;
       donde = texto.find(secreto, donde + MASCARA.size()))
    texto.replace(donde, secreto.size(), MASCARA);
  return texto;
}

// The form sent may carry a padding "="; a phone may echo the ticket with
// or without it, so the bare core is masked as well.
std::string enmascarar(std::string texto, std::string_view boleto) {
  texto = tapar(std::move(texto), boleto);
  while (boleto.ends_with('=')) boleto.remove_suffix(1);
  return tapar(std::move(texto), boleto);
}

// What to do after attempt `n` failed to run.
enum class Siguiente { pausa_y_otro, otro_ya, terminar };

Siguiente tras_un_fallo(const ContextoAdb& c, Entorno& e, const std::string& serial, const ErrorAdb& error,
                        std::uint32_t n) {
  // A lost connection, a hung agent and a withdrawn permission included, is
  // waited for: the operator may plug the cable back or allow the computer.
  if (tipo_de_fallo(error) == TipoDeFallo::otro) return Siguiente::pausa_y_otro;
  emitir_alta_progreso(e, serial, alta::ESPERANDO_CABLE.etapa, alta::ESPERANDO_CABLE.texto, n);
  if (!esperar_telefono(c, serial, ESPERA_DEL_CABLE_S)) return Siguiente::terminar;
  // Back at work: the screen must not keep asking for the cable.
  if (n < INTENTOS_DE_ENTREGA)
    emitir_alta_progreso(e, serial, alta::ENTREGANDO_BOLETO.etapa, alta::ENTREGANDO_BOLETO.texto, n + 1);
  return Siguiente::otro_ya;
}

// The broadcast went out to the phone ("Broadcasting: …" printed, or the
// run hung waiting for it) but no result came back: the agent may have
// taken the ticket without its answer reaching us.
bool respuesta_perdida(const ResultadoAdb& r) {
  if (!r && std::holds_alternative<ErrorAdbTiempo>(r.error())) return true;
  const SalidaAdb* salida = r                                         ? &*r
                            : std::get_if<ErrorAdbCodigo>(&r.error()) ? &std::get<ErrorAdbCodigo>(r.error()).salida
                                                                      : nullptr;
  if (!salida) return false;
  const std::string texto = salida_unida(*salida);
  return !leer_resultado_broadcast(texto) && texto.find("Broadcasting:") != std::string::npos;
}

}  // namespace

std::string_view texto_de_entrega(ResultadoEntrega resultado) {
  switch (resultado) {
    case ResultadoEntrega::entregado:
      return "entregado";
    case ResultadoEntrega::ya_registrado:
      return "ya-registrado";
    case ResultadoEntrega::boleto_invalido:
      return "boleto-invalido";
    case ResultadoEntrega::sin_respuesta:
      return "sin-respuesta";
  }
  return "sin-respuesta";
}

ResultadoEntrega entregar_boleto(const ContextoAdb& c, Entorno& e, const std::string& serial,
                                 const std::string& boleto) {
  bool perdida = false;  // an earlier attempt may have reached the agent unanswered
  for (std::uint32_t n = 1; n <= INTENTOS_DE_ENTREGA; ++n) {
    const std::string intento = "alta.boleto intento=" + std::to_string(n);
    auto r = enviar_broadcast_alta(c, serial, {"--es", "boleto", boleto});
    const bool se_perdio = respuesta_perdida(r);
    if (r) {
      auto codigo = leer_resultado_broadcast(salida_unida(*r));
      ResultadoEntrega entrega = entrega_de(codigo);
      // A phone reaches the delivery unregistered (a resumed one was asked,
      // a fresh one has a new agent): after a lost answer, "already
      // registered" means it took this very ticket.
      if (entrega == ResultadoEntrega::ya_registrado && perdida) entrega = ResultadoEntrega::entregado;
      perdida = perdida || se_perdio;
      registrar_en_bitacora(NivelDiario::info, intento + " resultado=" + (codigo ? std::to_string(*codigo) : "?") +
                                                   " entrega=" + std::string(texto_de_entrega(entrega)));
      if (entrega != ResultadoEntrega::sin_respuesta) return entrega;
      c.esperas->dormir(PAUSA_SIN_RESPUESTA);
      continue;
    }
    perdida = perdida || se_perdio;
    registrar_en_bitacora(NivelDiario::warn,
                          intento + " error=" + valor_de_bitacora(enmascarar(describir_error_adb(r.error()), boleto)));
    Siguiente siguiente = tras_un_fallo(c, e, serial, r.error(), n);
    if (siguiente == Siguiente::terminar) return ResultadoEntrega::sin_respuesta;
    if (siguiente == Siguiente::pausa_y_otro) c.esperas->dormir(PAUSA_SIN_RESPUESTA);
  }
  return ResultadoEntrega::sin_respuesta;
}
