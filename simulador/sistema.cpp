// System commands of the phone: properties, settings and the dumpsys
// services that show the phone's own state.
#include <map>

#include "shell.hpp"

namespace simulador::detalle {
namespace {

// Maps an Android release string to its API level; a release not in the table, such as "8.1",
// reports "33".
std::string nivel_sdk(const std::string& version) {
  static const std::map<std::string, std::string> sdk{{"7.0", "24"}, {"8.0", "26"}, {"9", "28"},
                                                      {"10", "29"},  {"11", "30"},  {"12", "31"},
                                                      {"13", "33"},  {"14", "34"},  {"15", "35"}};
  auto it = sdk.find(version);
  return it == sdk.end() ? "33" : it->second;
}

// The map keeps its keys sorted, which gives getprop's full listing its order. Manufacturer and
// brand both come from fabricante, and both USB keys come from modo_usb.
std::map<std::string, std::string> propiedades(const Telefono& t) {
  std::map<std::string, std::string> p{
      {"ro.product.manufacturer", t.fabricante},
      {"ro.product.brand", t.fabricante},
      {"ro.product.model", t.modelo},
      {"ro.product.name", t.producto},
      {"ro.product.device", t.dispositivo},
      {"ro.build.version.release", t.version_android},
      {"ro.build.version.sdk", nivel_sdk(t.version_android)},
      {"ro.serialno", t.serial},
      {"sys.usb.state", t.modo_usb},
      {"sys.usb.config", t.modo_usb},
      {"ro.debuggable", "0"},
  };
  // Unset properties are simply missing, as on a phone whose skin lacks them.
  if (!t.nombre_comercial.empty()) p["ro.product.marketname"] = t.nombre_comercial;
  // Each optional property is added only when its field is non-empty.
  if (!t.nombre_comercial_proveedor.empty()) p["ro.product.vendor.marketname"] = t.nombre_comercial_proveedor;
  if (!t.instalar_via_usb.empty()) p["persist.security.adbinstall"] = t.instalar_via_usb;
  if (!t.depuracion_seguridad.empty()) p["persist.security.adbinput"] = t.depuracion_seguridad;
  return p;
}

// The charge counter is the level times 40000, so a level of 50 shows 2000000. Status is 5 at 100
// or more and 2 below; the other figures are fixed.
std::string volcado_de_bateria(const Telefono& t) {
  return "Current Battery Service state:\n"
         "  AC powered: false\n"
         "  USB powered: true\n"
         "  Wireless powered: false\n"
         "  Max charging current: 500000\n"
         "  Max charging voltage: 5000000\n"
         "  Charge counter: " +
         std::to_string(t.bateria * 40000) +
         "\n"
         "  status: " +
         (t.bateria >= 100 ? "5" : "2") +
         "\n"
         "  health: 2\n"
         "  present: true\n"
         "  level: " +
         std::to_string(t.bateria) +
         "\n"
         "  scale: 100\n"
         "  voltage: 4123\n"
         "  temperature: 290\n"
         "  technology: Li-ion\n";
}

// Lists one account line per entry in cuentas, named cliente1, cliente2 and so on.
std::string volcado_de_cuentas(const Telefono& t) {
  std::string s = "User UserInfo{0:Owner:c13}:\n  Accounts: " + std::to_string(t.cuentas) + "\n";
  for (int i = 0; i < t.cuentas; ++i)
    s += "    Account {name=cliente" + std::to_string(i + 1) + "@gmail.com, type=com.google}\n";
  s += "\n  Active Sessions: 0\n\n  RegisteredServicesCache: 1 services\n"
       "    ServiceInfo: AuthenticatorDescription {type=com.google}, "
       "ComponentInfo{com.google.android.gms/com.google.android.gms.auth.authenticator.GoogleAuthenticatorService}, "
       "uid 10150\n";
  // Users after the first appear as guests with no accounts and id 9+u, so the second user is id
  // 10.
  for (int u = 1; u < t.usuarios; ++u)
    s += "\nUser UserInfo{" + std::to_string(9 + u) + ":Invitado:414}:\n  Accounts: 0\n";
  return s;
}

}  // namespace

// With no name, prints every property as "[key]: [value]". With a name, prints its value, else the
// second argument as a default, else an empty line.
Respuesta cmd_getprop(Contexto& c, const Argumentos& args) {
  auto p = propiedades(c.telefono);
  if (args.size() < 2) {
    std::string s;
    for (const auto& [k, v] : p) s += "[" + k + "]: [" + v + "]\n";
    return con_salida(s);
  }
  auto it = p.find(args[1]);
  // getprop prints an empty line for an unknown name (or its default).
  return con_salida((it != p.end() ? it->second : args.size() > 2 ? args[2] : "") + "\n");
}

// Only the form "settings get namespace key" is read; any other shape prints the usage text and
// exits with code 255.
Respuesta cmd_settings(Contexto& c, const Argumentos& args) {
  if (args.size() < 4 || args[1] != "get")
    return {"", "usage:  settings [--user <USER_ID> | current] get namespace key\n", 255};
  const Telefono& t = c.telefono;
  // Lookups use "namespace/key". Unknown keys print "null", and adb_enabled and
  // development_settings_enabled always print 1.
  const std::string clave = args[2] + "/" + args[3];
  std::string valor = "null";
  if (clave == "secure/user_setup_complete") valor = t.setup_terminado ? "1" : "0";
  else if (clave == "global/oem_unlock_allowed") valor = t.oem_desbloqueado ? "1" : "0";
  else if (clave == "global/adb_enabled" || clave == "global/development_settings_enabled") valor = "1";
  return con_salida(valor + "\n");
}

// The service name is the first argument, and "package" also takes the package name from the
// second argument.
Respuesta cmd_dumpsys(Contexto& c, const Argumentos& args) {
  const std::string servicio = args.size() > 1 ? args[1] : "";
  if (servicio == "battery") return con_salida(volcado_de_bateria(c.telefono));
  if (servicio == "account") return con_salida(volcado_de_cuentas(c.telefono));
  if (servicio == "device_policy") return con_salida(volcado_de_politicas(c));
  if (servicio == "deviceidle") return volcado_de_ahorro(c, args);
  if (servicio == "package") return con_salida(volcado_de_paquete(c, args.size() > 2 ? args[2] : ""));
  // An unknown service prints an error text but still exits with code 0.
  return {"", "Can't find service: " + servicio + "\n", 0};
}

}  // namespace simulador::detalle
