/*
 * Table-driven checks of the three device decisions. They cover what tras_movimiento unlocks and
 * suggests for each change of Cobro, what tras_anular_pago locks again after an annulment, and
 * which gate stops bloqueo_automatico. Devices are built from a few flags, and id lists are
 * compared in order.
 */
#include <gtest/gtest.h>

#include "credito.hpp"

using namespace credito;

namespace {
// Dereferences leer_dia unchecked, so only valid written dates go in.
Dia d(const char* t) { return *leer_dia(t); }

// A device that is restricted and flagged as locked for mora; libre below leaves every flag at its
// default.
EquipoDelCredito bloqueado_por_mora(const char* id) {
  return {.id = id, .restringido = true, .bloqueado_por_mora = true};
}
EquipoDelCredito libre(const char* id) { return {.id = id}; }

// One row: the Cobro before and after, whether unlocking on payment is on, the credit's devices,
// and the ids and suggestions expected.
struct CasoMovimiento {
  const char* nombre;
  Cobro antes, despues;
  bool politica;
  std::vector<EquipoDelCredito> equipos;
  std::vector<std::string> desbloquear;
  bool sugerir_desbloquear, sugerir_liberar;
};
class TrasMovimiento : public ::testing::TestWithParam<CasoMovimiento> {};

TEST_P(TrasMovimiento, DesbloqueaSoloLoBloqueadoPorMoraCuandoSaleDeLaMora) {
  const auto& c = GetParam();
  auto r = tras_movimiento(c.antes, c.despues, c.equipos, c.politica);
  EXPECT_EQ(r.desbloquear, c.desbloquear);
  EXPECT_EQ(r.sugerir_desbloquear, c.sugerir_desbloquear);
  EXPECT_EQ(r.sugerir_liberar, c.sugerir_liberar);
  // tras_movimiento only unlocks; a movement never fills bloquear.
  EXPECT_TRUE(r.bloquear.empty());
}

// With the policy off nothing is unlocked, but the credit is al_dia with a device still
// restricted, so an unlock is suggested. A device restricted for another reason is never unlocked.
// A released device gives no release suggestion even when pagado. In pagado_sugiere_liberar the
// unlocked device no longer counts as locked, so only release is suggested. Each row's nombre
// names its test.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TrasMovimiento,
    ::testing::Values(
        CasoMovimiento{"mora_a_al_dia",
                       Cobro::en_mora,
                       Cobro::al_dia,
                       true,
                       {bloqueado_por_mora("a"), bloqueado_por_mora("b")},
                       {"a", "b"},
                       false,
                       false},
        // Out of mora but still late within grace: out of mora is enough.
        CasoMovimiento{
            "mora_a_atrasado", Cobro::en_mora, Cobro::atrasado, true, {bloqueado_por_mora("a")}, {"a"}, false, false},
        // Late within grace needs to be up to date.
        CasoMovimiento{"atrasado_sigue_atrasado",
                       Cobro::atrasado,
                       Cobro::atrasado,
                       true,
                       {bloqueado_por_mora("a")},
                       {},
                       false,
                       false},
        CasoMovimiento{
            "sigue_en_mora", Cobro::en_mora, Cobro::en_mora, true, {bloqueado_por_mora("a")}, {}, false, false},
        CasoMovimiento{
            "politica_apagada", Cobro::en_mora, Cobro::al_dia, false, {bloqueado_por_mora("a")}, {}, true, false},
        CasoMovimiento{"bloqueado_por_otra_cosa",
                       Cobro::en_mora,
                       Cobro::al_dia,
                       true,
                       {{.id = "a", .restringido = true}},
                       {},
                       true,
                       false},
        CasoMovimiento{"liberado_no_se_toca",
                       Cobro::en_mora,
                       Cobro::pagado,
                       true,
                       {{.id = "a", .liberado = true, .restringido = true, .bloqueado_por_mora = true}},
                       {},
                       false,
                       false},
        CasoMovimiento{"pagado_sugiere_liberar",
                       Cobro::en_mora,
                       Cobro::pagado,
                       true,
                       {bloqueado_por_mora("a")},
                       {"a"},
                       false,
                       true},
        CasoMovimiento{"liberacion_en_camino",
                       Cobro::al_dia,
                       Cobro::pagado,
                       true,
                       {{.id = "a", .liberacion_en_camino = true}},
                       {},
                       false,
                       false}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(TrasAnularPago, VuelveABloquearLoQueElPagoDesbloqueoSiVuelveLaMora) {
  // Only a, which the payment had unlocked, is locked again; b stays free, yet no suggestion
  // follows because something was re-locked.
  auto r = tras_anular_pago(Cobro::en_mora, {libre("a"), libre("b")}, {"a"});
  EXPECT_EQ(r.bloquear, std::vector<std::string>{"a"});
  EXPECT_FALSE(r.sugerir_bloquear);
  // Late within grace: not locked again, only suggested.
  r = tras_anular_pago(Cobro::atrasado, {libre("a")}, {"a"});
  // atrasado is late but not en_mora, so nothing is re-locked and the free device yields the
  // suggestion.
  EXPECT_TRUE(r.bloquear.empty());
  EXPECT_TRUE(r.sugerir_bloquear);
  // al_dia: neither a lock nor a suggestion.
  r = tras_anular_pago(Cobro::al_dia, {libre("a")}, {"a"});
  EXPECT_TRUE(r.bloquear.empty());
  EXPECT_FALSE(r.sugerir_bloquear);
  // In mora, but this payment had unlocked nothing.
  r = tras_anular_pago(Cobro::en_mora, {libre("a")}, {});
  // The payment unlocked nothing, so nothing is re-locked and the suggestion appears.
  EXPECT_TRUE(r.bloquear.empty());
  EXPECT_TRUE(r.sugerir_bloquear);
}

TEST(BloqueoAutomatico, RespetaUmbralGraciaPausaYPromesa) {
  Situacion en_mora{.dias_atraso = 5, .cobro = Cobro::en_mora};
  ReglaDeBloqueo r{.politica_activa = true, .dias_de_atraso = 5, .credito_activo = true};
  // Only a is eligible: b is already restricted and c is released.
  std::vector<EquipoDelCredito> equipos = {libre("a"), {.id = "b", .restringido = true}, {.id = "c", .liberado = true}};
  Dia hoy = d("2026-03-10");
  // Grace 2 gives a threshold of max(5, 3) = 5, and the credit has exactly 5 days, so a is locked.
  EXPECT_EQ(bloqueo_automatico(en_mora, 2, r, equipos, hoy), std::vector<std::string>{"a"});

  // Each row below differs from the passing case at one gate: 4 days under 5; grace 7 raising the
  // threshold to 8; the policy or credit flag left false; a pause ending today; a no_antes_de of
  // tomorrow.
  struct Caso {
    const char* nombre;
    ReglaDeBloqueo regla;
    int dias_gracia, dias_atraso;
  };
  for (const auto& c :
       {Caso{"below the threshold", r, 2, 4},
        Caso{"grace decides", {.politica_activa = true, .dias_de_atraso = 1, .credito_activo = true}, 7, 5},
        Caso{"policy off", {.dias_de_atraso = 1, .credito_activo = true}, 2, 9},
        Caso{"credit off", {.politica_activa = true, .dias_de_atraso = 1}, 2, 9},
        Caso{"paused through today",
             {.politica_activa = true, .dias_de_atraso = 1, .credito_activo = true, .pausa_hasta = hoy},
             2,
             9},
        Caso{"entered with its past too recently",
             {.politica_activa = true, .dias_de_atraso = 1, .credito_activo = true, .no_antes_de = d("2026-03-11")},
             2,
             9}}) {
    Situacion e{.dias_atraso = c.dias_atraso, .cobro = Cobro::en_mora};
    EXPECT_TRUE(bloqueo_automatico(e, c.dias_gracia, c.regla, equipos, hoy).empty()) << c.nombre;
  }
  ReglaDeBloqueo pausa_ayer = r;
  pausa_ayer.pausa_hasta = d("2026-03-09");
  // A pause that ended yesterday no longer stops the lock.
  EXPECT_EQ(bloqueo_automatico(en_mora, 2, pausa_ayer, equipos, hoy), std::vector<std::string>{"a"});
  Situacion atrasado{.dias_atraso = 9, .cobro = Cobro::atrasado};
  // Only en_mora locks: atrasado with 9 days is refused at the first gate.
  EXPECT_TRUE(bloqueo_automatico(atrasado, 10, r, equipos, hoy).empty());
}
}  // namespace
