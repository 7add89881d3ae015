/*
 * Unit tests for import parsing: written amounts, header mapping, and rows checked against a fixed
 * today with editing allowed. Most row tests start from the template's example row and change a
 * cell or two, then look for their own sentence inside the message, so each rule is shown to
 * report its reason.
 */
#include "importacion.hpp"

#include <gtest/gtest.h>

using namespace credito;

namespace {

// The names follow Columna's order, so a row's cells can be indexed by the enum's value.
const std::vector<std::string> PLANTILLA = {"cliente",     "telefono", "documento",  "articulo",   "fecha_venta",
                                            "precio",      "prima",    "cuotas",     "frecuencia", "primer_vencimiento",
                                            "monto_cuota", "pagado",   "fecha_corte"};
// The example is valid under REGLAS: 20 instalments of 15.00 make a total of 300.00, the amount
// paid is 120.00, and the cut-off falls before today.
const std::vector<std::string> EJEMPLO = {
    "Cliente de ejemplo", "7777-8888", "01234567-8", "Samsung A15", "2026-05-04", "300.00", "50.00", "20", "SEMANAL",
    "2026-05-11",         "15.00",     "120.00",     "2026-09-26"};
// Today falls one day after the example's cut-off, and editing is allowed, so the example's past
// and its older sale date are accepted.
const ReglasDeImportacion REGLAS{.hoy = *leer_dia("2026-09-27"), .puede_editar = true};

TEST(MontoEscrito, ComoLoEscribeLaGente) {
  struct Caso {
    const char* texto;
    std::optional<Dinero> monto;
  };
  // The cases cover both comma readings and their boundaries. The last two integer-only examples
  // pin the upper limit: 10000000000.00 is accepted and one minor unit more is refused.
  for (auto [texto, monto] : {Caso{"1500", 150000},
                              Caso{"1500.5", 150050},
                              Caso{"1500.05", 150005},
                              Caso{"1,500.00", 150000},
                              Caso{"12,345,678.90", 1234567890},
                              Caso{"1500,50", 150050},
                              Caso{"1,5", 150},
                              Caso{" L 300.00 ", 30000},
                              Caso{"$20", 2000},
                              Caso{"USD 20", 2000},
                              Caso{"C$ 1,000", 100000},
                              Caso{"0", 0},
                              Caso{"", std::nullopt},
                              Caso{"1.500,00", std::nullopt},
                              Caso{"1,50,0", std::nullopt},
                              Caso{"1500.555", std::nullopt},
                              Caso{"-5", std::nullopt},
                              Caso{"1e3", std::nullopt},
                              Caso{"12,34", 1234},
                              Caso{"1,2345", std::nullopt},
                              Caso{"10000000000.00", 1'000'000'000'000},
                              Caso{"10000000000.01", std::nullopt},
                              Caso{"1.", std::nullopt},
                              Caso{",50", std::nullopt}})
    EXPECT_EQ(leer_monto_escrito(texto), monto) << texto;
  EXPECT_EQ(monto_escrito(150005), "1500.05");
  EXPECT_EQ(monto_escrito(7), "0.07");
}

TEST(Encabezado, NombresYFaltantes) {
  // These names test the normalisation: blanks at the ends, case, an accent, a space and a hyphen.
  // The trailing "" becomes a blank column at position 7.
  auto e = leer_encabezado(
      {" Cliente ", "ARTÍCULO", "Fecha venta", "precio", "cuotas", "frecuencia", "primer-vencimiento", ""});
  ASSERT_TRUE(e) << e.error();
  EXPECT_EQ(e->indice[static_cast<int>(Columna::articulo)], 1);
  EXPECT_EQ(e->indice[static_cast<int>(Columna::telefono)], -1);
  EXPECT_TRUE(e->sin_nombre[7]);
  struct Caso {
    std::vector<std::string> nombres;
    const char* en_el_error;
  };
  // Each failing header is checked for its own reason: a required column absent, a name repeated,
  // and an unknown name quoted back.
  for (const auto& [nombres, en_el_error] :
       {Caso{{"cliente", "articulo", "fecha_venta", "precio", "cuotas", "frecuencia"}, "primer_vencimiento"},
        Caso{{"cliente", "cliente", "articulo"}, "dos veces"}, Caso{{"cliente", "notas", "articulo"}, "«notas»"}}) {
    auto r = leer_encabezado(nombres);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(en_el_error), std::string::npos) << r.error();
  }
}

// The template's example row with one cell changed.
std::vector<std::string> con(Columna c, std::string valor) {
  auto fila = EJEMPLO;
  fila[static_cast<int>(c)] = std::move(valor);
  return fila;
}

TEST(FilaDeCartera, ElEjemploEsUnCreditoConSuPasado) {
  // The example's header and row should read cleanly into a credit carrying its past.
  auto f = leer_fila_de_cartera(*leer_encabezado(PLANTILLA), EJEMPLO, REGLAS);
  ASSERT_TRUE(f) << f.error();
  EXPECT_EQ(f->cliente, "Cliente de ejemplo");
  EXPECT_EQ(f->plan.precio, 30000);
  EXPECT_EQ(f->plan.prima, 5000);
  EXPECT_EQ(f->plan.forma, FormaCargo::cuota);
  // Charging by instalment, the total is 20 × 15.00 = 300.00, which here happens to equal the
  // price.
  EXPECT_EQ(f->armado.total, 30000);  // 20 instalments of 15.00
  EXPECT_EQ(f->pagado, 12000);
  EXPECT_EQ(f->fecha_corte, *leer_dia("2026-09-26"));
  // No cut-off given: payments are taken as recorded up to today.
  auto sin_corte = leer_fila_de_cartera(*leer_encabezado(PLANTILLA), con(Columna::fecha_corte, ""), REGLAS);
  ASSERT_TRUE(sin_corte);
  // A blank cut-off falls back to REGLAS.hoy.
  EXPECT_EQ(sin_corte->fecha_corte, REGLAS.hoy);
}

TEST(FilaDeCartera, LaMismaVentaEscritaDistintoEsLaMisma) {
  auto e = *leer_encabezado(PLANTILLA);
  auto a = leer_fila_de_cartera(e, EJEMPLO, REGLAS);
  ASSERT_TRUE(a);
  struct Caso {
    std::vector<std::pair<Columna, const char*>> cambios;
    bool misma;
  };
  // Each case rewrites some of the example's cells and states whether the result is still the same
  // sale. A price of 301 keeps the total at 300.00 because the instalments set it, while an
  // instalment of 16.00 raises the total to 320.00 and so makes a different sale.
  for (const auto& [cambios, misma] : {
           // Written another way.
           Caso{{{Columna::cliente, "  CLIENTE  de  ejémplo "},
                 {Columna::precio, "300"},
                 {Columna::frecuencia, "semanal"},
                 {Columna::articulo, " samsung  a15 "},
                 {Columna::documento, "012345678"}},
                true},
           // What does not identify a sale: the cut-off's text, what was paid
           // and the contact data; also the plan behind the same total.
           Caso{{{Columna::fecha_corte, ""}, {Columna::pagado, "60.00"}, {Columna::telefono, "9999-0000"}}, true},
           Caso{{{Columna::fecha_corte, "2026-09-27"}}, true},
           Caso{{{Columna::precio, "301"}}, true},
           // Without a document on one side, the name tells.
           Caso{{{Columna::documento, ""}}, true},
           Caso{{{Columna::documento, ""}, {Columna::cliente, "Otro Cliente"}}, false},
           // What does.
           Caso{{{Columna::documento, "01234567-9"}}, false},
           Caso{{{Columna::articulo, "Samsung A25"}}, false},
           Caso{{{Columna::fecha_venta, "2026-05-05"}}, false},
           Caso{{{Columna::monto_cuota, "16.00"}}, false},
       }) {
    auto fila = EJEMPLO;
    for (auto [columna, valor] : cambios) fila[static_cast<int>(columna)] = valor;
    auto b = leer_fila_de_cartera(e, fila, REGLAS);
    ASSERT_TRUE(b) << b.error();
    // The comparison is checked in both orders, since misma_venta must give the same answer either
    // way round.
    EXPECT_EQ(misma_venta(a->identidad, b->identidad), misma) << cambios.front().second;
    EXPECT_EQ(misma_venta(b->identidad, a->identidad), misma) << cambios.front().second;
  }
}

TEST(FilaDeCartera, CadaProblemaConSuMotivo) {
  struct Caso {
    Columna columna;
    const char* valor;
    const char* en_el_motivo;
  };
  const auto e = *leer_encabezado(PLANTILLA);
  // Some of these reasons come from armar_plan, not from this file's checks. Examples are the
  // prima equal to the price, the instalment too small for the 250.00 financed, and a first due
  // date on or before the sale. They appear only because the row has no other problem.
  for (auto [columna, valor, en_el_motivo] : {
           Caso{Columna::cliente, " ", "Falta el nombre completo del cliente."},
           Caso{Columna::telefono, "12-34", "El teléfono «12-34» no sirve"},
           Caso{Columna::articulo, "", "Falta qué se vendió"},
           Caso{Columna::fecha_venta, "4/5/2026",
                "La fecha de venta «4/5/2026» no se entiende: escribila como 2026-05-04."},
           Caso{Columna::fecha_venta, "2026-09-28", "La fecha de venta todavía no llegó."},
           Caso{Columna::fecha_venta, "1000-12-01",
                "La fecha de venta «1000-12-01» está fuera de rango: puede ser de hasta 10 años atrás, desde el "
                "2016-09-27."},
           Caso{Columna::fecha_venta, "2026-02-29", "La fecha de venta «2026-02-29» no se entiende"},
           Caso{Columna::primer_vencimiento, "9999-12-01",
                "El día de la primera cuota «9999-12-01» está fuera de rango: vence como mucho un año después de la "
                "venta."},
           Caso{Columna::primer_vencimiento, "2027-05-05", "está fuera de rango"},
           Caso{Columna::primer_vencimiento, "1000-12-01",
                "La primera cuota tiene que vencer después del día de la venta."},
           Caso{Columna::fecha_corte, "1000-12-01", "La fecha de corte no puede ser antes de la venta."},
           Caso{Columna::precio, "", "Falta el precio."},
           Caso{Columna::precio, "trescientos", "El precio «trescientos» no se entiende"},
           Caso{Columna::prima, "300", "La prima tiene que ser menor que el precio."},
           Caso{Columna::cuotas, "121", "van como un número entero de 1 a 120"},
           Caso{Columna::cuotas, "2.5", "van como un número entero de 1 a 120"},
           Caso{Columna::frecuencia, "DIARIA", "La frecuencia «DIARIA» no existe"},
           Caso{Columna::primer_vencimiento, "2026-05-04",
                "La primera cuota tiene que vencer después del día de la venta."},
           Caso{Columna::primer_vencimiento, "", "Falta el día de la primera cuota."},
           Caso{Columna::monto_cuota, "10.00", "no alcanza a cubrir lo financiado"},
           Caso{Columna::pagado, "300.01", "Lo pagado (300.01) es más que el total del crédito (300.00)."},
           Caso{Columna::fecha_corte, "2026-05-03", "La fecha de corte no puede ser antes de la venta."},
           Caso{Columna::fecha_corte, "2026-09-28", "La fecha de corte todavía no llegó."},
       }) {
    auto f = leer_fila_de_cartera(e, con(columna, valor), REGLAS);
    ASSERT_FALSE(f) << valor;
    EXPECT_NE(f.error().find(en_el_motivo), std::string::npos) << f.error();
  }
}

TEST(FilaDeCartera, VariosProblemasEnUnSoloMotivo) {
  // Two blanks produce two sentences, in check order (price before frequency), joined by one
  // space.
  auto fila = con(Columna::precio, "");
  fila[static_cast<int>(Columna::frecuencia)] = "";
  auto f = leer_fila_de_cartera(*leer_encabezado(PLANTILLA), fila, REGLAS);
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error(), "Falta el precio. Falta la frecuencia: SEMANAL, QUINCENAL o MENSUAL.");
}

TEST(FilaDeCartera, ColumnasDeMasOSinNombre) {
  // A cell beyond the header's width is refused with a hint about quoting commas.
  auto fila = EJEMPLO;
  fila.push_back("sobra");
  auto f = leer_fila_de_cartera(*leer_encabezado(PLANTILLA), fila, REGLAS);
  ASSERT_FALSE(f);
  EXPECT_NE(f.error().find("más columnas que el encabezado"), std::string::npos);
  // A blank 14th header cell: a blank cell under it passes, and "algo" under it fails, naming
  // column 14.
  auto con_vacia = PLANTILLA;
  con_vacia.push_back(" ");
  auto e = *leer_encabezado(con_vacia);
  auto fila_vacia = EJEMPLO;
  fila_vacia.push_back("");
  EXPECT_TRUE(leer_fila_de_cartera(e, fila_vacia, REGLAS));
  fila_vacia.back() = "algo";
  auto g = leer_fila_de_cartera(e, fila_vacia, REGLAS);
  ASSERT_FALSE(g);
  EXPECT_NE(g.error().find("columna 14"), std::string::npos) << g.error();
  // A row shorter than the header reads the missing cells as blank.
  auto corta = std::vector<std::string>(EJEMPLO.begin(), EJEMPLO.begin() + 10);
  // A 10-cell row leaves monto_cuota, pagado and fecha_corte blank, and the row is still valid.
  EXPECT_TRUE(leer_fila_de_cartera(*leer_encabezado(PLANTILLA), corta, REGLAS));
}

TEST(FilaDeCartera, SinPermisoDeEditarNiVentasViejasNiPasado) {
  // Without editing rights a row must have a recent sale and no past, so the amount paid and the
  // cut-off are cleared.
  const ReglasDeImportacion vendedor{.hoy = REGLAS.hoy, .puede_editar = false};
  auto e = *leer_encabezado(PLANTILLA);
  auto reciente = con(Columna::fecha_venta, "2026-09-24");
  reciente[static_cast<int>(Columna::primer_vencimiento)] = "2026-10-01";
  reciente[static_cast<int>(Columna::pagado)] = "";
  reciente[static_cast<int>(Columna::fecha_corte)] = "";
  EXPECT_TRUE(leer_fila_de_cartera(e, reciente, vendedor));
  auto vieja = reciente;
  // One day older than the accepted case crosses the three-day limit.
  vieja[static_cast<int>(Columna::fecha_venta)] = "2026-09-23";
  auto f = leer_fila_de_cartera(e, vieja, vendedor);
  ASSERT_FALSE(f);
  EXPECT_NE(f.error().find("hasta tres días atrás"), std::string::npos);
  // An amount paid alone, with no cut-off, is enough to need an administrator.
  reciente[static_cast<int>(Columna::pagado)] = "10";
  auto g = leer_fila_de_cartera(e, reciente, vendedor);
  ASSERT_FALSE(g);
  EXPECT_NE(g.error().find("lo hace un administrador"), std::string::npos);
}

}  // namespace
