// The agent and what Android does around it: device owner (dpm and the
// device-policy dump), the enrolment broadcasts and the battery whitelist.
#include <algorithm>
#include <utility>

#include "shell.hpp"

namespace simulador::detalle {
namespace {

std::string componente(const std::string& receptor) { return "ComponentInfo{" + receptor + "}"; }

// A phone owned by the agent names its known receiver; any other owner gets its package followed
// by "/.AdminReceiver".
std::string receptor_del_dueno(const Telefono& t) {
  return t.dueno == PAQUETE_AGENTE ? RECEPTOR_DUENO : t.dueno + "/.AdminReceiver";
}

// An empty output, this text on the error stream and exit code 255; the stack lines are the same
// for every refusal.
Respuesta excepcion(const std::string& orden, const std::string& tipo, const std::string& texto) {
  return {"",
          "Exception occurred while executing '" + orden + "':\n" + tipo + ": " + texto +
              "\n"
              "\tat "
              "com.android.server.devicepolicy.DevicePolicyManagerService.enforceCanSetDeviceOwnerLocked("
              "DevicePolicyManagerService.java:9144)\n"
              "\tat "
              "com.android.server.devicepolicy.DevicePolicyManagerService.setDeviceOwner(DevicePolicyManagerService."
              "java:8876)\n"
              "\tat "
              "com.android.server.devicepolicy.DevicePolicyManagerServiceShellCommand.runSetDeviceOwner("
              "DevicePolicyManagerServiceShellCommand.java:226)\n"
              "\tat android.os.BasicShellCommandHandler.exec(BasicShellCommandHandler.java:97)\n",
          255};
}

// One `am broadcast`; `consulta` and `boleto` come from extras with those keys, and `con_extras`
// turns on with any extra.
struct Difusion {
  std::string accion, destino;
  bool incluir_detenidos = false;
  std::optional<bool> consulta;
  std::optional<std::string> boleto;
  bool con_extras = false;
};

// Starts after "am broadcast"; -a and -n are skipped when nothing follows them, extras need both
// key and value, and other arguments are ignored.
Difusion leer_difusion(const Argumentos& args) {
  Difusion d;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool con_valor = i + 1 < args.size();
    if (a == "-a" && con_valor) d.accion = args[++i];
    else if (a == "-n" && con_valor) d.destino = args[++i];
    else if (a == "--include-stopped-packages") d.incluir_detenidos = true;
    else if ((a == "--ez" || a == "--es" || a == "--ei") && i + 2 < args.size()) {
      d.con_extras = true;
      const std::string& clave = args[i + 1];
      const std::string& valor = args[i + 2];
      if (a == "--ez" && clave == "consulta") d.consulta = valor == "true";
      if (a == "--es" && clave == "boleto") d.boleto = valor;
      i += 2;
    }
  }
  return d;
}

// The agent's receiver: the result code and data of one broadcast; ""
// when the ticket goes to the back end first.
std::string resultado_del_agente(Agente& a, const Difusion& d, bool con_registrador) {
  // A fixed code answers every broadcast; a silent agent always answers 0.
  if (a.codigo_fijo) return "result=" + std::to_string(*a.codigo_fijo);
  if (a.conducta == Conducta::silencioso) return "result=0";
  // A query answers 2 when registered, otherwise 4, carrying the stored rejection when there is
  // one.
  if (d.consulta && *d.consulta) {
    if (a.registrado) return "result=2";
    if (!a.rechazo.empty()) return "result=4, data=\"rechazado:" + a.rechazo + "\"";
    return "result=4";
  }
  if (d.boleto) {
    // The ticket it already took, handed over again because its answer
    // never reached the computer: taken, as before.
    if (a.registrado && !a.ultimo_boleto.empty() && a.ultimo_boleto == *d.boleto) return "result=1";
    // Registered with a different ticket: 2, and nothing changes.
    if (a.registrado) return "result=2";
    // While tickets are set to be refused, each one is stored as the rejection and answered with
    // 3.
    if (!a.rechazar_boletos.empty()) {
      a.rechazo = a.rechazar_boletos;
      return "result=3";
    }
    // With a registrar the ticket is parked in `boleto_en_camino` and cmd_am answers with the
    // broadcast still presenting; resultado_del_registro finishes it.
    if (con_registrador) {
      a.boleto_en_camino = *d.boleto;
      return "";
    }
    // Without a registrar the ticket is taken at once and any earlier rejection is cleared.
    a.registrado = true;
    a.rechazo.clear();
    a.ultimo_boleto = *d.boleto;
    return "result=1";
  }
  return "result=0";
}

}  // namespace

// Only `broadcast` is understood; the intent line is echoed first, as Android does.
Respuesta cmd_am(Contexto& c, const Argumentos& args) {
  if (args.size() < 2 || args[1] != "broadcast")
    return {"", "Error: unknown command '" + (args.size() > 1 ? args[1] : "") + "'\n", 255};
  Telefono& t = c.telefono;
  Difusion d = leer_difusion(args);
  std::string intento = "Broadcasting: Intent { act=" + d.accion +
                        " flg=" + (d.incluir_detenidos ? "0x400020" : "0x400000") +
                        (d.destino.empty() ? "" : " cmp=" + d.destino) + (d.con_extras ? " (has extras)" : "") + " }\n";
  // A freshly installed agent has never run, so only a broadcast that
  // includes stopped packages reaches it.
  bool llega = t.version_agente && d.destino == RECEPTOR_ALTA && d.accion == ACCION_ALTA && d.incluir_detenidos;
  // A mute agent prints only the intent line with no completion; a hung one leaves the command
  // hanging.
  if (llega && t.agente.conducta == Conducta::mudo) return con_salida(intento);
  if (llega && t.agente.conducta == Conducta::colgado) return {intento, "", 0, Fin::colgada};
  // A broadcast that does not reach the agent completes with 0.
  const std::string resultado = llega ? resultado_del_agente(t.agente, d, c.con_registrador) : "result=0";
  if (resultado.empty()) return {intento, "", 0, Fin::presentando};
  return con_salida(intento + "Broadcast completed: " + resultado + "\n");
}

// Finishes a parked ticket, taking it out of `boleto_en_camino`; a rejected registration still
// answers 1 and keeps the ticket, a rejected ticket answers 3, and no answer gives 0 with only the
// ticket cleared.
Respuesta resultado_del_registro(Telefono& t, const Registro& registro, const std::string& intento) {
  Agente& a = t.agente;
  const std::string boleto = std::exchange(a.boleto_en_camino, "");
  std::string resultado = "result=0";
  switch (registro.fin) {
    case Registro::Fin::registrado:
      a.registrado = true;
      a.rechazo.clear();
      a.ultimo_boleto = boleto;
      resultado = "result=1";
      break;
    case Registro::Fin::rechazado:
      a.rechazo = registro.motivo;
      a.ultimo_boleto = boleto;
      resultado = "result=1";
      break;
    case Registro::Fin::boleto_rechazado:
      a.rechazo = registro.motivo;
      resultado = "result=3";
      break;
    case Registro::Fin::sin_respuesta:
      break;
  }
  return con_salida(intento + "Broadcast completed: " + resultado + "\n");
}

// The component is the last argument; the checks run in this order: unknown admin (another
// receiver, or no agent installed), owner already set, several users, accounts present.
Respuesta cmd_dpm(Contexto& c, const Argumentos& args) {
  Telefono& t = c.telefono;
  if (args.size() < 3 || args[1] != "set-device-owner")
    return {"",
            "usage: dpm [subcommand] [options]\nusage: dpm set-device-owner [ --user <USER_ID> *EXPERIMENTAL* ] [ "
            "--name <NAME> ] <COMPONENT>\n",
            255};
  const std::string receptor = args.back();
  const std::string orden = "set-device-owner";
  if (receptor != RECEPTOR_DUENO || !t.version_agente)
    return excepcion(orden, "java.lang.IllegalArgumentException", "Unknown admin: " + componente(receptor));
  if (!t.dueno.empty())
    return excepcion(orden, "java.lang.IllegalStateException",
                     "Trying to set the device owner, but device owner is already set.");
  if (t.usuarios > 1)
    return excepcion(orden, "java.lang.IllegalStateException",
                     "Not allowed to set the device owner because there are already several users on the device.");
  if (t.cuentas > 0)
    return excepcion(orden, "java.lang.IllegalStateException",
                     "Not allowed to set the device owner because there are already some accounts on the device.");
  // On success the owner is always the agent's package.
  t.dueno = PAQUETE_AGENTE;
  return con_salida("Success: Device owner set to package " + componente(receptor) +
                    "\nActive admin set to component {" + receptor + "}\n");
}

// The Device Owner section and the admin entry appear only when an owner is set, and the
// provisioning state printed differs with it.
std::string volcado_de_politicas(const Contexto& c) {
  const Telefono& t = c.telefono;
  std::string s =
      "Current Device Policy Manager state:\n"
      "  Immutable state:\n"
      "    mHasFeature=true\n"
      "    mIsWatch=false\n"
      "    mIsAutomotive=false\n"
      "    mHasTelephonyFeature=true\n"
      "    mSafetyChecker=null\n";
  if (!t.dueno.empty()) {
    s += "  Device Owner: \n"
         "    admin=" +
         componente(receptor_del_dueno(t)) +
         "\n"
         "    name=\n"
         "    package=" +
         t.dueno +
         "\n"
         "    isOrganizationOwnedDevice=true\n"
         "    User ID: 0\n"
         "\n"
         "  Device Owner Type: 0\n";
  }
  s += "\n  Encryption Status: per-user\n  Logout user: null\n\n"
       "  Enabled Device Admins (User 0, provisioningState: " +
       std::string(t.dueno.empty() ? "0" : "3") + "):\n";
  if (!t.dueno.empty()) {
    s += "    " + receptor_del_dueno(t) +
         ":\n      uid=10234\n      testOnlyAdmin=true\n      policies:\n        force-lock\n        wipe-data\n";
  }
  return s + "\n  Constants:\n    DAS_DIED_SERVICE_RECONNECT_BACKOFF_SEC: 3600\n";
}

// Without `whitelist` as the third argument it prints only a generic settings line.
Respuesta volcado_de_ahorro(Contexto& c, const Argumentos& args) {
  Telefono& t = c.telefono;
  if (args.size() < 3 || args[2] != "whitelist") return con_salida("Settings:\n  flex_time_short=+1m0s0ms\n");
  std::string s;
  for (std::size_t i = 3; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only arguments starting with + or - and naming at least one character act; unknown packages
    // are reported and left out.
    if (a.size() < 2 || (a[0] != '+' && a[0] != '-')) continue;
    const std::string paquete = a.substr(1);
    auto todos = paquetes_instalados(t);
    if (std::find(todos.begin(), todos.end(), paquete) == todos.end()) {
      s += "Package not found: " + paquete + "\n";
    } else if (a[0] == '+') {
      // Adding is idempotent; removing a package that is not there still prints "Removed".
      if (std::find(t.exentos.begin(), t.exentos.end(), paquete) == t.exentos.end()) t.exentos.push_back(paquete);
      s += "Added: " + paquete + "\n";
    } else {
      std::erase(t.exentos, paquete);
      s += "Removed: " + paquete + "\n";
    }
  }
  // With changes it prints only their lines; without, it lists fixed system entries and then each
  // exempt package, the agent with its own uid and the others numbered from 10235 in list order.
  if (args.size() > 3) return con_salida(s);
  s = "system-excidle,com.android.providers.downloads,10045\n"
      "system,com.android.providers.downloads,10045\n"
      "system,com.google.android.gms,10150\n";
  int uid = 10234;
  for (const auto& p : t.exentos) s += "user," + p + "," + std::to_string(p == PAQUETE_AGENTE ? 10234 : ++uid) + "\n";
  return con_salida(s);
}

}  // namespace simulador::detalle
