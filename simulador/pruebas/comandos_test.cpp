// Each shell command line the program runs on a phone, through the real
// adb client: the exact service string the client sends, and the exact
// output and exit code the client hands back.
#include <functional>

#include "con_simulador.hpp"

namespace comandos_test {

using namespace prueba;
using simulador::Telefono;

namespace {

// One shell line with five answers separated by "@@" lines. The last answer is the grep count,
// which also sets the line's exit code.
const std::string ASISTENTE =
    "settings get secure user_setup_complete; echo @@; getprop sys.usb.state; echo @@; "
    "getprop persist.security.adbinstall; echo @@; getprop persist.security.adbinput; echo @@; "
    "dumpsys account 2>/dev/null | grep -c 'Account {'";
// Each getprop prints one line, empty when the property is unset, so clearing nombre_comercial in
// solo_el_modelo leaves two empty lines before the model.
const std::string MODELO =
    "getprop ro.product.marketname; getprop ro.product.vendor.marketname; getprop ro.product.model";
// The line the client prints before a broadcast's result, used by the consulta row.
const std::string INTENTO =
    "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 "
    "cmp=work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver (has extras) }\n";

// One shell command: how to prepare the phone, what to run, and what must come back.
struct Caso {
  std::string nombre;
  std::function<void(Telefono&)> preparar;
  std::vector<std::string> argumentos;  // after "-s S"
  // The exact service the client must send to the phone, checked as the last of four requests.
  std::string servicio;
  std::string salida;  // exact, unless `contiene`
  // When true, salida only has to appear somewhere in stdout, which suits long dumpsys listings.
  bool contiene = false;
  // Empty means stderr must be empty; otherwise it only has to contain this text.
  std::string error;  // expected within stderr
  int codigo = 0;
  // Makes gtest print only the case name when reporting a parameter.
  friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }
};

// Installs the agent at version 140, the versionCode that version_del_agente expects in the
// dumpsys output.
void con_agente(Telefono& t) { t.version_agente = 140; }
void nada(Telefono&) {}

// Arguments after "shell" reach the phone joined by spaces under "shell,v2,raw:". The uninstall
// rows become "shell,v2:cmd package" with each argument single-quoted.
const Caso CASOS[] = {
    {"eco", nada, {"shell", "echo", "ok"}, "shell,v2,raw:echo ok", "ok\n"},
    {"fabricante",
     nada,
     {"shell", "getprop", "ro.product.manufacturer"},
     "shell,v2,raw:getprop ro.product.manufacturer",
     "samsung\n"},
    {"version_de_android",
     [](Telefono& t) { t.version_android = "10"; },
     {"shell", "getprop", "ro.build.version.release"},
     "shell,v2,raw:getprop ro.build.version.release",
     "10\n"},
    {"nombre_comercial", nada, {"shell", MODELO}, "shell,v2,raw:" + MODELO, "Galaxy A52\n\nSM-A525M\n"},
    {"solo_el_modelo",
     [](Telefono& t) { t.nombre_comercial = ""; },
     {"shell", MODELO},
     "shell,v2,raw:" + MODELO,
     "\n\nSM-A525M\n"},
    {"agente_y_paquete_parecido",
     [](Telefono& t) { con_agente(t), t.otros_paquetes = {P + ".ayuda"}; },
     {"shell", "pm", "list", "packages", P},
     "shell,v2,raw:pm list packages " + P,
     "package:" + P + ".ayuda\npackage:" + P + "\n"},
    {"ruta_del_agente",
     con_agente,
     {"shell", "pm", "path", P},
     "shell,v2,raw:pm path " + P,
     "package:/data/app/~~Jq3xK1bX0xq8k2Lw5cQ9Zw==/" + P + "-Hq7tYv2mW4nRkz0aQd1sLg==/base.apk\n"},
    {"sin_agente", nada, {"shell", "pm", "list", "packages", P}, "shell,v2,raw:pm list packages " + P, ""},
    {"dueno",
     [](Telefono& t) { con_agente(t), t.dueno = P; },
     {"shell", "dumpsys", "device_policy"},
     "shell,v2,raw:dumpsys device_policy",
     "  Device Owner: \n    admin=ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}\n",
     true},
    {"version_del_agente",
     con_agente,
     {"shell", "dumpsys", "package", P},
     "shell,v2,raw:dumpsys package " + P,
     "\n    versionCode=140 minSdk=29 targetSdk=34\n",
     true},
    {"bateria",
     [](Telefono& t) { t.bateria = 14; },
     {"shell", "dumpsys", "battery"},
     "shell,v2,raw:dumpsys battery",
     "\n  level: 14\n",
     true},
    {"desbloqueo_oem",
     [](Telefono& t) { t.oem_desbloqueado = true; },
     {"shell", "settings", "get", "global", "oem_unlock_allowed"},
     "shell,v2,raw:settings get global oem_unlock_allowed",
     "1\n"},
    {"asistente",
     [](Telefono& t) { t.instalar_via_usb = "1", t.depuracion_seguridad = "0", t.cuentas = 2; },
     {"shell", ASISTENTE},
     "shell,v2,raw:" + ASISTENTE,
     "1\n@@\nmtp,adb\n@@\n1\n@@\n0\n@@\n2\n"},
    // grep -c counts no line, so the whole line exits 1 as on a phone.
    {"asistente_sin_cuentas",
     [](Telefono& t) { t.setup_terminado = false, t.modo_usb = "adb"; },
     {"shell", ASISTENTE},
     "shell,v2,raw:" + ASISTENTE,
     "0\n@@\nadb\n@@\n\n@@\n\n@@\n0\n",
     false,
     "",
     1},
    {"exencion",
     con_agente,
     {"shell", "dumpsys", "deviceidle", "whitelist", "+" + P},
     "shell,v2,raw:dumpsys deviceidle whitelist +" + P,
     "Added: " + P + "\n"},
    {"lista_blanca",
     [](Telefono& t) { con_agente(t), t.exentos = {P}; },
     {"shell", "dumpsys", "deviceidle", "whitelist"},
     "shell,v2,raw:dumpsys deviceidle whitelist",
     "\nuser," + P + ",10234\n",
     true},
    {"hacer_dueno",
     con_agente,
     {"shell", "dpm", "set-device-owner", simulador::RECEPTOR_DUENO},
     std::string("shell,v2,raw:dpm set-device-owner ") + simulador::RECEPTOR_DUENO,
     "Success: Device owner set to package ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}\n"
     "Active admin set to component {work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}\n"},
    {"consulta",
     con_agente,
     {"shell", "am", "broadcast", "-a", simulador::ACCION_ALTA, "-n", simulador::RECEPTOR_ALTA,
      "--include-stopped-packages", "--ez", "consulta", "true"},
     std::string("shell,v2,raw:am broadcast -a ") + simulador::ACCION_ALTA + " -n " + simulador::RECEPTOR_ALTA +
         " --include-stopped-packages --ez consulta true",
     INTENTO + "Broadcast completed: result=4\n"},
    {"desinstalar", con_agente, {"uninstall", P}, "shell,v2:cmd package 'uninstall' '" + P + "'", "Success\n"},
    {"desinstalar_sin_agente",
     nada,
     {"uninstall", P},
     "shell,v2:cmd package 'uninstall' '" + P + "'",
     "Failure [DELETE_FAILED_INTERNAL_ERROR]\n",
     false,
     "",
     1},
    {"comando_desconocido",
     nada,
     {"shell", "wm", "size"},
     "shell,v2,raw:wm size",
     "",
     false,
     "/system/bin/sh: wm: inaccessible or not found\n",
     127},
};

class Comandos : public ConSimulador, public ::testing::WithParamInterface<Caso> {};

TEST_P(Comandos, ElClienteRecibeLoQueElTelefonoContesta) {
  const Caso& c = GetParam();
  // Each case starts from a fresh sample phone. preparar runs before agregar, so the simulator
  // only ever sees the final state.
  Telefono t = simulador::telefono_de_muestra(S);
  c.preparar(t);
  sim.agregar(t);
  // The same serial S is the one pedidos_de_un_comando expects in the transport and command
  // requests.
  std::vector<std::string> argumentos{"-s", S};
  argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());

  Corrida r = adb(argumentos);

  // On a mismatch, stderr is streamed so the client's complaint shows in the failure.
  EXPECT_EQ(r.codigo, c.codigo) << r.error;
  if (c.contiene) EXPECT_NE(r.salida.find(c.salida), std::string::npos) << r.salida;
  else EXPECT_EQ(r.salida, c.salida);
  if (c.error.empty()) EXPECT_EQ(r.error, "");
  else EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  // The whole transcript is compared, so any extra, missing or reordered request from the client
  // fails the case.
  EXPECT_EQ(pares(), pedidos_de_un_comando(c.servicio));
}

// Case names become test names, so each nombre must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Telefono, Comandos, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace comandos_test
