// The enrolment's changes to the phone: install, device owner, the check
// that the lock holds, the ticket and the battery exemption.
#include <array>

#include "alta.hpp"
#include "diario.hpp"

namespace alta {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t INTENTOS_DE_INSTALACION = 3;
constexpr auto PAUSA_PARA_RECONOCER = 3s;

// What a phone says when it does not know the freshly installed agent yet.
constexpr std::array<std::string_view, 3> AGENTE_SIN_RECONOCER = {"unknown admin", "bad admin", "component not found"};

bool falta_reconocer(std::string_view descripcion) {
  const std::string texto = minusculas_ascii(descripcion);
  return std::ranges::any_of(AGENTE_SIN_RECONOCER,
                             [&](std::string_view frase) { return texto.find(frase) != std::string::npos; });
}

// Why a step failed. A cable pulled in the middle of a command can leave
// no words to read (a cut shell exits 0 with no output, a cut install
// prints only its own complaint): when the words name no cause in
// `tabla`, a phone no longer on the bus is a cut cable. A tool that could
// not even be started says nothing of the phone: no cut, and no question
// to a bus it cannot reach either.
TipoDeFallo por_que_fallo(Corrida& corrida, const ErrorAdb& error, std::string_view descripcion,
                          const TablaDeFallos& tabla) {
  const TipoDeFallo tipo = tipo_de_fallo(error);
  if (tipo != TipoDeFallo::otro || clasificar_fallo(descripcion, tabla) ||
      std::holds_alternative<ErrorAdbEjecucion>(error))
    return tipo;
  return sigue_conectado(corrida.c, corrida.serial) ? TipoDeFallo::otro : TipoDeFallo::corte;
}

// What the operator reads when a failure ends the step: the table's own
// explanation of the words, or its cut's when a cut the words do not name
// was found.
std::string explicar(TipoDeFallo tipo, std::string_view descripcion, const TablaDeFallos& tabla,
                     std::string (*explicar_con_la_tabla)(std::string_view)) {
  if (tipo == TipoDeFallo::corte && !clasificar_fallo(descripcion, tabla)) return explicar_corte(tabla);
  return explicar_con_la_tabla(descripcion);
}

// The next step after install attempt `k` failed: another attempt
// (nothing), the verification (the installed agent stays), or a failure.
std::optional<Resultado<TrasInstalar>> tras_instalacion_fallida(Corrida& corrida, const ErrorAdb& error,
                                                                std::uint32_t k) {
  const std::string descripcion = describir_error_adb(error);
  registrar_en_bitacora(NivelDiario::warn,
                        "alta.instalacion intento=" + std::to_string(k) + " error=" + valor_de_bitacora(descripcion));
  const bool quedan = k < INTENTOS_DE_INSTALACION;
  const TipoDeFallo tipo = por_que_fallo(corrida, error, descripcion, TABLA_DE_INSTALACION());
  // A phone that asks for its permission again is waited for too: the
  // operator may allow the computer in the meantime.
  if (tipo != TipoDeFallo::otro && quedan) {
    if (pudo_instalarse(error)) corrida.instalacion_enviada = true;
    corrida.avisar(ESPERANDO_CABLE, k);
    // A resumed agent owned the phone before the run: it stays as it was.
    if (!esperar_telefono(corrida.c, corrida.serial, ESPERA_DEL_CABLE_S))
      return fallo(fallo_cable(corrida.instalacion_enviada && !corrida.retomar));
    corrida.avisos.emplace_back(AVISO_CABLE);
    return std::nullopt;
  }
  const bool conflicto = es_conflicto_de_version(descripcion);
  if (conflicto && corrida.retomar) {
    registrar_en_bitacora(NivelDiario::info, "alta.retomar se_conserva_el_agente_instalado");
    return TrasInstalar::verificar;
  }
  if (conflicto && quedan) {
    corrida.avisar(QUITANDO_VERSION, k);
    if (!desinstalar_agente(corrida.c, corrida.serial)) return fallo(explicar_fallo_de_instalacion(descripcion));
    corrida.avisos.emplace_back(AVISO_VERSION_QUITADA);
    return std::nullopt;
  }
  return fallo(explicar(tipo, descripcion, TABLA_DE_INSTALACION(), explicar_fallo_de_instalacion));
}

bool es_nuestro(Corrida& corrida) {
  return estado_del_agente(corrida.c, corrida.serial).clase == EstadoAgente::Nuestro;
}

// The device-owner command failed, but the phone took it: the lock is in
// place, and the run goes on to verify it.
Paso quedo_puesto() {
  registrar_en_bitacora(NivelDiario::info, "alta.dueno ya_era_dueno");
  return {};
}

// The wait for a cable pulled at the device owner or the exemption: the
// operator sees it, and the step it goes on with once the phone is back.
// False when it did not come back in time.
bool volvio_al_final(Corrida& corrida, const Etapa& sigue, std::uint32_t intento = 1) {
  corrida.avisar(ESPERANDO_CABLE_AL_FINAL);
  if (!esperar_telefono(corrida.c, corrida.serial, ESPERA_DEL_CABLE_S)) return false;
  corrida.avisar(sigue, intento);
  return true;
}

// What follows a failed attempt 1 at device owner.
enum class TrasElDueno { otra_vez, parar, ya_es_nuestro, no_volvio };

// A lost connection (a hang and a withdrawn permission included) is waited
// for; it may have come after the phone took the command, so what the
// phone says once it is back decides.
TrasElDueno tras_el_primer_dueno(Corrida& corrida, TipoDeFallo tipo, const std::string& descripcion) {
  if (falta_reconocer(descripcion)) {
    corrida.c.esperas->dormir(PAUSA_PARA_RECONOCER);
    return TrasElDueno::otra_vez;
  }
  if (tipo == TipoDeFallo::otro) return TrasElDueno::parar;
  if (!volvio_al_final(corrida, HACIENDO_DUENO, 2)) return TrasElDueno::no_volvio;
  return es_nuestro(corrida) ? TrasElDueno::ya_es_nuestro : TrasElDueno::otra_vez;
}

// Takes the agent off after a failed device owner, as
// `deshacer_instalacion` allows.
Deshecho deshacer_tras_el_dueno(Corrida& corrida) {
  const Deshecho hecho = deshacer_instalacion(corrida.c, corrida.serial);
  registrar_en_bitacora(NivelDiario::info, "alta.deshacer limpio=" + si_no(hecho == Deshecho::limpio));
  return hecho;
}

// The last step's answer for the operator, by what the undo found. A
// phone it could not reach was not left clean.
Paso tras_deshacer(Deshecho hecho, const std::string& explicacion_limpio, const std::string& explicacion_instalada) {
  switch (hecho) {
    case Deshecho::es_nuestro:
      return quedo_puesto();
    case Deshecho::limpio:
      return fallo(explicacion_limpio);
    case Deshecho::quedo_instalada:
    case Deshecho::sin_telefono:
      break;
  }
  return fallo(explicacion_instalada);
}

// The battery exemption. A reading lost to a pulled cable says nothing:
// the phone is waited for and asked again, unless the delivery before
// already waited for it in vain.
bool eximir(Corrida& corrida, bool ya_se_espero) {
  corrida.avisar(AHORRO_DE_ENERGIA);
  if (eximir_de_ahorro(corrida.c, corrida.serial)) return true;
  if (ya_se_espero || sigue_conectado(corrida.c, corrida.serial)) return false;
  return volvio_al_final(corrida, AHORRO_DE_ENERGIA) && eximir_de_ahorro(corrida.c, corrida.serial);
}

}  // namespace

Resultado<TrasInstalar> instalar(Corrida& corrida) {
  const auto& instalada = corrida.telefono.version_agente;
  // A resumed phone keeps an agent at least as new as ours.
  if (corrida.retomar && instalada && *instalada >= corrida.agente.version_code) return TrasInstalar::verificar;
  for (std::uint32_t k = 1;; ++k) {
    corrida.avisar(k == 1 ? INSTALANDO : REINSTALANDO, k);
    auto hecho = instalar_agente(corrida.c, corrida.serial, corrida.agente.paquete);
    // A resumed agent already is device owner.
    if (hecho) return corrida.retomar ? TrasInstalar::verificar : TrasInstalar::hacer_dueno;
    if (auto siguiente = tras_instalacion_fallida(corrida, hecho.error(), k)) return *siguiente;
  }
}

Paso poner_dueno(Corrida& corrida) {
  corrida.avisar(HACIENDO_DUENO);
  std::string explicacion;
  bool volvio = true;
  for (std::uint32_t n = 1; n <= 2; ++n) {
    auto hecho = hacer_dueno(corrida.c, corrida.serial);
    if (hecho) {
      corrida.detalle = *hecho;
      return {};
    }
    const std::string descripcion = describir_error_adb(hecho.error());
    registrar_en_bitacora(NivelDiario::warn,
                          "alta.dueno intento=" + std::to_string(n) + " error=" + valor_de_bitacora(descripcion));
    const TipoDeFallo tipo = por_que_fallo(corrida, hecho.error(), descripcion, TABLA_DE_DUENO());
    explicacion = explicar(tipo, descripcion, TABLA_DE_DUENO(), explicar_fallo_de_dueno);
    if (n == 2) break;
    const TrasElDueno siguiente = tras_el_primer_dueno(corrida, tipo, descripcion);
    if (siguiente == TrasElDueno::ya_es_nuestro) return quedo_puesto();
    volvio = siguiente != TrasElDueno::no_volvio;
    if (siguiente != TrasElDueno::otra_vez) break;
  }
  // Whatever the failure said, a phone that did take the command is ours:
  // removing the agent now would only be refused, and the lock must stay.
  // A phone that did not come back is not asked; the undo looks for it.
  if (volvio && es_nuestro(corrida)) return quedo_puesto();
  corrida.avisar(DESHACIENDO);
  return tras_deshacer(deshacer_tras_el_dueno(corrida), explicacion, explicacion + std::string(FALLO_QUEDO_INSTALADA));
}

Paso verificar(Corrida& corrida) {
  corrida.avisar(VERIFICANDO);
  EstadoAgente estado = estado_del_agente(corrida.c, corrida.serial);
  // A reading cut short by a pulled cable says nothing of the lock: it is
  // an unreadable listing. The ticket and the exemption wait for the phone.
  if (estado.clase != EstadoAgente::Nuestro && !sigue_conectado(corrida.c, corrida.serial))
    estado = {EstadoAgente::Desconocido, ""};
  if (estado.clase == EstadoAgente::Nuestro) return {};
  if (estado.clase == EstadoAgente::Desconocido) {
    corrida.avisos.emplace_back(AVISO_SIN_VERIFICAR);
    return {};
  }
  registrar_en_bitacora(NivelDiario::warn,
                        "alta.verificacion inesperada estado=" + valor_de_bitacora(texto_de(estado)));
  // A resumed agent was device owner before this run: never undone.
  if (corrida.retomar) return fallo(std::string(FALLO_SIN_DUENO_AL_RETOMAR));
  return tras_deshacer(deshacer_instalacion(corrida.c, corrida.serial), fallo_sin_candado(true),
                       fallo_sin_candado(false));
}

ResultadoAlta terminar(Corrida& corrida) {
  corrida.avisar(ENTREGANDO_BOLETO);
  const ResultadoEntrega entrega = entregar_boleto(corrida.c, corrida.e, corrida.serial, corrida.boleto);
  if (entrega == ResultadoEntrega::ya_registrado) corrida.avisos.emplace_back(AVISO_YA_REGISTRADO);
  if (entrega == ResultadoEntrega::boleto_invalido || entrega == ResultadoEntrega::sin_respuesta)
    corrida.avisos.emplace_back(AVISO_SIN_ENLAZAR);

  // A delivery that got no answer from a phone now off the bus has already
  // waited for it.
  const bool ya_se_espero = entrega == ResultadoEntrega::sin_respuesta && !sigue_conectado(corrida.c, corrida.serial);
  const bool exento = eximir(corrida, ya_se_espero);
  registrar_en_bitacora(NivelDiario::info, "alta.ahorro_energia exento=" + si_no(exento));
  if (!exento) corrida.avisos.emplace_back(AVISO_SIN_EXENCION);

  ResultadoAlta resultado{
      corrida.serial, true, corrida.detalle, corrida.avisos, exento, entrega == ResultadoEntrega::entregado, entrega};
  std::string avisos;
  for (const std::string& aviso : corrida.avisos) avisos += (avisos.empty() ? "" : " / ") + aviso;
  registrar_en_bitacora(NivelDiario::info, "alta.ok serial=" + corrida.serial +
                                               " boleto=" + std::string(texto_de_entrega(entrega)) +
                                               " avisos=" + valor_de_bitacora(avisos));
  return resultado;
}

}  // namespace alta
