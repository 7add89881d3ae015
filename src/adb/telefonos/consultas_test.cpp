// Each phone query through the real client: what reaches the phone, and
// how its answer is read.
#include "prueba_telefonos.hpp"

namespace consultas_test {

namespace {

using prueba::ConTelefonos;
using prueba::S;
using simulador::Falla;
using simulador::Simulador;
using simulador::TipoFalla;

// Optional numbers become text so that every row compares a single string; an empty optional reads
// as "nada".
std::string numero(std::optional<std::uint64_t> n) { return n ? std::to_string(*n) : "nada"; }

// One row of the table holds a preparation of the simulator, a query turned into text, the text
// expected, and the phone-side services expected for S.
struct Consulta {
  std::string nombre;
  std::function<void(Simulador&)> preparar;
  std::function<std::string(const ContextoAdb&)> preguntar;
  std::string respuesta;
  std::vector<std::string> en_el_telefono;  // the phone-side command lines, in order
};

// The fixture's simulator `sim`, its context `c` and its recording of services come from
// ConTelefonos; the test parameter is one Consulta.
class Consultas : public ConTelefonos, public ::testing::WithParamInterface<Consulta> {};

TEST_P(Consultas, LoQueSePideYComoSeLee) {
  sim.agregar(simulador::telefono_de_muestra(S));
  // The preparation runs after the sample phone is added, since it changes that phone or schedules
  // its failures.
  GetParam().preparar(sim);
  EXPECT_EQ(GetParam().preguntar(c), GetParam().respuesta);
  // An empty expected list means no shell service reached the phone, as for an unauthorized or
  // absent phone, or for a lookup that only asks the server.
  EXPECT_EQ(servicios_de(S), GetParam().en_el_telefono);
}

void nada(Simulador&) {}
// Wraps a change to the phone S as a preparation.
auto cambiar(std::function<void(simulador::Telefono&)> cambio) {
  return [cambio](Simulador& s) { s.cambiar(S, cambio); };
}
auto fallar(Falla f) {
  return [f](Simulador& s) {
    // Before the failure, the agent is installed at 140 and is device owner, so a dump that could
    // be read would give Nuestro. Desconocido or Suelto therefore show that the failure decided
    // the answer.
    s.cambiar(S, [](simulador::Telefono& t) { t.version_agente = 140, t.dueno = simulador::PAQUETE_AGENTE; });
    s.programar_falla(f);
  };
}

// The services the client opens on the phone, as the simulator records them, each prefixed with
// "shell,v2,raw:".
const std::string ECO = "shell,v2,raw:echo ok";
// The model query's three getprop calls travel as a single service.
const std::string MODELO =
    "shell,v2,raw:getprop ro.product.marketname; getprop ro.product.vendor.marketname; getprop ro.product.model";
const std::string PAQUETES = "shell,v2,raw:pm list packages work.brenik.morvasta";
const std::string POLITICAS = "shell,v2,raw:dumpsys device_policy";

auto eco = [](const ContextoAdb& c) { return responde_eco(c, S) ? "si" : "no"; };
auto fabricante = [](const ContextoAdb& c) { return leer_propiedad(c, S, "ro.product.manufacturer"); };
auto modelo = [](const ContextoAdb& c) { return leer_modelo_comercial(c, S); };
auto agente = [](const ContextoAdb& c) { return texto_de(estado_del_agente(c, S)); };
auto version = [](const ContextoAdb& c) { return numero(version_instalada_del_agente(c, S)); };
auto bateria = [](const ContextoAdb& c) {
  auto n = nivel_de_bateria(c, S);
  // The 0-255 level is widened so that numero can be reused.
  return numero(n ? std::optional<std::uint64_t>(*n) : std::nullopt);
};
// Takes the serial as a parameter so that a row can look up one that is only a prefix of S.
auto buscar = [](const std::string& serial) {
  return [serial](const ContextoAdb& c) {
    auto e = buscar_dispositivo(c, serial);
    return e ? e->serial + " " + e->estado : "nada";
  };
};

// SoloUnPaqueteDeNombreMasLargo shows that a longer package sharing the agent's name does not
// count as installed. BateriaImposible shows that a level of 300 reads as nothing. ListadoCortado
// shows that a cut stream with a clean exit is Desconocido, while ListadoFallido, with the agent
// installed, falls back to Suelto. Each row is named by its `nombre`.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Consultas,
    ::testing::Values(
        Consulta{"Eco", nada, eco, "si", {ECO}},
        Consulta{"EcoSinPermiso", cambiar([](auto& t) { t.estado = "unauthorized"; }), eco, "no", {}},
        Consulta{"EcoQueFalla",
                 [](Simulador& s) {
                   // A failure of kind salida on the echo run: the service is still recorded, yet
                   // the answer is "no".
                   s.programar_falla({"", "echo", TipoFalla::salida, "", "error: closed\n", 1, 1});
                 },
                 eco,
                 "no",
                 {ECO}},
        Consulta{"Fabricante", nada, fabricante, "samsung", {"shell,v2,raw:getprop ro.product.manufacturer"}},
        Consulta{"VersionDeAndroid",
                 nada,
                 [](const ContextoAdb& c) { return leer_propiedad(c, S, "ro.build.version.release"); },
                 "13",
                 {"shell,v2,raw:getprop ro.build.version.release"}},
        Consulta{"PropiedadDeUnAusente", cambiar([](auto& t) { t.estado = "ausente"; }), fabricante, "", {}},
        Consulta{"NombreComercial", nada, modelo, "Galaxy A52", {MODELO}},
        Consulta{"NombreDelProveedor",
                 cambiar([](auto& t) { t.nombre_comercial = "", t.nombre_comercial_proveedor = "Galaxy A52 5G"; }),
                 modelo,
                 "Galaxy A52 5G",
                 {MODELO}},
        Consulta{"ModeloTecnico", cambiar([](auto& t) { t.nombre_comercial = ""; }), modelo, "SM-A525M", {MODELO}},
        Consulta{"AgenteLimpio", nada, agente, "Limpio", {PAQUETES, POLITICAS}},
        Consulta{"SoloUnPaqueteDeNombreMasLargo",
                 cambiar([](auto& t) { t.otros_paquetes = {"work.brenik.morvasta.x"}; }),
                 agente,
                 "Limpio",
                 {PAQUETES, POLITICAS}},
        Consulta{
            "AgenteSuelto", cambiar([](auto& t) { t.version_agente = 140; }), agente, "Suelto", {PAQUETES, POLITICAS}},
        Consulta{"AgenteNuestro",
                 cambiar([](auto& t) { t.version_agente = 140, t.dueno = simulador::PAQUETE_AGENTE; }),
                 agente,
                 "Nuestro",
                 {PAQUETES, POLITICAS}},
        Consulta{"OtroDueno",
                 cambiar([](auto& t) { t.otros_paquetes = {"com.example.mdm"}, t.dueno = "com.example.mdm"; }),
                 agente,
                 "Ajeno(\"com.example.mdm\")",
                 {PAQUETES, POLITICAS}},
        // The client exits 0 on a cut stream: the empty listing is unreadable,
        // not a phone without owner.
        Consulta{"ListadoCortado",
                 fallar({"", "dumpsys device_policy", TipoFalla::corte, "", "", 0, 1}),
                 agente,
                 "Desconocido",
                 {PAQUETES, POLITICAS}},
        Consulta{"ListadoFallido",
                 fallar({"", "dumpsys device_policy", TipoFalla::salida, "", "boom\n", 1, 1}),
                 agente,
                 "Suelto",
                 {PAQUETES, POLITICAS}},
        Consulta{"ListadoYPaquetesFallidos",
                 [](Simulador& s) {
                   // The agent is installed at 140 but is not owner. With the package listing also
                   // failing, the install cannot be seen, so the failed dump gives Desconocido
                   // rather than Suelto.
                   s.cambiar(S, [](simulador::Telefono& t) { t.version_agente = 140; });
                   s.programar_falla({"", "pm list", TipoFalla::salida, "", "boom\n", 1, 1});
                   s.programar_falla({"", "dumpsys device_policy", TipoFalla::salida, "", "boom\n", 1, 1});
                 },
                 agente,
                 "Desconocido",
                 {PAQUETES, POLITICAS}},
        Consulta{"VersionInstalada",
                 cambiar([](auto& t) { t.version_agente = 141; }),
                 version,
                 "141",
                 {"shell,v2,raw:dumpsys package work.brenik.morvasta"}},
        Consulta{"SinVersion", nada, version, "nada", {"shell,v2,raw:dumpsys package work.brenik.morvasta"}},
        Consulta{"Bateria", cambiar([](auto& t) { t.bateria = 42; }), bateria, "42", {"shell,v2,raw:dumpsys battery"}},
        Consulta{"BateriaImposible",
                 cambiar([](auto& t) { t.bateria = 300; }),
                 bateria,
                 "nada",
                 {"shell,v2,raw:dumpsys battery"}},
        Consulta{"BuscarElTelefono",
                 cambiar([](auto& t) { t.estado = "unauthorized"; }),
                 buscar(S),
                 "R58N123ABC unauthorized",
                 {}},
        Consulta{"BuscarOtro", nada, buscar("R58N"), "nada", {}}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(ConTelefonos, BuscarPideLaListaCorta) {
  sim.agregar(simulador::telefono_de_muestra(S));
  // ASSERT stops the test here, so the service check below only runs once the phone was found.
  ASSERT_TRUE(buscar_dispositivo(c, S));
  // Only the short listing reaches the server, and no phone service is opened.
  EXPECT_EQ(servicios_del_servidor(), std::vector<std::string>{"host:devices"});
}

}  // namespace

}  // namespace consultas_test
