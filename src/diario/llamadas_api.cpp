/*
 * Journals API calls and sums them up in windows of five minutes on a monotonic clock.
 * VentanaApi::registrar writes an "api" entry for each call that is not a successful GET under two
 * seconds. It then adds the call to the open window's totals under the mutex. The first call that
 * comes 300 s or more after the window's start closes the window and writes one "api.resumen"
 * entry outside the lock. registrar_llamada_api sends every call through one process-wide window.
 */
#include "diario.hpp"

namespace {

constexpr std::int64_t VENTANA_MS = 300'000;
constexpr std::uint64_t LENTA_MS = 2000;

json texto_o_null(std::optional<std::string_view> t) { return t ? json(std::string(*t)) : json(nullptr); }

}  // namespace

void VentanaApi::registrar(std::string_view metodo, std::string_view ruta, std::optional<std::uint16_t> estado,
                           std::uint64_t ms, std::optional<std::string_view> error) {
  // Success needs a 2xx status and no error text, so a 304, or a 200 with an error, counts as a
  // failure.
  bool exito = estado && *estado >= 200 && *estado <= 299 && !error;
  if (!(exito && metodo == "GET" && ms < LENTA_MS)) {
    json datos = {{"metodo", std::string(metodo)},
                  {"ruta", std::string(ruta)},
                  {"estado", estado ? json(*estado) : json(nullptr)},
                  {"ms", ms},
                  {"error", texto_o_null(error)},
                  {"lenta", ms >= LENTA_MS}};
    registrar_en_diario(exito ? NivelDiario::info : NivelDiario::warn, "api", datos);
  }

  json resumen;
  {
    std::lock_guard candado(m_);
    std::int64_t ahora = reloj_.monotono_ms();
    if (!inicio_) {
      inicio_ = ahora;
      suma_ = maximo_ = 0;
      cuenta_ = fallos_ = 0;
    }
    ++cuenta_;
    if (!exito) ++fallos_;
    suma_ += ms;
    maximo_ = std::max(maximo_, ms);
    if (ahora - *inicio_ < VENTANA_MS) return;
    resumen = {{"peticiones", cuenta_}, {"fallos", fallos_}, {"msMedia", suma_ / cuenta_}, {"msMax", maximo_}};
    inicio_.reset();
  }
  registrar_en_diario(resumen["fallos"] > 0 ? NivelDiario::warn : NivelDiario::info, "api.resumen", resumen);
}

void registrar_llamada_api(std::string_view metodo, std::string_view ruta, std::optional<std::uint16_t> estado,
                           std::uint64_t ms, std::optional<std::string_view> error) {
  static auto* VENTANA_API = new VentanaApi(reloj_del_sistema());  // threads outlive main
  VENTANA_API->registrar(metodo, ruta, estado, ms, error);
}
