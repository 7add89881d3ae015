// The updater's pure rules: versions, the release record, the program's own
// members, the progress rule and the installer's command line.
#include <gtest/gtest.h>

#include "actualizacion.hpp"

namespace reglas_test {

namespace {

struct CasoVersion {
  const char* a;
  const char* b;
  // 1, 0 or -1 as a sorts after, equal to or before b; nullopt when either is not a semantic
  // version.
  std::optional<int> orden;
};

class Versiones : public testing::TestWithParam<CasoVersion> {};

TEST_P(Versiones, Orden) { EXPECT_EQ(comparar_versiones(GetParam().a, GetParam().b), GetParam().orden); }

// Numbers compare as numbers (2.10 after 2.9), a pre-release sorts before its release, numeric
// identifiers compare by value (beta.2 before beta.10) and below letters, a shorter pre-release
// sorts first, build data is ignored, and a 20-digit major still compares. Two or four parts, a
// leading v, an x, a trailing dash and an empty text are refused.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Versiones,
    testing::Values(CasoVersion{"2.3.0", "2.2.0", 1}, CasoVersion{"2.2.0", "2.2.0", 0},
                    CasoVersion{"2.1.9", "2.2.0", -1}, CasoVersion{"2.10.0", "2.9.0", 1},
                    CasoVersion{"10.0.0", "9.99.99", 1}, CasoVersion{"2.2.0-beta.1", "2.2.0", -1},
                    CasoVersion{"2.2.1-beta.1", "2.2.0", 1}, CasoVersion{"2.2.0-beta.2", "2.2.0-beta.10", -1},
                    CasoVersion{"2.2.0-beta", "2.2.0-alpha", 1}, CasoVersion{"2.2.0-1", "2.2.0-alpha", -1},
                    CasoVersion{"2.2.0-beta", "2.2.0-beta.1", -1}, CasoVersion{"2.2.0+build.7", "2.2.0", 0},
                    CasoVersion{"99999999999999999999.0.0", "2.2.0", 1}, CasoVersion{"2.3", "2.2.0", std::nullopt},
                    CasoVersion{"v2.3.0", "2.2.0", std::nullopt}, CasoVersion{"2.3.0.1", "2.2.0", std::nullopt},
                    CasoVersion{"2.3.x", "2.2.0", std::nullopt}, CasoVersion{"2.3.0-", "2.2.0", std::nullopt},
                    CasoVersion{"", "2.2.0", std::nullopt}));

struct CasoRegistro {
  const char* nombre;
  std::string texto;
  std::string url_o_error;  // the url read, or the failure
  bool valido;
};

class RegistroDeVersion : public testing::TestWithParam<CasoRegistro> {};

// A valid record always carries version 2.3.0 and signature F, and keeps the whole parsed object,
// not just the three fields.
TEST_P(RegistroDeVersion, SeLeeONo) {
  auto r = leer_registro(GetParam().texto);
  if (GetParam().valido) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->url, GetParam().url_o_error);
    EXPECT_EQ(r->firma, "F");
    EXPECT_EQ(r->version, "2.3.0");
    EXPECT_EQ(r->datos, *leer_json(GetParam().texto)) << "the whole object is kept";
  } else {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), GetParam().url_o_error);
  }
}

// A top-level url wins over platforms, since platforms are read only when url is absent. The
// per-platform cases show that this build looks for windows-x86_64. A numeric version reads as
// missing because only text counts.
INSTANTIATE_TEST_SUITE_P(
    Tabla, RegistroDeVersion,
    testing::Values(
        CasoRegistro{
            "direct",
            R"({"version":"2.3.0","notes":"n","pub_date":"2026-12-01T12:00:00Z","url":"https://a/x.msi","signature":"F"})",
            "https://a/x.msi", true},
        CasoRegistro{
            "per_platform",
            R"({"version":"2.3.0","platforms":{"linux-x86_64":{"url":"https://a/l","signature":"L"},"windows-x86_64":{"url":"https://a/w.msi","signature":"F"}}})",
            "https://a/w.msi", true},
        CasoRegistro{
            "direct_wins",
            R"({"version":"2.3.0","url":"https://a/d","signature":"F","platforms":{"windows-x86_64":{"url":"https://a/p","signature":"P"}}})",
            "https://a/d", true},
        CasoRegistro{"no_url", R"({"version":"2.3.0","signature":"F"})",
                     "the `url` field was not set on the updater response", false},
        CasoRegistro{"no_signature", R"({"version":"2.3.0","url":"https://a/x"})",
                     "the `signature` field was not set on the updater response", false},
        CasoRegistro{"platform_without_signature",
                     R"({"version":"2.3.0","platforms":{"windows-x86_64":{"url":"https://a/w"}}})",
                     "the `signature` field was not set on the updater response", false},
        CasoRegistro{"other_platforms_only",
                     R"({"version":"2.3.0","platforms":{"darwin-aarch64":{"url":"u","signature":"s"}}})",
                     "the platform windows-x86_64 was not found on the updater response", false},
        CasoRegistro{"no_version", R"({"url":"https://a/x","signature":"F"})",
                     "the `version` field was not set on the updater response", false},
        CasoRegistro{"numeric_version", R"({"version":2.3,"url":"https://a/x","signature":"F"})",
                     "the `version` field was not set on the updater response", false},
        CasoRegistro{"bad_version", R"({"version":"pronto","url":"https://a/x","signature":"F"})",
                     "the `version` field is not a semantic version: pronto", false},
        CasoRegistro{"not_an_object", R"(["2.3.0"])", "the updater response is not a JSON object", false},
        CasoRegistro{"html", "<html>mantenimiento</html>", "the updater response is not a JSON object", false}),
    [](const auto& info) { return info.param.nombre; });

// Only a JSON true counts: the text "true", 1, null and an absent member all read as false.
TEST(Obligatoria, SoloUnBooleanoVerdadero) {
  const std::pair<const char*, bool> casos[] = {
      {R"({"obligatoria":true})", true}, {R"({"obligatoria":false})", false}, {R"({"obligatoria":"true"})", false},
      {R"({"obligatoria":1})", false},   {R"({"obligatoria":null})", false},  {R"({})", false}};
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(leer_obligatoria(*leer_json(texto)), esperado) << texto;
}

struct CasoNovedades {
  const char* nombre;
  // Empty leaves the member out of the record.
  std::string novedades;  // the member's JSON text; empty: absent
  std::string esperado;
};

class Novedades : public testing::TestWithParam<CasoNovedades> {};

// leer_novedades gets the raw text too, since repeated members are found there, not in the parsed
// object.
TEST_P(Novedades, UnaMalaVaciaLaLista) {
  std::string texto = GetParam().novedades.empty() ? std::string(R"({"version":"2.3.0"})")
                                                   : R"({"version":"2.3.0","novedades":)" + GetParam().novedades + "}";
  EXPECT_EQ(volcar(leer_novedades(*leer_json(texto), texto)), GetParam().esperado);
}

// The second entry lists its members in another order and adds extra; the expected output puts
// each entry as version, fecha, notas and drops extra.
const std::string DOS = R"({"version":"2.3.0","fecha":"2026-12-01","notas":"Cobros más rápidos"},)"
                        R"({"notas":"Arreglos","version":"2.2.1","fecha":"2026-11-20","extra":1})";
const std::string DOS_LEIDAS = R"([{"version":"2.3.0","fecha":"2026-12-01","notas":"Cobros más rápidos"},)"
                               R"({"version":"2.2.1","fecha":"2026-11-20","notas":"Arreglos"}])";

// One entry that is wrong in any way empties the whole list. A repeat of version, fecha or notas
// empties it too, but a repeat of another member is ignored. Three texts in an array stand for
// version, fecha and notas in that order.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Novedades,
    testing::Values(CasoNovedades{"objects_in_declared_order", "[" + DOS + "]", DOS_LEIDAS},
                    CasoNovedades{"array_form",
                                  R"([["2.3.0","2026-12-01","Cobros más rápidos"],)"
                                  R"({"version":"2.2.1","fecha":"2026-11-20","notas":"Arreglos"}])",
                                  DOS_LEIDAS},
                    CasoNovedades{"one_without_fecha", "[" + DOS + R"(,{"version":"2.2.0","notas":"x"}])", "[]"},
                    CasoNovedades{"a_member_twice",
                                  "[" + DOS + R"(,{"version":"2.2.0","fecha":"a","fecha":"b","notas":"x"}])", "[]"},
                    CasoNovedades{"another_member_twice_is_ignored",
                                  R"([{"version":"2.2.0","fecha":"a","notas":"x","extra":1,"extra":2}])",
                                  R"([{"version":"2.2.0","fecha":"a","notas":"x"}])"},
                    CasoNovedades{"a_number", "[" + DOS + R"(,{"version":2,"fecha":"a","notas":"x"}])", "[]"},
                    CasoNovedades{"array_of_two", "[" + DOS + R"(,["2.2.0","a"]])", "[]"},
                    CasoNovedades{"array_of_four", R"([["2.2.0","a","b","c"]])", "[]"},
                    CasoNovedades{"a_text_entry", R"(["2.2.0"])", "[]"},
                    CasoNovedades{"not_an_array", R"({"version":"2.3.0","fecha":"a","notas":"x"})", "[]"},
                    CasoNovedades{"absent", "", "[]"}, CasoNovedades{"empty", "[]", "[]"}),
    [](const auto& info) { return info.param.nombre; });

// A repeated member elsewhere in the answer is not a release note's.
TEST(Novedades, SoloCuentanLasEntradasDeNovedades) {
  // The repeated fecha sits inside otra, not inside an entry of novedades, so the list is kept.
  std::string texto = R"({"otra":[{"fecha":"a","fecha":"b"}],"novedades":[["2.3.0","a","b"]],"version":"2.3.0"})";
  EXPECT_EQ(volcar(leer_novedades(*leer_json(texto), texto)), R"([{"version":"2.3.0","fecha":"a","notas":"b"}])");
}

struct CasoProgreso {
  const char* nombre;
  std::vector<std::uint64_t> trozos;
  std::optional<std::uint64_t> total;
  // Each event's total must be the announced one or null, and bajado must come first in the text.
  std::vector<std::uint64_t> eventos;  // `bajado` of each event sent
};

class Progreso : public testing::TestWithParam<CasoProgreso> {};

TEST_P(Progreso, EventosPorLaRegla) {
  ReglaDeProgreso regla;
  std::vector<std::uint64_t> bajados;
  for (auto t : GetParam().trozos)
    if (auto e = regla.sumar(t, GetParam().total)) {
      bajados.push_back((*e)["bajado"].get<std::uint64_t>());
      EXPECT_EQ((*e)["total"], GetParam().total ? registro(*GetParam().total) : registro(nullptr));
      EXPECT_EQ(volcar(*e).rfind(R"({"bajado":)", 0), 0u) << "bajado first";
    }
  EXPECT_EQ(bajados, GetParam().eventos);
}

// The default step between events is 256 KiB.
constexpr std::uint64_t K = 1024;
// Marks move with each event. With no total, 300K sends one; the next mark is 300K+256K = 556K, so
// 450K sends none. Six 16 KiB pieces, 98304 bytes, never reach 100000 or a mark: no event. Pieces
// summing to the announced total send one event at the end, even at 30 bytes, and a total that
// falls on a mark is sent once.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Progreso,
    testing::Values(
        CasoProgreso{"shorter_than_announced", std::vector<std::uint64_t>(6, 16 * K), 100'000, {}},
        CasoProgreso{
            "total_100000", {16 * K, 16 * K, 16 * K, 16 * K, 16 * K, 16 * K, 100'000 - 96 * K}, 100'000, {100'000}},
        CasoProgreso{
            "no_total_every_256_kib", std::vector<std::uint64_t>(40, 16 * K), std::nullopt, {256 * K, 512 * K}},
        CasoProgreso{"no_total_no_final_event", {200 * K, 100 * K, 100 * K, 50 * K}, std::nullopt, {300 * K}},
        CasoProgreso{"exact_multiples_and_the_end_once", {256 * K, 256 * K}, 512 * K, {256 * K, 512 * K}},
        CasoProgreso{
            "mark_moves_with_each_event", {300 * K, 200 * K, 100 * K, 300 * K}, 1000 * K, {300 * K, 600 * K, 900 * K}},
        CasoProgreso{"announced_total_reached", {10, 20}, 30, {30}}),
    [](const auto& info) { return info.param.nombre; });

TEST(OrdenDeInstalacion, PaqueteOEjecutable) {
  // The bytes do not start with "MZ", so the file goes to msiexec as a package.
  auto msi = orden_de_instalacion("/c/morvasta-instalador.msi", "\xD0\xCF\x11\xE0 paquete");
  EXPECT_EQ(msi.programa, "msiexec");
  EXPECT_EQ(msi.argumentos, (std::vector<std::string>{"/i", "/c/morvasta-instalador.msi", "/passive", "/promptrestart",
                                                      "AUTOLAUNCHAPP=True"}));
  // An "MZ" start makes the file itself the program, run with /P and /R.
  auto exe = orden_de_instalacion("/c/morvasta-instalador.exe", "MZ\x90 ejecutable");
  EXPECT_EQ(exe.programa, "/c/morvasta-instalador.exe");
  EXPECT_EQ(exe.argumentos, (std::vector<std::string>{"/P", "/R"}));
}

}  // namespace

}  // namespace reglas_test
