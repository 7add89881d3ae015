// The phone list's words the interface repeats: each phone's situation,
// the advice the detection dialog falls back on, and the browser
// demonstration's problems.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuente_ts.hpp"
#include "sondeo.hpp"

namespace {

using namespace deriva;

// Only named in failure notes.
const std::string TELEFONO_CPP = "src/adb/telefonos/telefono.cpp";

// Each situation the host describes, as it describes a phone that has just
// entered a listing state that leads there.
std::map<std::string, Telefono> situaciones_del_host() {
  // A phone as the listing shows it: its serial, its listing state, and whether it answered
  // before, which goes into the cache entry given to telefono_de.
  struct Estado {
    std::string serial, estado;
    bool respondio;
  };
  // Several rows may end in the same situation; each situation the host can give must come from at
  // least one row, or the comparisons below miss it.
  const std::vector<Estado> estados = {
      {"R58N70X1", "device", true},    {"R58N70X1", "device", false},     {"R58N70X1", "unauthorized", false},
      {"R58N70X1", "offline", false},  {"R58N70X1", "connecting", false}, {"R58N70X1", "no permissions", false},
      {"R58N70X1", "recovery", false}, {"R58N70X1", "inesperado", false}, {"-R58N70X1", "device", true},
  };
  std::map<std::string, Telefono> situaciones;
  for (const auto& [serial, estado, respondio] : estados) {
    EntradaDeCache cache;
    cache.respondio = respondio;
    Telefono t = telefono_de(EntradaDispositivo{serial, estado, {}}, cache, false, std::nullopt, 0);
    // emplace keeps the first Telefono for a situation and ignores later rows that give the same
    // one, so the earlier row decides the problem and advice compared.
    situaciones.emplace(t.situacion, t);
  }
  return situaciones;
}

TEST(DerivaDeTelefonos, LasSituacionesSonLasDelHost) {
  const std::string telefonos_ts = "peticiones/telefonos.ts";
  auto situaciones = union_tras(de_la_interfaz(telefonos_ts), "type SituacionDelHost =");
  ASSERT_TRUE(situaciones) << "SituacionDelHost not found or not read in interfaz/src/" << telefonos_ts;
  std::set<std::string> del_host;
  // Only the situation names are compared, as sets, so the union's order does not matter.
  for (const auto& [situacion, _] : situaciones_del_host()) del_host.insert(situacion);
  EXPECT_EQ(std::set<std::string>(situaciones->begin(), situaciones->end()), del_host)
      << desacuerdo(telefonos_ts, TELEFONO_CPP);
}

TEST(DerivaDeTelefonos, SinConsejoDelHostSeDaElDeUnEstadoDesconocido) {
  const std::string deteccion_ts = "telefonos/alta/deteccion.ts";
  auto consejo = texto_tras(de_la_interfaz(deteccion_ts), "const QUE_HACER_DESCONOCIDO =");
  ASSERT_TRUE(consejo) << "QUE_HACER_DESCONOCIDO not found or not read in interfaz/src/" << deteccion_ts;
  // at() throws when no row gives "desconocido", which fails the test.
  EXPECT_EQ(*consejo, situaciones_del_host().at("desconocido").que_hacer) << desacuerdo(deteccion_ts, TELEFONO_CPP);
}

// The demonstration shows the host's problem and its advice, which it may
// cut short at the end of a phrase: "…en Opciones de desarrollador." for
// the host's "…en Opciones de desarrollador, y probá…".
TEST(DerivaDeTelefonos, LosProblemasDeLaDemostracionSonLosDelHost) {
  const std::string demostracion_ts = "peticiones/demostracion.ts";
  auto problemas = desde(de_la_interfaz(demostracion_ts), "const PROBLEMAS");
  ASSERT_TRUE(problemas) << "PROBLEMAS not found in interfaz/src/" << demostracion_ts;
  // The text is cut at the first line that starts with "};", the end of PROBLEMAS, so entries of
  // later objects are not read.
  problemas = problemas->substr(0, problemas->find("\n};"));
  const auto del_host = situaciones_del_host();
  const std::string marca = "situacion: ";
  int leidos = 0;
  // Each entry runs from one "situacion: " to the next, or to the end for the last, since substr
  // takes the rest when given npos; leidos counts the entries.
  for (auto pos = problemas->find(marca); pos != std::string::npos; ++leidos) {
    const auto siguiente = problemas->find(marca, pos + marca.size());
    const std::string entrada = problemas->substr(pos, siguiente - pos);
    pos = siguiente;
    auto situacion = texto_tras(entrada, marca);
    // The keys are looked up only within their own entry, so a key missing from one entry is not
    // taken from the next.
    auto problema = texto_tras(entrada, "problema:");
    auto que_hacer = texto_tras(entrada, "queHacer:");
    ASSERT_TRUE(situacion && problema && que_hacer) << "a problem not read in interfaz/src/" << demostracion_ts << ":\n"
                                                    << entrada;
    ASSERT_TRUE(del_host.contains(*situacion)) << *situacion << ": " << desacuerdo(demostracion_ts, TELEFONO_CPP);
    const Telefono& host = del_host.at(*situacion);
    EXPECT_EQ(*problema, host.problema) << *situacion << ": " << desacuerdo(demostracion_ts, TELEFONO_CPP);
    // The interface's advice counts as cut when it ends in "." and the host's starts with all
    // before that dot: "A." matches "A, y B". Only the start is checked, not what follows it in
    // the host's text.
    const bool recortado =
        que_hacer->ends_with('.') && host.que_hacer.starts_with(que_hacer->substr(0, que_hacer->size() - 1));
    EXPECT_TRUE(*que_hacer == host.que_hacer || recortado)
        << *situacion << ": " << desacuerdo(demostracion_ts, TELEFONO_CPP) << "\n  interface: " << *que_hacer
        << "\n  host:      " << host.que_hacer;
  }
  // A PROBLEMAS with no entries would otherwise pass with nothing checked.
  EXPECT_GT(leidos, 0) << "no problem read in interfaz/src/" << demostracion_ts;
}

}  // namespace
