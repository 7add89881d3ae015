// Installing, promoting and removing the agent through the real client,
// with the phones' refusals in their modern and legacy wording, and the
// waits for a phone that left the cable (on a fake clock).
#include "prueba_telefonos.hpp"

namespace instalacion_test {

namespace {

using namespace std::chrono_literals;
using prueba::ConAgente;
using prueba::S;
using simulador::Telefono;

const std::filesystem::path APK = std::filesystem::path(RECURSOS_DE_PRUEBA) / "agente.apk";
const std::string RESTRINGIDO = "INSTALL_FAILED_USER_RESTRICTED: Install canceled by user";

std::size_t contar(const std::vector<std::string>& servicios, std::string_view parte) {
  return static_cast<std::size_t>(std::count_if(
      servicios.begin(), servicios.end(), [&](const std::string& s) { return s.find(parte) != std::string::npos; }));
}

std::string primer_parrafo(const std::string& texto) { return texto.substr(0, texto.find("\n\n")); }

// ---- Install --------------------------------------------------------------------

struct Instalacion {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::string problema;  // "" when it installs
  bool conflicto = false;
  TipoDeFallo tipo = TipoDeFallo::otro;
  std::size_t instalaciones = 1;  // install requests that reached the phone
};

class Instalar : public ConAgente, public ::testing::WithParamInterface<Instalacion> {};

TEST_P(Instalar, ConLasPalabrasDelTelefono) {
  const auto& caso = GetParam();
  agregar(caso.preparar);
  auto r = instalar_agente(ca, S, APK);
  EXPECT_EQ(contar(servicios_de(S), "'install'"), caso.instalaciones);
  if (caso.problema.empty()) {
    ASSERT_TRUE(r) << describir_error_adb(r.error());
    EXPECT_EQ(sim.telefono(S)->version_agente, 140u);
    return;
  }
  ASSERT_FALSE(r);
  const std::string descripcion = describir_error_adb(r.error());
  EXPECT_EQ(primer_parrafo(explicar_fallo_de_instalacion(descripcion)), caso.problema) << descripcion;
  EXPECT_EQ(es_conflicto_de_version(descripcion), caso.conflicto) << descripcion;
  EXPECT_EQ(tipo_de_fallo(r.error()), caso.tipo) << descripcion;
}

const std::string BLOQUEADO = "El teléfono está bloqueando las instalaciones por cable.";
const std::string OTRA_VERSION = "El teléfono tiene puesta otra versión de nuestra aplicación y no se deja reemplazar.";

INSTANTIATE_TEST_SUITE_P(
    Tabla, Instalar,
    ::testing::Values(
        Instalacion{"Nuevo", [](Telefono&) {}, ""},
        Instalacion{"Restringido", [](Telefono& t) { t.rechazo_instalacion = RESTRINGIDO; }, BLOQUEADO},
        // Old phones print the refusal and the client exits 0.
        Instalacion{"RestringidoConCodigoCero",
                    [](Telefono& t) { t.protocolo_antiguo = true, t.rechazo_instalacion = RESTRINGIDO; }, BLOQUEADO},
        Instalacion{"VersionMasNueva", [](Telefono& t) { t.version_agente = 141; }, OTRA_VERSION, true},
        Instalacion{"VersionMasNuevaConCodigoCero",
                    [](Telefono& t) { t.protocolo_antiguo = true, t.version_agente = 141; }, OTRA_VERSION, true},
        Instalacion{"NoConoceG", [](Telefono& t) { t.acepta_permisos = false; }, "", false, TipoDeFallo::otro, 2},
        Instalacion{"NoConoceGYRestringido",
                    [](Telefono& t) { t.acepta_permisos = false, t.rechazo_instalacion = RESTRINGIDO; }, BLOQUEADO,
                    false, TipoDeFallo::otro, 2},
        Instalacion{"TelefonoAusente", [](Telefono& t) { t.estado = "ausente"; },
                    "Se cortó la conexión con el teléfono mientras se instalaba.", false, TipoDeFallo::perdida, 0},
        Instalacion{"SinPermiso", [](Telefono& t) { t.estado = "unauthorized"; },
                    "El teléfono retiró el permiso en medio de la instalación.", false, TipoDeFallo::perdida, 0}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(ConAgente, UnRechazoConCodigoCeroEsUnFalloConLoQueDijoElTelefono) {
  agregar([](Telefono& t) { t.protocolo_antiguo = true, t.rechazo_instalacion = RESTRINGIDO; });
  auto r = instalar_agente(ca, S, APK);
  ASSERT_FALSE(r);
  const auto* codigo = std::get_if<ErrorAdbCodigo>(&r.error());
  ASSERT_NE(codigo, nullptr);
  EXPECT_EQ(codigo->salida.codigo, 0);
  // The push and its progress line come first.
  EXPECT_TRUE(describir_error_adb(r.error()).ends_with("\nFailure [INSTALL_FAILED_USER_RESTRICTED]"))
      << describir_error_adb(r.error());
}

// ---- Device owner and undo --------------------------------------------------------

struct Dueno {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::string problema;
};

class HacerDueno : public ConAgente, public ::testing::WithParamInterface<Dueno> {};

TEST_P(HacerDueno, ElTelefonoSeNiega) {
  agregar([&](Telefono& t) {
    t.version_agente = 140;
    GetParam().preparar(t);
  });
  auto r = hacer_dueno(ca, S);
  ASSERT_FALSE(r);
  EXPECT_EQ(primer_parrafo(explicar_fallo_de_dueno(describir_error_adb(r.error()))), GetParam().problema)
      << describir_error_adb(r.error());
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, HacerDueno,
    ::testing::Values(
        Dueno{"Cuentas", [](Telefono& t) { t.cuentas = 2; },
              "El teléfono tiene una cuenta puesta (Google, Samsung o Mi) y por eso Android no deja instalarle el "
              "candado."},
        Dueno{"Usuarios", [](Telefono& t) { t.usuarios = 2; },
              "El teléfono tiene más de un usuario creado, por ejemplo un perfil de invitado, y Android no permite "
              "poner el candado así."},
        Dueno{"OtroDueno", [](Telefono& t) { t.otros_paquetes = {"com.example.mdm"}, t.dueno = "com.example.mdm"; },
              "Este teléfono ya tiene un administrador instalado."},
        Dueno{"SinAgente", [](Telefono& t) { t.version_agente.reset(); },
              "La aplicación se instaló, pero el teléfono todavía no la reconoce."},
        Dueno{"TelefonoAusente", [](Telefono& t) { t.estado = "ausente"; },
              "Se cortó la conexión con el teléfono justo al final."}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(ConAgente, ElDuenoQuedaPuestoYSeDevuelveLoQueDijo) {
  agregar();
  ASSERT_TRUE(instalar_agente(ca, S, APK));
  auto r = hacer_dueno(ca, S);
  ASSERT_TRUE(r) << describir_error_adb(r.error());
  const std::string componente = "ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}";
  EXPECT_EQ(*r, "Success: Device owner set to package " + componente +
                    "\nActive admin set to component {work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}");
  EXPECT_EQ(estado_del_agente(ca, S).clase, EstadoAgente::Nuestro);
}

TEST_F(ConAgente, ConCuentasSeNiegaYDeshacerDejaElTelefonoLimpio) {
  agregar([](Telefono& t) { t.cuentas = 1; });
  ASSERT_TRUE(instalar_agente(ca, S, APK));
  ASSERT_FALSE(hacer_dueno(ca, S));
  sim.borrar_transcripcion();
  EXPECT_EQ(deshacer_instalacion(ca, S), Deshecho::limpio);
  EXPECT_EQ(contar(servicios_de(S), "uninstall"), 1u);
  EXPECT_EQ(estado_del_agente(ca, S).clase, EstadoAgente::Limpio);
  EXPECT_TRUE(pausas().empty());
}

// The owner is read first: a phone our agent owns is never sent a removal.
TEST_F(ConAgente, DeshacerNoTocaUnTelefonoQueYaEsNuestro) {
  agregar([](Telefono& t) { t.version_agente = 140, t.dueno = simulador::PAQUETE_AGENTE; });
  EXPECT_EQ(deshacer_instalacion(ca, S), Deshecho::es_nuestro);
  EXPECT_EQ(contar(servicios_de(S), "uninstall"), 0u);
  EXPECT_EQ(sim.telefono(S)->version_agente, 140u);
  EXPECT_TRUE(pausas().empty());
}

TEST_F(ConAgente, UnaQuitadaRechazadaSeRepiteUnaVez) {
  agregar([](Telefono& t) { t.version_agente = 140; });
  sim.programar_falla({"", "cmd package 'uninstall'", simulador::TipoFalla::salida,
                       "Failure [DELETE_FAILED_INTERNAL_ERROR]\n", "", 1, 0});
  EXPECT_EQ(deshacer_instalacion(ca, S), Deshecho::quedo_instalada);
  EXPECT_EQ(contar(servicios_de(S), "uninstall"), 2u);
}

struct Ausencia {
  std::string nombre;
  std::chrono::seconds duracion;
  Deshecho deshecho;
  std::size_t quitadas;      // removals that reached the phone
  std::int64_t esperado_ms;  // the wait for the phone
};

class DeshacerSinElTelefono : public ConAgente, public ::testing::WithParamInterface<Ausencia> {};

// Nothing is sent to a phone that is away (the client would hold the
// removal and run it the moment the phone returns): it is waited for.
TEST_P(DeshacerSinElTelefono, NadaHastaQueVuelva) {
  agregar([](Telefono& t) { t.version_agente = 140; });
  sim.ausentar(S, GetParam().duracion);
  std::int64_t antes = esperas.monotono_ms();
  EXPECT_EQ(deshacer_instalacion(ca, S), GetParam().deshecho);
  EXPECT_EQ(contar(servicios_del_servidor(), "wait-for"), 0u);
  EXPECT_EQ(contar(servicios_de(S), "uninstall"), GetParam().quitadas);
  EXPECT_EQ(esperas.monotono_ms() - antes, GetParam().esperado_ms);
  EXPECT_EQ(sim.telefono(S)->version_agente.has_value(), GetParam().deshecho != Deshecho::limpio);
}

INSTANTIATE_TEST_SUITE_P(Tabla, DeshacerSinElTelefono,
                         ::testing::Values(
                             // Lookups every 0.8 s until 30 s have passed; no removal at all.
                             Ausencia{"NoVuelve", 1h, Deshecho::sin_telefono, 0, 30'400},
                             // Seen back by the lookup at 10.4 s, read, then removed.
                             Ausencia{"VuelveALos10", 10s, Deshecho::limpio, 1, 10'400 + 1200}),
                         [](const auto& info) { return info.param.nombre; });

// ---- Waiting for a phone ----------------------------------------------------------

struct Espera {
  std::string nombre;
  std::optional<std::chrono::seconds> ausencia;  // nothing: it never left
  std::string vuelve_como;
  bool volvio;
  std::int64_t esperado_ms;  // the time the wait took on the fake clock
};

class EsperarTelefono : public ConAgente, public ::testing::WithParamInterface<Espera> {};

TEST_P(EsperarTelefono, HastaNoventaSegundos) {
  const auto& caso = GetParam();
  agregar();
  if (caso.ausencia) sim.ausentar(S, *caso.ausencia, caso.vuelve_como);
  std::int64_t antes = esperas.monotono_ms();
  EXPECT_EQ(esperar_telefono(ca, S, 90), caso.volvio);
  EXPECT_EQ(esperas.monotono_ms() - antes, caso.esperado_ms);
  auto todas = pausas();
  std::size_t lookups = contar(servicios_del_servidor(), "host:devices");
  EXPECT_EQ(lookups, todas.size());  // one pause after every lookup
  if (caso.volvio) {
    EXPECT_EQ(todas.back(), 1200);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabla, EsperarTelefono,
                         ::testing::Values(
                             // One lookup, then a pause for the phone to settle.
                             Espera{"YaEsta", std::nullopt, "device", true, 1200},
                             // Back at 30 s: seen by the lookup at 30.4 s.
                             Espera{"VuelveALos30", 30s, "device", true, 30'400 + 1200},
                             // The last lookup starts at 89.6 s; none starts at 90.4 s.
                             Espera{"VuelveTarde", 100s, "device", false, 90'400},
                             // Back but asking for the operator's permission until the end.
                             Espera{"VuelveSinPermiso", 5s, "unauthorized", false, 90'400}),
                         [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace instalacion_test
