// The bridge server's port from MORVASTA_PUERTO_ADB.
#include <gtest/gtest.h>

#include "adb.hpp"
#include "apoyo.hpp"

namespace fs = std::filesystem;

namespace {

// One row: the raw MORVASTA_PUERTO_ADB value, with nullptr standing for unset, and the port text
// expected back.
struct Puerto {
  const char* variable;
  std::optional<std::string> puerto;
};

class LeerPuerto : public ::testing::TestWithParam<Puerto> {};

TEST_P(LeerPuerto, SoloDigitosTalComoVienen) {
  EXPECT_EQ(leer_puerto_adb(GetParam().variable), GetParam().puerto)
      << (GetParam().variable ? GetParam().variable : "(sin variable)");
}

// Trimming also removes no-break and ideographic spaces. A leading zero and out-of-range numbers
// such as "0" or "99999" are kept as text. Signs, inner spaces, fullwidth digits and an invalid
// byte give nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LeerPuerto,
    ::testing::Values(Puerto{" 5038 ", "5038"}, Puerto{"\t5038\r\n", "5038"}, Puerto{"\u00A05038\u3000", "5038"},
                      Puerto{"1", "1"}, Puerto{"65535", "65535"}, Puerto{"05038", "05038"},
                      Puerto{nullptr, std::nullopt}, Puerto{"", std::nullopt}, Puerto{"   ", std::nullopt},
                      Puerto{"50a8", std::nullopt}, Puerto{"-1", std::nullopt}, Puerto{"+5038", std::nullopt},
                      Puerto{"50 38", std::nullopt}, Puerto{"0", "0"}, Puerto{"65536", "65536"},
                      Puerto{"99999", "99999"}, Puerto{"99999999999999999999999", "99999999999999999999999"},
                      Puerto{"\uFF15\uFF10\uFF13\uFF18", std::nullopt}, Puerto{"50\xff", std::nullopt}));

struct Numero {
  std::string texto;
  std::optional<std::uint16_t> puerto;
};

class NumeroDePuerto : public ::testing::TestWithParam<Numero> {};

// The handshake connects only to a port that exists; the tool names any other.
TEST_P(NumeroDePuerto, SoloDeUnoA65535) { EXPECT_EQ(numero_de_puerto(GetParam().texto), GetParam().puerto); }

// Here the value is checked as a number: "05038" becomes 5038. The check stops as soon as the
// total passes 65535, so the 23-digit text gives nothing instead of wrapping around.
INSTANTIATE_TEST_SUITE_P(Tabla, NumeroDePuerto,
                         ::testing::Values(Numero{"5038", 5038}, Numero{"05038", 5038}, Numero{"1", 1},
                                           Numero{"65535", 65535}, Numero{"0", std::nullopt},
                                           Numero{"65536", std::nullopt}, Numero{"99999", std::nullopt},
                                           Numero{"99999999999999999999999", std::nullopt}, Numero{"", std::nullopt}));

// The only test here that runs the tool: the port is fixed at the first run.
TEST(PuertoAdb, SeLeeUnaVezYLlegaAlHijo) {
  apoyo::CarpetaTemporal tmp;
  fs::path adb = tmp.ruta() / "adb" / "adb";
  fs::create_directories(adb.parent_path());
  apoyo::escribir_archivo(adb, "#!/bin/sh\nprintf '%s' \"$ANDROID_ADB_SERVER_PORT\"\n");
  fs::permissions(adb, fs::perms::owner_all);
  ContextoAdb contexto{tmp.ruta(), &reloj_del_sistema()};

  // Held in an optional so the first variable can be reset before a second is set.
  std::optional<apoyo::VariableDeEntorno> variable;
  variable.emplace("MORVASTA_PUERTO_ADB", " 5038 ");
  // The first run reads the variable, trims it, and the child sees 5038.
  auto r = ejecutar_adb(contexto, {}, 30);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->salida, "5038");

  // A new value after the first run is ignored: the port was fixed once for the whole process.
  variable.reset();
  variable.emplace("MORVASTA_PUERTO_ADB", "6001");
  r = ejecutar_adb(contexto, {}, 30);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->salida, "5038");
  EXPECT_EQ(puerto_adb_configurado(), "5038");
}

}  // namespace
