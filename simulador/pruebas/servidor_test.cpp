// The host services through the real client: listings, phones that cannot
// be reached, the server's own start and stop, and the port-conflict path.
#include "con_simulador.hpp"

using namespace prueba;
using simulador::Telefono;

namespace {

// Builds a sample phone whose state string is replaced, so the listings and reachability checks
// can mix authorised, refused, offline and absent phones.
Telefono en_estado(const std::string& serial, const std::string& estado) {
  Telefono t = simulador::telefono_de_muestra(serial);
  t.estado = estado;
  return t;
}

// Six phones are added in this order, so agregar hands them transport ids 1 to 6; D4 keeps id 5
// while absent, which is why the motorola lists as transport_id:6.
class Servidor : public ConSimulador {
 protected:
  void SetUp() override {
    ConSimulador::SetUp();
    Telefono moto = simulador::telefono_de_muestra("ZY22GQPKXB");
    // Comma operators set four fields in one statement; the expected listing shows the spaces of
    // "Moto G Power" printed as underscores.
    moto.fabricante = "motorola", moto.modelo = "Moto G Power", moto.producto = "sofia_retail",
    moto.dispositivo = "sofia";
    for (const auto& t :
         {simulador::telefono_de_muestra(S), en_estado("A1", "unauthorized"), en_estado("B2", "offline"),
          en_estado("C3", "no permissions"), en_estado("D4", "ausente"), moto})
      sim.agregar(t);
  }
};

TEST_F(Servidor, ListaLosTelefonosConSusDetalles) {
  Corrida r = adb({"devices", "-l"});
  EXPECT_EQ(r.codigo, 0);
  // D4 is "ausente" and has no line at all. The serials are padded to a common width before the
  // state, and only phones in "device" state carry product, model and device fields.
  EXPECT_EQ(
      r.salida,
      "List of devices attached\n"
      "R58N123ABC             device usb:1-1 product:a52qnsxx model:SM_A525M device:a52q transport_id:1\n"
      "A1                     unauthorized usb:1-1 transport_id:2\n"
      "B2                     offline usb:1-1 transport_id:3\n"
      "C3                     no permissions (missing udev rules? user is in the plugdev group); "
      "see [http://developer.android.com/tools/device.html] usb:1-1 transport_id:4\n"
      "ZY22GQPKXB             device usb:1-1 product:sofia_retail model:Moto_G_Power device:sofia transport_id:6\n"
      "\n");
  // Both requests are host requests, so neither names a serial: the client checks the server's
  // version first, then asks for the long listing.
  EXPECT_EQ(pares(), (std::vector<std::pair<std::string, std::string>>{{"", "host:version"}, {"", "host:devices-l"}}));
}

TEST_F(Servidor, ListaLosTelefonosSinDetalles) {
  Corrida r = adb({"devices"});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.salida,
            "List of devices attached\nR58N123ABC\tdevice\nA1\tunauthorized\nB2\toffline\n"
            "C3\tno permissions (missing udev rules? user is in the plugdev group); "
            "see [http://developer.android.com/tools/device.html]\nZY22GQPKXB\tdevice\n\n");
  // The short listing is a distinct host request from the long one.
  EXPECT_EQ(pares(), (std::vector<std::pair<std::string, std::string>>{{"", "host:version"}, {"", "host:devices"}}));
}

TEST_F(Servidor, SinTelefonosLaListaQuedaVacia) {
  // Every phone is removed; the header and the closing blank line are still printed.
  for (const auto& t : sim.telefonos()) sim.quitar(t.serial);
  EXPECT_EQ(adb({"devices"}).salida, "List of devices attached\n\n");
}

struct Inalcanzable {
  std::string serial;
  std::string error;
  friend void PrintTo(const Inalcanzable& c, std::ostream* os) { *os << c.serial; }
};

class TelefonoInalcanzable : public Servidor, public ::testing::WithParamInterface<Inalcanzable> {};

// For each unreachable phone, the client exits with 1, prints nothing on stdout and shows the
// server's reason on stderr.
TEST_P(TelefonoInalcanzable, ElClienteMuestraElTextoDelServidorYTerminaConUno) {
  const auto& c = GetParam();
  Corrida r = adb({"-s", c.serial, "shell", "echo", "ok"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.salida, "");
  EXPECT_EQ(r.error, c.error);
  // The client gives up after the features request: no transport, no shell.
  EXPECT_EQ(pares().back(), (std::pair<std::string, std::string>{"", "host-serial:" + c.serial + ":features"}));
}

// D4 was added but is absent, so it reads exactly like XX, which never existed: "not found".
INSTANTIATE_TEST_SUITE_P(
    Estados, TelefonoInalcanzable,
    ::testing::Values(
        Inalcanzable{"D4", "error: device 'D4' not found\n"}, Inalcanzable{"XX", "error: device 'XX' not found\n"},
        Inalcanzable{
            "A1",
            "error: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set\n"
            "Try 'adb kill-server' if that seems wrong.\nOtherwise check for a confirmation dialog on your device.\n"},
        Inalcanzable{"B2", "error: device offline\n"},
        Inalcanzable{"C3",
                     "error: insufficient permissions for device: missing udev rules? user is in the plugdev group\n"
                     "See [http://developer.android.com/tools/device.html] for more information\n"}),
    [](const auto& info) { return info.param.serial; });

// A second phone with serial S: both are listed, but a request naming S finds two visible phones
// and is refused.
TEST_F(Servidor, DosTelefonosConElMismoSerialSeListanAmbosYNoSeLesHabla) {
  sim.agregar(simulador::telefono_de_muestra(S));
  std::string lista = adb({"devices"}).salida;
  auto primera = lista.find(S + "\tdevice\n");
  ASSERT_NE(primera, std::string::npos);
  EXPECT_NE(lista.find(S + "\tdevice\n", primera + 1), std::string::npos) << lista;
  Corrida r = adb({"-s", S, "shell", "echo", "ok"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.error, "error: more than one device\n");
}

// The client answers "version" alone, so the transcript stays empty.
TEST_F(Servidor, LaVersionDelClienteNoPreguntaAlServidor) {
  Corrida r = adb({"version"});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.salida.rfind("Android Debug Bridge version 1.0.41\n", 0), 0u) << r.salida;
  EXPECT_TRUE(pares().empty());
}

// Starting a server that is already up costs a single version check.
TEST_F(Servidor, ArrancarElServidorSoloPideLaVersion) {
  Corrida r = adb({"start-server"});
  EXPECT_EQ(r.codigo, 0) << r.error;
  EXPECT_EQ(pares(), (std::vector<std::pair<std::string, std::string>>{{"", "host:version"}}));
}

// The simulator records host:kill but keeps its listener, so the next command still reaches the
// same phones.
TEST_F(Servidor, DetenerElServidorNoLiberaElPuerto) {
  Corrida r = adb({"kill-server"});
  EXPECT_EQ(r.codigo, 0) << r.error;
  EXPECT_EQ(pares().back(), (std::pair<std::string, std::string>{"", "host:kill"}));
  // Still ours: the next run finds the same phones and starts no server.
  EXPECT_EQ(adb({"-s", S, "shell", "echo", "ok"}).salida, "ok\n");
}

// Version 40 differs from the client's 41. The client sends host:kill as its second request, then
// fails to bind the port the simulator still holds. Restoring VERSION_DEL_CLIENTE makes the next
// listing succeed.
TEST_F(Servidor, OtraVersionLlevaAlClienteAlCaminoDelPuertoTomado) {
  sim.fijar_version(40);
  Corrida r = adb({"devices", "-l"});
  EXPECT_NE(r.codigo, 0);
  // The client asks the stranger to quit, then cannot take the port itself.
  EXPECT_NE(r.error.find("adb server version (40) doesn't match this client (41); killing..."), std::string::npos)
      << r.error;
  EXPECT_NE(r.error.find("could not install *smartsocket* listener: Address already in use"), std::string::npos);
  EXPECT_NE(r.error.find("cannot connect to daemon"), std::string::npos);
  EXPECT_EQ(pares()[1], (std::pair<std::string, std::string>{"", "host:kill"}));
  sim.fijar_version(simulador::VERSION_DEL_CLIENTE);
  EXPECT_EQ(adb({"devices"}).codigo, 0);
}

}  // namespace

namespace {

// One case per phone count: how many phones to add, and the expected exit code, stdout and stderr.
struct SinSerial {
  int telefonos;
  int codigo;
  std::string salida, error;
  friend void PrintTo(const SinSerial& c, std::ostream* os) { *os << c.telefonos; }
};

class ElUnicoTelefono : public ConSimulador, public ::testing::WithParamInterface<SinSerial> {};

// Without -s the server picks the only phone listed: zero phones or two phones end with an error
// instead.
TEST_P(ElUnicoTelefono, SinSerialSeHablaConElUnicoQueHay) {
  for (int i = 0; i < GetParam().telefonos; ++i) sim.agregar(simulador::telefono_de_muestra("T" + std::to_string(i)));
  Corrida r = adb({"shell", "echo", "ok"});
  EXPECT_EQ(r.codigo, GetParam().codigo);
  EXPECT_EQ(r.salida, GetParam().salida);
  EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Servidor, ElUnicoTelefono,
                         ::testing::Values(SinSerial{0, 1, "", "error: no devices/emulators found\n"},
                                           SinSerial{1, 0, "ok\n", ""},
                                           SinSerial{2, 1, "", "error: more than one device/emulator\n"}));

}  // namespace
