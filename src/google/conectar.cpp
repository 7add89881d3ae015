// One Google sign-in attempt, from the listener to the account's identity.
#include <array>
#include <string>
#include <system_error>
#include <thread>

#include "diario.hpp"
#include "enlaces.hpp"
#include "google.hpp"
#include "vuelta.hpp"

namespace {

constexpr int COLA_DE_CONEXIONES = 128;
constexpr std::string_view SIN_CREDENCIALES =
    "Esta version del programa se compilo sin las credenciales de Google, asi que el boton de conectar "
    "cuenta no puede funcionar. Avisale a Brenik: se arregla del lado de ellos, no aca.";

// 32 bytes of the system's random source as base64url: 43 characters.
Resultado<std::string> aleatorio_base64url() {
  // Any failure of the system's random source ends the attempt with that error, and nothing is
  // generated some other way instead.
  std::array<std::byte, 32> bytes;
  if (auto r = plataforma::bytes_aleatorios(bytes); !r) return fallo(r.error());
  return codificar_base64url(bytes);
}

// Hands the listener to its own thread (never joined: it ends by itself,
// at the latest at its own time limit) and waits for its outcome.
ResultadoDeVuelta esperar_codigo(plataforma::EscuchaLocal escucha, std::string estado,
                                 const AjustesDeConexion& ajustes) {
  // The sender goes to the listener's thread and the receiver stays here. If that thread ends
  // without sending, the sender's destructor closes the channel, and the wait below returns at
  // once instead of running on to the limit.
  auto [remitente, receptor] = canal_de_vuelta();
  // The deadline is fixed before the thread starts and read on the attempt's own clock, so a fake
  // clock given in the settings governs this wait too.
  const std::int64_t limite = ajustes.reloj->monotono_ms() + PLAZO_DE_VUELTA.count();
  try {
    std::thread(servidor_de_vuelta, std::move(escucha), std::move(estado), std::move(remitente), ajustes.reloj,
                ajustes.limite_de_recepcion)
        .detach();
  } catch (const std::system_error&) {
    // std::thread reports a thread that cannot start as std::system_error. It is turned into an
    // ordinary failure text here, so the attempt still returns a result.
    return fallo("no se pudo preparar el canal de vuelta con el navegador");
  }
  auto resultado = receptor.esperar_hasta(*ajustes.reloj, limite);
  // An empty outcome means either that the deadline passed or that the listener's thread closed
  // its sender with no result. Both reach the user as the same timeout text.
  if (!resultado) return fallo(std::string(SE_AGOTO_EL_TIEMPO));
  return std::move(*resultado);
}

Resultado<registro> intentar(const AjustesDeConexion& ajustes) {
  // Surrounding whitespace, such as a trailing newline in the configured id, is trimmed. An id
  // that trims to empty fails before any listener is opened or browser started.
  const std::string_view cliente_id = recortar(ajustes.cliente_id);
  if (cliente_id.empty()) return fallo(std::string(SIN_CREDENCIALES));
  // Listening before the browser opens: an early redirect waits in the queue.
  auto escucha = plataforma::EscuchaLocal::abrir(COLA_DE_CONEXIONES);
  if (!escucha) return fallo("no se pudo abrir el canal de vuelta con el navegador: " + escucha.error());
  auto puerto = escucha->puerto();
  if (!puerto) return fallo(puerto.error());
  // Only the port is journaled. The verifier, the state and the code never reach the journal.
  registrar_en_diario(NivelDiario::info, "google.canal_abierto", {{"puerto", *puerto}});

  // The verifier stays in this process and leaves only in the token form. The browser sees only
  // its S256 challenge. The state travels through the browser and is handed to the listener's
  // thread.
  auto verificador = aleatorio_base64url();
  if (!verificador) return fallo(verificador.error());
  auto estado = aleatorio_base64url();
  if (!estado) return fallo(estado.error());
  std::string direccion =
      direccion_de_autorizacion(ajustes.url_autorizacion, cliente_id, *puerto, desafio_pkce(*verificador), *estado);
  // If the browser cannot be opened, the listener is dropped on return and its port closes, so
  // nobody listens there afterwards.
  if (auto abierto = ajustes.abrir(direccion); !abierto) return fallo(abierto.error());

  auto codigo = esperar_codigo(std::move(*escucha), std::move(*estado), ajustes);
  if (!codigo) return fallo(codigo.error());
  std::string formulario =
      formulario_de_token(*codigo, cliente_id, recortar(ajustes.secreto), *verificador, direccion_de_vuelta(*puerto));
  auto respuesta = pedir_token(ajustes.url_token, formulario, ajustes.limite_del_token);
  if (!respuesta) return fallo(respuesta.error());
  return cuenta_de_respuesta(*respuesta);
}

}  // namespace

AjustesDeConexion ajustes_de_fabrica() {
  AjustesDeConexion ajustes;
  ajustes.cliente_id = identificador_cliente();
  ajustes.secreto = secreto_cliente();
  ajustes.abrir = [](std::string_view direccion) { return abrir_direccion(direccion); };
  // The system clock lives for the whole process: nothing to delete.
  ajustes.reloj = std::shared_ptr<Reloj>(&reloj_del_sistema(), [](Reloj*) {});
  return ajustes;
}

Resultado<registro> conectar_cuenta_google(const AjustesDeConexion& ajustes) {
  const std::int64_t inicio = ajustes.reloj->monotono_ms();
  registrar_en_diario(NivelDiario::info, "google.conectar.inicio", nullptr);
  Resultado<registro> cuenta = intentar(ajustes);
  // Clamped at zero, so that a clock reading lower at the end never journals a negative duration.
  const std::int64_t ms = std::max<std::int64_t>(ajustes.reloj->monotono_ms() - inicio, 0);
  if (cuenta) registrar_en_diario(NivelDiario::info, "google.conectar.ok", {{"ms", ms}});
  else registrar_en_diario(NivelDiario::warn, "google.conectar.fallo", {{"ms", ms}, {"motivo", cuenta.error()}});
  return cuenta;
}

Resultado<registro> cuerpo_conectar_cuenta_google(Entorno&, const SinArgumentos&) {
  // The command ignores its environment and arguments. Each call builds fresh settings with the
  // build's credentials, the system opener and the system clock.
  return conectar_cuenta_google(ajustes_de_fabrica());
}
