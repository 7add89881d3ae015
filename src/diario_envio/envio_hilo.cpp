// The upload thread, the one-pass-at-a-time rule and the fatal-error hook.
#include <exception>
#include <thread>

#include "envio_interno.hpp"

using namespace std::chrono_literals;

namespace {

// One pass at a time in this process, so no pass rewrites or deletes a
// batch file that another pass made.
std::timed_mutex PASADA;
thread_local bool EN_PASADA = false;
// The hook waits this long for a pass of another thread (15 s at most).
constexpr auto ESPERA_DEL_GANCHO = 20s;

std::atomic<const std::string*> CREDENCIAL{nullptr};
std::atomic<GanchoDeFallo> GANCHO_ANTERIOR{nullptr};
std::terminate_handler TERMINAR_ANTERIOR = nullptr;

ResultadoEnvio pasada_marcada(std::string_view credencial) {
  EN_PASADA = true;
  ResultadoEnvio r = ResultadoEnvio::fallido;
  try {
    r = pasada_de_envio(credencial);
  } catch (...) {
    // Out of memory at worst; the files stay for a later pass.
  }
  EN_PASADA = false;
  return r;
}

void anotar_y_enviar(const DescripcionDeFallo& fallo) {
  registrar_en_diario(NivelDiario::error, "panico", json{{"donde", fallo.donde}, {"que", fallo.que}});
  // The journal's lock is not re-entrant, nor is the pass lock.
  const std::string* credencial = CREDENCIAL.load();
  if (!credencial || EN_PASADA || CerrojoDiario::tomado_en_este_hilo()) return;
  std::unique_lock turno(PASADA, std::defer_lock);
  if (turno.try_lock_for(ESPERA_DEL_GANCHO)) pasada_marcada(*credencial);
}

[[noreturn]] void al_terminar() {
  anotar_y_enviar(describir_fallo(std::current_exception()));
  if (TERMINAR_ANTERIOR) TERMINAR_ANTERIOR();
  std::abort();
}

}  // namespace

ResultadoEnvio enviar_diario(std::string_view credencial) {
  if (EN_PASADA) return ResultadoEnvio::fallido;
  std::lock_guard turno(PASADA);
  return pasada_marcada(credencial);
}

void bucle_de_envio_del_diario(const EsperarEnvio& esperar, const PasadaDeEnvio& pasar) {
  auto espera = ESPERA_DE_ENVIO;
  while (esperar(espera))
    espera = pasar() == ResultadoEnvio::fallido ? std::min(2 * espera, ESPERA_MAXIMA_DE_ENVIO) : ESPERA_DE_ENVIO;
}

void iniciar_envio_del_diario(std::string_view credencial) {
  Senal& aviso = crear_aviso_de_envio();
  std::thread([&aviso, credencial = std::string(credencial)] {
    // Each error entry ends one wait: those written during a pass end the
    // next waits at once, one each.
    auto esperar = [&](std::chrono::seconds espera) {
      aviso.esperar(espera);
      return true;
    };
    bucle_de_envio_del_diario(esperar, [&] { return enviar_diario(credencial); });
  }).detach();
}

void registrar_panico(const DescripcionDeFallo& fallo) {
  anotar_y_enviar(fallo);
  GanchoDeFallo anterior = GANCHO_ANTERIOR.load();
  (anterior ? anterior : informe_predeterminado)(fallo);
}

void instalar_registro_de_panico(std::string_view credencial) {
  static std::once_flag una_vez;
  std::call_once(una_vez, [&] {
    CREDENCIAL.store(new std::string(credencial));  // lives as long as the process
    GANCHO_ANTERIOR.store(instalar_gancho_de_fallo(&registrar_panico));
    TERMINAR_ANTERIOR = std::set_terminate(&al_terminar);
  });
}
