// What a money movement, a payment annulment or the daily review does with
// the credit's phones.
#include <algorithm>

#include "credito.hpp"

namespace credito {
namespace {

// A device counts only while neither released nor on its way to release; every decision below
// skips the rest.
bool administrado(const EquipoDelCredito& e) { return !e.liberado && !e.liberacion_en_camino; }

// True when the credit leaves lateness entirely, or steps down from en_mora to atrasado. So
// en_mora to atrasado gives true, atrasado to atrasado gives false, and any change starting
// outside lateness gives false.
bool levanta_el_atraso(Cobro antes, Cobro despues) {
  if (!en_atraso(antes)) return false;
  if (!en_atraso(despues)) return true;
  return antes == Cobro::en_mora && despues == Cobro::atrasado;
}

}  // namespace

bool en_atraso(Cobro c) { return c == Cobro::atrasado || c == Cobro::en_mora; }

// Devices locked for mora are unlocked only when the flag is on and the movement lifts the
// lateness. Any other managed restricted device, including one locked for mora when nothing is
// lifted, yields an unlock suggestion once the credit is no longer late. Release is suggested when
// the credit ends pagado with at least one managed device.
Decision tras_movimiento(Cobro antes, Cobro despues, const std::vector<EquipoDelCredito>& equipos,
                         bool desbloquear_al_pagar) {
  Decision d;
  bool levanta = desbloquear_al_pagar && levanta_el_atraso(antes, despues);
  bool sigue_bloqueado = false;
  for (const auto& e : equipos) {
    if (!administrado(e)) continue;
    if (levanta && e.bloqueado_por_mora) d.desbloquear.push_back(e.id);
    else if (e.restringido) sigue_bloqueado = true;
  }
  d.sugerir_desbloquear = sigue_bloqueado && !en_atraso(despues);
  d.sugerir_liberar = despues == Cobro::pagado && std::any_of(equipos.begin(), equipos.end(), administrado);
  return d;
}

// Only managed, unrestricted devices matter. Each one the annulled payment had unlocked is locked
// again if the credit is back en_mora. Any other one, when lateness returns and nothing was
// re-locked, leads to a lock suggestion instead.
Decision tras_anular_pago(Cobro despues, const std::vector<EquipoDelCredito>& equipos,
                          const std::vector<std::string>& desbloqueados_por_el_pago) {
  Decision d;
  bool sin_bloquear = false;
  for (const auto& e : equipos) {
    if (!administrado(e) || e.restringido) continue;
    bool lo_desbloqueo = std::find(desbloqueados_por_el_pago.begin(), desbloqueados_por_el_pago.end(), e.id) !=
                         desbloqueados_por_el_pago.end();
    if (despues == Cobro::en_mora && lo_desbloqueo) d.bloquear.push_back(e.id);
    else sin_bloquear = true;
  }
  d.sugerir_bloquear = en_atraso(despues) && d.bloquear.empty() && sin_bloquear;
  return d;
}

// The day threshold is the larger of the rule's days and grace plus one: rule 5 with grace 2 needs
// 5 days, and rule 1 with grace 7 needs 8. A pause covers its end day, while no_antes_de lets that
// very day through.
std::vector<std::string> bloqueo_automatico(const Situacion& e, int dias_gracia, const ReglaDeBloqueo& r,
                                            const std::vector<EquipoDelCredito>& equipos, Dia hoy) {
  std::vector<std::string> ids;
  if (!r.politica_activa || !r.credito_activo || e.cobro != Cobro::en_mora) return ids;
  if (e.dias_atraso < std::max(r.dias_de_atraso, dias_gracia + 1)) return ids;
  if (r.pausa_hasta && hoy <= *r.pausa_hasta) return ids;
  if (r.no_antes_de && hoy < *r.no_antes_de) return ids;
  for (const auto& eq : equipos)
    if (administrado(eq) && !eq.restringido) ids.push_back(eq.id);
  return ids;
}

}  // namespace credito
