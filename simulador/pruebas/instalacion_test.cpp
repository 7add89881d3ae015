// Installing the agent through the real client: the streamed install of
// current phones, the push install of old ones, the phone's refusals in
// both wordings, and the device owner that follows.
#include <functional>

#include "con_simulador.hpp"

namespace instalacion_test {

using namespace prueba;
using simulador::Telefono;

namespace {

// One install attempt: how to prepare the phone, the client's options, and what must come of it.
struct CasoInstalacion {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::vector<std::string> opciones;  // between "install" and the package
  std::string paquete;
  int codigo;
  // Checked as a substring, so STREAM alone matches any streamed attempt.
  std::string salida;                    // expected within stdout
  std::string error;                     // expected within stderr ("" = empty)
  // The agent version afterwards; nullopt means no agent is installed.
  std::optional<std::uint64_t> version;  // installed afterwards
  friend void PrintTo(const CasoInstalacion& c, std::ostream* os) { *os << c.nombre; }
};

void nada(Telefono&) {}
// Old phones get a push install: the file is copied over first, then pm installs it.
void antiguo(Telefono& t) { t.protocolo_antiguo = true; }
// adb's -t allows a test-only package (without it, sin_la_marca_de_prueba is refused), -r replaces
// an installed one, and -g grants runtime permissions.
const std::vector<std::string> TRG{"-t", "-r", "-g"};
const std::string STREAM = "Performing Streamed Install\n";
const std::string RESTRINGIDO = "INSTALL_FAILED_USER_RESTRICTED: Install canceled by user";

// The included package installs as version 140 and the new one as 141, as the nuevo, actualiza and
// downgrade rows show.
const CasoInstalacion CASOS[] = {
    {"nuevo", nada, TRG, APK_INCLUIDO, 0, STREAM + "Success\n", "", 140},
    {"actualiza", [](Telefono& t) { t.version_agente = 140; }, TRG, APK_NUEVO, 0, STREAM + "Success\n", "", 141},
    {"no_rebaja", [](Telefono& t) { t.version_agente = 141; }, TRG, APK_INCLUIDO, 1, STREAM,
     "adb: failed to install " + APK_INCLUIDO +
         ": Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update version code 140 is older than "
         "current 141]\n",
     141},
    {"restringido", [](Telefono& t) { t.rechazo_instalacion = RESTRINGIDO; }, TRG, APK_INCLUIDO, 1, STREAM,
     "adb: failed to install " + APK_INCLUIDO + ": Failure [" + RESTRINGIDO + "]\n", std::nullopt},
    {"sin_la_marca_de_prueba",
     nada,
     {"-r", "-g"},
     APK_INCLUIDO,
     1,
     STREAM,
     "Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI]",
     std::nullopt},
    {"no_conoce_g", [](Telefono& t) { t.acepta_permisos = false; }, TRG, APK_INCLUIDO, 1, STREAM,
     "Error: Unknown option: -g\nusage: pm install", std::nullopt},
    {"no_conoce_g_sin_g",
     [](Telefono& t) { t.acepta_permisos = false; },
     {"-t", "-r"},
     APK_INCLUIDO,
     0,
     STREAM + "Success\n",
     "",
     140},
    {"antiguo", antiguo, TRG, APK_INCLUIDO, 0, "Success\n", "", 140},
    // Old phones report a refusal without the detail, and the client exits 0.
    {"antiguo_restringido", [](Telefono& t) { antiguo(t), t.rechazo_instalacion = RESTRINGIDO; }, TRG, APK_INCLUIDO, 0,
     "Failure [INSTALL_FAILED_USER_RESTRICTED]\n", "", std::nullopt},
    {"antiguo_no_rebaja", [](Telefono& t) { antiguo(t), t.version_agente = 141; }, TRG, APK_INCLUIDO, 0,
     "Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n", "", 141},
    // This client prints its own complaint on stdout.
    {"ausente", [](Telefono& t) { t.estado = "ausente"; }, TRG, APK_INCLUIDO, 255,
     "Performing Push Install\nadb: error: failed to get feature set: device 'R58N123ABC' not found\n",
     "error: device 'R58N123ABC' not found\n", std::nullopt},
};

class Instalacion : public ConSimulador, public ::testing::WithParamInterface<CasoInstalacion> {};

TEST_P(Instalacion, ElTelefonoDecideConElPaqueteRecibido) {
  const auto& c = GetParam();
  Telefono t = simulador::telefono_de_muestra(S);
  c.preparar(t);
  // preparar runs before agregar, so the phone is added already in its prepared state.
  sim.agregar(t);
  std::vector<std::string> argumentos{"-s", S, "install"};
  argumentos.insert(argumentos.end(), c.opciones.begin(), c.opciones.end());
  argumentos.push_back(c.paquete);

  Corrida r = adb(argumentos);

  EXPECT_EQ(r.codigo, c.codigo) << r.salida << r.error;
  EXPECT_NE(r.salida.find(c.salida), std::string::npos) << r.salida;
  if (c.error.empty()) EXPECT_EQ(r.error, "");
  else EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  // Compares the optionals, so an unexpected install fails a row that expects nullopt.
  EXPECT_EQ(sim.telefono(S)->version_agente, c.version);
}

INSTANTIATE_TEST_SUITE_P(Agente, Instalacion, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return info.param.nombre; });

TEST_F(ConSimulador, LaInstalacionLlegaComoFlujoConSuTamano) {
  sim.agregar(simulador::telefono_de_muestra(S));
  ASSERT_EQ(adb({"-s", S, "install", "-t", "-r", "-g", APK_INCLUIDO}).codigo, 0);
  auto tamano = std::to_string(apoyo::leer_archivo(APK_INCLUIDO).size());
  // A streamed install is one exec request that carries the package's byte count after -S. The
  // client then streams exactly that many bytes.
  EXPECT_EQ(pares(), pedidos_de_un_comando("exec:cmd package 'install' '-t' '-r' '-g' -S " + tamano));
}

TEST_F(ConSimulador, UnTelefonoAntiguoRecibeElPaqueteEmpujadoYLoBorraDespues) {
  Telefono t = simulador::telefono_de_muestra(S);
  t.protocolo_antiguo = true;
  sim.agregar(t);
  Corrida r = adb({"-s", S, "install", "-t", "-r", "-g", APK_INCLUIDO});
  ASSERT_EQ(r.codigo, 0) << r.error;
  std::vector<std::string> servicios;
  // Only requests aimed at the phone are kept; host requests carry an empty serial.
  for (const auto& p : pedidos())
    if (!p.serial.empty()) servicios.push_back(p.servicio);
  EXPECT_EQ(servicios,
            (std::vector<std::string>{"sync:", "shell:pm 'install' '-t' '-r' '-g' '/data/local/tmp/agente.apk'",
                                      "shell:rm '/data/local/tmp/agente.apk' </dev/null"}));
  // The pushed file is removed after pm installs it, leaving the phone with no files.
  EXPECT_TRUE(sim.telefono(S)->archivos.empty());
}

TEST_F(ConSimulador, UnPaqueteQueNoEsElAgenteNoSeInstala) {
  sim.agregar(simulador::telefono_de_muestra(S));
  apoyo::CarpetaTemporal carpeta;
  auto ruta = carpeta.ruta() / "otro.apk";
  // A file whose contents are not a package must be refused with INSTALL_PARSE_FAILED_NOT_APK.
  apoyo::escribir_archivo(ruta, "no es un paquete");
  Corrida r = adb({"-s", S, "install", "-t", "-r", "-g", ruta.string()});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_NE(r.error.find("Failure [INSTALL_PARSE_FAILED_NOT_APK: "), std::string::npos) << r.error;
}

// From a clean phone to a managed one, and what that changes.
TEST_F(ConSimulador, ElAgenteInstaladoSeVuelveDuenoYYaNoSePuedeQuitar) {
  sim.agregar(simulador::telefono_de_muestra(S));
  const std::vector<std::string> dueno{"-s", S, "shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO};
  // With no agent installed, the receiver is an unknown admin, so dpm fails and the client exits
  // 255.
  Corrida sin_agente = adb(dueno);
  EXPECT_EQ(sin_agente.codigo, 255);
  EXPECT_NE(sin_agente.error.find("java.lang.IllegalArgumentException: Unknown admin: ComponentInfo{" +
                                  std::string(simulador::RECEPTOR_DUENO) + "}"),
            std::string::npos);

  ASSERT_EQ(adb({"-s", S, "install", "-t", "-r", "-g", APK_INCLUIDO}).codigo, 0);
  // Installing alone does not make the agent the owner.
  EXPECT_EQ(adb({"-s", S, "shell", "dumpsys", "device_policy"}).salida.find("Device Owner"), std::string::npos);
  ASSERT_EQ(adb(dueno).codigo, 0);
  EXPECT_NE(
      adb({"-s", S, "shell", "dumpsys", "device_policy"})
          .salida.find("  Device Owner: \n    admin=ComponentInfo{" + std::string(simulador::RECEPTOR_DUENO) + "}\n"),
      std::string::npos);

  // A second attempt fails because the owner is already set, and the owner cannot be uninstalled.
  Corrida otra_vez = adb(dueno);
  EXPECT_EQ(otra_vez.codigo, 255);
  EXPECT_NE(otra_vez.error.find("device owner is already set"), std::string::npos) << otra_vez.error;
  Corrida quitar = adb({"-s", S, "uninstall", P});
  EXPECT_EQ(quitar.codigo, 1);
  EXPECT_EQ(quitar.salida, "Failure [DELETE_FAILED_DEVICE_POLICY_MANAGER]\n");
  // Updating the managed agent is allowed.
  EXPECT_EQ(adb({"-s", S, "install", "-t", "-r", "-g", APK_NUEVO}).codigo, 0);
  EXPECT_EQ(sim.telefono(S)->version_agente, 141u);
}

// One reason Android refuses a device owner, with the exact message it gives.
struct CasoDueno {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::string motivo;
  friend void PrintTo(const CasoDueno& c, std::ostream* os) { *os << c.nombre; }
};

class DuenoRechazado : public ConSimulador, public ::testing::WithParamInterface<CasoDueno> {};

TEST_P(DuenoRechazado, AndroidExplicaPorQueYNadaCambia) {
  Telefono t = simulador::telefono_de_muestra(S);
  // The agent is installed, so only what preparar changes can make the phone refuse.
  t.version_agente = 140;
  GetParam().preparar(t);
  sim.agregar(t);
  Corrida r = adb({"-s", S, "shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO});
  EXPECT_EQ(r.codigo, 255);
  EXPECT_EQ(r.salida, "");
  // rfind with position 0 checks that stderr starts with the exception header, the reason, and the
  // first stack frame line.
  EXPECT_EQ(r.error.rfind("Exception occurred while executing 'set-device-owner':\njava.lang.IllegalStateException: " +
                              GetParam().motivo + "\n\tat ",
                          0),
            0u)
      << r.error;
  // The owner must be what preparar left: empty, or the other package.
  EXPECT_EQ(sim.telefono(S)->dueno, t.dueno);
}

INSTANTIATE_TEST_SUITE_P(
    Agente, DuenoRechazado,
    ::testing::Values(
        CasoDueno{"cuentas", [](Telefono& t) { t.cuentas = 1; },
                  "Not allowed to set the device owner because there are already some accounts on the device."},
        CasoDueno{"usuarios", [](Telefono& t) { t.usuarios = 2; },
                  "Not allowed to set the device owner because there are already several users on the device."},
        CasoDueno{"otro_dueno", [](Telefono& t) { t.dueno = "com.example.mdm"; },
                  "Trying to set the device owner, but device owner is already set."}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace instalacion_test
