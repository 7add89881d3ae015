/*
 * Checks two things: a stored date that does not read as a real day makes loading a credit or its
 * payments throw rather than return some other day, and the daily catch-up skips such a credit
 * while still refreshing the rest. The fixture opens a fresh in-memory store, seeds one business
 * and user, then adds a client, two identical credits and one payment on the first credit.
 */
#include <gtest/gtest.h>

#include "cartera.hpp"
#include "fechas.hpp"
#include "semilla.hpp"

using namespace credito;

namespace {

// A store with one business, one client and one credit of two weekly
// instalments with one payment.
class Guardado : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = std::move(*Base::abrir(":memory:"));
    crear_esquema(*base_);
    auto semilla = leer_semilla(R"({"negocios": [{"id": "n1", "nombre": "Uno", "pais": "HN"}],
      "usuarios": [{"id": "u1", "nombre": "Ana", "correo": "ana@x.example", "clave": "una-clave",
                    "negocios": [{"id": "n1", "rol": "DUENO"}]}]})");
    ASSERT_TRUE(semilla) << semilla.error();
    const std::int64_t ahora = *mediodia_utc("2026-03-01");
    sembrar(*base_, *semilla, ahora);
    ctx_ = *contexto_de(*base_, "n1", ahora);
    std::string cliente = crear_cliente(*base_, "n1", {.nombre = "José Peña"}, ahora);
    CreditoNuevo n{.cliente_id = cliente,
                   .articulo = "Samsung A15",
                   .prima_metodo = "EFECTIVO",
                   .fecha_venta = *leer_dia("2026-03-01")};
    n.plan = {.precio = 20000,
              .numero_cuotas = 2,
              .frecuencia = Frecuencia::semanal,
              .primer_vencimiento = *leer_dia("2026-03-08")};
    n.armado = *armar_plan(n.plan, n.fecha_venta);
    id_ = insertar_credito(*base_, ctx_, n);
    // The same plan is inserted twice, so `otro_` shows whether other credits still progress while
    // `id_` is unreadable.
    otro_ = insertar_credito(*base_, ctx_, n);
    // The payment is written directly with receipt number 1 and order 1, so the loop below has a
    // payment row to corrupt.
    base_->cambiar(
        "INSERT INTO pagos(id, negocio_id, credito_id, numero, orden, fecha, monto, metodo, registrado_ms) "
        "VALUES ('p1', 'n1', ?1, 1, 1, '2026-03-01', 1000, 'EFECTIVO', 0)",
        id_);
  }

  std::unique_ptr<Base> base_;
  Contexto ctx_;
  std::string id_, otro_;
};

TEST_F(Guardado, UnaFechaQueNoSeLeeEsUnaFallaDelGuardadoNuncaUnDia) {
  ASSERT_TRUE(cargar_credito(*base_, "n1", id_));
  ASSERT_EQ(pagos_del_credito(*base_, id_).size(), 1u);
  // A five-digit year (as a due date pushed past 9999 was written), and text
  // that is no date at all.
  for (const char* fecha : {"10009-11-01", "2026-02-30", ""}) {
    // None of these updates has a WHERE clause, so each bad value reaches the rows of both
    // credits.
    for (const char* sql : {"UPDATE creditos SET fecha_venta = ?1", "UPDATE creditos SET primer_vencimiento = ?1",
                            "UPDATE creditos SET pausa_bloqueo_hasta = ?1", "UPDATE cuotas SET vence = ?1",
                            "UPDATE pagos SET fecha = ?1"}) {
      // The savepoint undoes each bad value before the next case; the final check confirms the
      // original date survived.
      base_->guion("SAVEPOINT caso");
      base_->cambiar(sql, std::string(fecha));
      // "2026-02-30" names no real day, and "10009-11-01" is not four-digit-year text, so each
      // must raise an error instead of loading.
      EXPECT_THROW(cargar_credito(*base_, "n1", id_), ErrorDeBase) << sql << " " << fecha;
      if (std::string_view(sql).find("pagos") != std::string_view::npos)
        EXPECT_THROW(pagos_del_credito(*base_, id_), ErrorDeBase) << fecha;
      base_->guion("ROLLBACK TO caso; RELEASE caso");
    }
  }
  EXPECT_EQ(texto_de_dia(cargar_credito(*base_, "n1", id_)->fecha_venta), "2026-03-01");
}

TEST_F(Guardado, LaRevisionDelDiaDejaQuietoElCreditoQueNoSeLeeYSigueConLosDemas) {
  // Only `id_`'s instalments get the bad date. Marking it in mora with automatic locking makes it
  // a candidate for the lock review.
  base_->cambiar("UPDATE cuotas SET vence = '10009-11-01' WHERE credito_id = ?1", id_);
  base_->cambiar("UPDATE creditos SET estado_cobro = 'EN_MORA', bloqueo_automatico = 1 WHERE id = ?1", id_);
  // The next day, a Monday, past the review's hour, with automatic locking on.
  Contexto manana = ctx_;
  manana.hoy = *leer_dia("2026-03-02");
  manana.hora = 10;
  manana.politica.bloqueo_activo = true;
  ASSERT_NO_THROW(poner_al_dia(*base_, manana));
  auto calculado = [&](const std::string& id) {
    auto s = base_->consulta("SELECT calculado_el, estado_cobro FROM creditos WHERE id = ?1", id);
    s.paso();
    return s.texto(0) + " " + s.texto(1);
  };
  // `otro_` is refreshed to the new day, while `id_` keeps its insertion day and state because its
  // refresh failed and was skipped.
  EXPECT_EQ(calculado(otro_), "2026-03-02 AL_DIA");
  EXPECT_EQ(calculado(id_), "2026-03-01 EN_MORA");
  ASSERT_NO_THROW(recalcular_cartera(*base_, manana));
}

}  // namespace
