// The package manager: list, path, install, uninstall and the package dump.
// Which package a file is comes from the fixture table of SHA-256 sums.
#include <algorithm>

#include "shell.hpp"

namespace simulador::detalle {
namespace {

// These are listed on every phone ahead of its own packages, so a path or uninstall request naming
// one finds it installed.
const std::vector<std::string> PAQUETES_DEL_SISTEMA{"com.android.settings", "com.android.providers.downloads",
                                                    "com.google.android.gms", "com.android.vending",
                                                    "com.android.systemui"};

// Checks the full list from paquetes_instalados, so system packages and the agent, while
// version_agente holds a value, count as installed.
bool instalado(const Telefono& t, const std::string& paquete) {
  auto todos = paquetes_instalados(t);
  return std::find(todos.begin(), todos.end(), paquete) != todos.end();
}

std::string uso_de_install() {
  return "usage: pm install [-lrtsfd] [-i PACKAGE] [--user USER_ID] [PATH]\n"
         "pm install: install a single legacy package\n"
         "  -r: replace existing application\n"
         "  -t: allow test packages\n"
         "  -d: allow version code downgrade\n";
}

// Arguments from index 3 follow "pm list packages". The last one not starting with "-" is the
// filter, and flags such as "-3" are ignored, so system packages still appear. An empty filter
// matches every name because find of "" returns 0.
Respuesta listar(const Telefono& t, const Argumentos& args) {
  std::string filtro;
  for (std::size_t i = 3; i < args.size(); ++i)
    if (!args[i].starts_with("-")) filtro = args[i];
  std::string s;
  for (const auto& p : paquetes_instalados(t))
    if (p.find(filtro) != std::string::npos) s += "package:" + p + "\n";
  return con_salida(s);
}

Respuesta desinstalar(Telefono& t, const std::string& paquete) {
  // Checks run in this order, so an unknown package fails first and the refusal counter only grows
  // for a package that is both installed and the device owner.
  if (!instalado(t, paquete)) return con_salida("Failure [DELETE_FAILED_INTERNAL_ERROR]\n", 1);
  // Android keeps an active device owner from being removed.
  if (t.dueno == paquete) {
    ++t.desinstalaciones_negadas;
    return con_salida("Failure [DELETE_FAILED_DEVICE_POLICY_MANAGER]\n", 1);
  }
  // Removing the agent also drops its registration, its last refusal reason and its
  // battery-whitelist entry, so a later status broadcast answers as on a phone without the agent.
  if (paquete == PAQUETE_AGENTE) {
    t.version_agente.reset();
    t.agente.registrado = false;
    t.agente.rechazo.clear();
    std::erase(t.exentos, paquete);
  } else {
    std::erase(t.otros_paquetes, paquete);
  }
  return con_salida("Success\n");
}

}  // namespace

// System packages come first, then the phone's others in insertion order, then the agent last,
// present only while version_agente holds a value.
std::vector<std::string> paquetes_instalados(const Telefono& t) {
  std::vector<std::string> r = PAQUETES_DEL_SISTEMA;
  r.insert(r.end(), t.otros_paquetes.begin(), t.otros_paquetes.end());
  if (t.version_agente) r.push_back(PAQUETE_AGENTE);
  return r;
}

std::string linea_de_fallo(const Telefono& t, const std::string& motivo) {
  std::string m = motivo;
  // Old-protocol phones keep only the code before the first colon: "INSTALL_FAILED_TEST_ONLY:
  // installPackageLI" becomes "Failure [INSTALL_FAILED_TEST_ONLY]". With no colon, find gives npos
  // and the whole text stays.
  if (t.protocolo_antiguo) m = m.substr(0, m.find(':'));
  return "Failure [" + m + "]\n";
}

Respuesta instalar(Contexto& c, const Argumentos& opciones, const std::optional<std::string>& sha) {
  Telefono& t = c.telefono;
  bool prueba = false, rebajar = false;
  // "-S", "-i" and "--user" take a value, skipped by the extra increment. "-g" passes only when
  // the phone accepts permissions, else it falls through to the unknown-option error. Arguments
  // without "-" are passed over.
  for (std::size_t i = 0; i < opciones.size(); ++i) {
    const std::string& o = opciones[i];
    if (o == "-S" || o == "-i" || o == "--user") ++i;
    else if (o == "-t") prueba = true;
    else if (o == "-d") rebajar = true;
    else if (o == "-r" || (o == "-g" && t.acepta_permisos)) continue;
    else if (o.starts_with("-")) return con_salida("Error: Unknown option: " + o + "\n" + uso_de_install(), 1);
  }
  // A blanket refusal wins over every file check, including a missing or unknown file.
  if (!t.rechazo_instalacion.empty()) return con_salida(linea_de_fallo(t, t.rechazo_instalacion), 1);
  if (!sha) return con_salida("Error: Unable to open file\nConsider using a file under /data/local/tmp/\n", 1);
  auto it = c.paquetes.find(*sha);
  if (it == c.paquetes.end())
    return con_salida(linea_de_fallo(t,
                                     "INSTALL_PARSE_FAILED_NOT_APK: Failed to parse "
                                     "/data/app/vmdl1740392.tmp/base.apk: Failed to load asset path "
                                     "/data/app/vmdl1740392.tmp/base.apk"),
                      1);
  const Paquete& p = it->second;
  // Packages other than the agent install with no test-only or version check, and a reinstall adds
  // no duplicate entry.
  if (p.application_id != PAQUETE_AGENTE) {
    if (!instalado(t, p.application_id)) t.otros_paquetes.push_back(p.application_id);
    return con_salida("Success\n");
  }
  // The agent needs "-t", then a lower version code needs "-d": with 140 installed, a file of 130
  // fails as "Update version code 130 is older than current 140". An equal or higher code replaces
  // it.
  if (!prueba) return con_salida(linea_de_fallo(t, "INSTALL_FAILED_TEST_ONLY: installPackageLI"), 1);
  if (t.version_agente && *t.version_agente > p.version_code && !rebajar)
    return con_salida(linea_de_fallo(t, "INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update version code " +
                                            std::to_string(p.version_code) + " is older than current " +
                                            std::to_string(*t.version_agente)),
                      1);
  t.version_agente = p.version_code;
  return con_salida("Success\n");
}

Respuesta cmd_paquetes(Contexto& c, const Argumentos& args) {
  Telefono& t = c.telefono;
  const std::string sub = args.size() > 1 ? args[1] : "";
  if (sub == "list" && args.size() > 2 && args[2] == "packages") return listar(t, args);
  if (sub == "path" && args.size() > 2) {
    if (!instalado(t, args[2])) return con_salida("", 1);
    return con_salida("package:/data/app/~~Jq3xK1bX0xq8k2Lw5cQ9Zw==/" + args[2] +
                      "-Hq7tYv2mW4nRkz0aQd1sLg==/base.apk\n");
  }
  // The package is the last argument, so flags between "uninstall" and it are tolerated.
  if (sub == "uninstall" && args.size() > 2) return desinstalar(t, args.back());
  if (sub == "install") {
    Argumentos opciones(args.begin() + 2, args.end());
    std::optional<std::string> sha;
    // A path names a file pushed before; "-S" streams go through `instalar` directly.
    if (!opciones.empty() && !opciones.back().starts_with("-")) {
      auto it = t.archivos.find(opciones.back());
      if (it != t.archivos.end()) sha = it->second;
      opciones.pop_back();
    }
    return instalar(c, opciones, sha);
  }
  return {"", "Unknown command: " + sub + "\n", 1};
}

std::string volcado_de_paquete(const Contexto& c, const std::string& paquete) {
  const Telefono& t = c.telefono;
  std::string s = "Activity Resolver Table:\n  Non-Data Actions:\n\nPermissions:\n\n";
  if (paquete != PAQUETE_AGENTE || !t.version_agente)
    return s + "Dexopt state:\n  Unable to find package: " + paquete + "\n";
  // versionName is the first digit, a dot and the rest of the code: 140 gives "1.40".
  const std::string v = std::to_string(*t.version_agente);
  return s +
         "Packages:\n"
         "  Package [" +
         paquete +
         "] (7c4a2e1):\n"
         "    userId=10234\n"
         "    pkg=Package{3f9d0b2 " +
         paquete +
         "}\n"
         "    codePath=/data/app/~~Jq3xK1bX0xq8k2Lw5cQ9Zw==/" +
         paquete +
         "-Hq7tYv2mW4nRkz0aQd1sLg==\n"
         "    primaryCpuAbi=null\n"
         "    versionCode=" +
         v +
         " minSdk=29 targetSdk=34\n"
         "    versionName=" +
         v.substr(0, 1) + "." + v.substr(1) +
         "\n"
         "    flags=[ HAS_CODE ALLOW_CLEAR_USER_DATA TEST_ONLY ]\n"
         "    timeStamp=2025-03-14 10:21:07\n"
         "    firstInstallTime=2025-03-14 10:21:08\n"
         "    installerPackageName=null\n"
         "    User 0: ceDataInode=16427 installed=true hidden=false suspended=false stopped=false notLaunched=false "
         "enabled=0 instant=false virtual=false\n";
}

}  // namespace simulador::detalle
