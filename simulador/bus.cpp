// The USB bus as the adb server shows it: the device listings and the
// server's refusals for phones that cannot be reached.
#include <cctype>

#include "shell.hpp"

namespace simulador::detalle {
namespace {

const char* const SIN_PERMISOS_LISTADO =
    "no permissions (missing udev rules? user is in the plugdev group); "
    "see [http://developer.android.com/tools/device.html]";

// The server writes device properties with every character that is not a
// letter or a digit turned into "_".
std::string limpio(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return r;
}

}  // namespace

std::string listado(const std::vector<Telefono>& telefonos, bool largo) {
  std::string s;
  for (const Telefono& t : telefonos) {
    if (t.estado == "ausente") continue;
    std::string estado = t.estado == "no permissions" ? SIN_PERMISOS_LISTADO : t.estado;
    if (!largo) {
      s += t.serial + "\t" + estado + "\n";
      continue;
    }
    // The serial column is 22 characters wide.
    s += t.serial + std::string(t.serial.size() < 22 ? 22 - t.serial.size() : 0, ' ') + " " + estado + " usb:1-1";
    if (t.estado == "device")
      s += " product:" + limpio(t.producto) + " model:" + limpio(t.modelo) + " device:" + limpio(t.dispositivo);
    s += " transport_id:" + std::to_string(t.transporte) + "\n";
  }
  return s;
}

std::string motivo_no_disponible(const std::vector<const Telefono*>& candidatos, const std::string& serial) {
  if (candidatos.empty()) return "device '" + serial + "' not found";
  if (candidatos.size() > 1) return "more than one device";
  const std::string& e = candidatos.front()->estado;
  if (e == "device" || e == "recovery") return "";
  if (e == "unauthorized")
    return "device unauthorized.\n"
           "This adb server's $ADB_VENDOR_KEYS is not set\n"
           "Try 'adb kill-server' if that seems wrong.\n"
           "Otherwise check for a confirmation dialog on your device.";
  if (e == "offline") return "device offline";
  if (e == "no permissions")
    return "insufficient permissions for device: missing udev rules? user is in the plugdev group\n"
           "See [http://developer.android.com/tools/device.html] for more information";
  if (e == "connecting" || e == "authorizing") return "device still " + e;
  return "device '" + serial + "' not found";
}

void actualizar_regreso(Telefono& t, std::int64_t ahora_ms, std::uint64_t& siguiente_transporte) {
  if (!t.vuelve_en_ms || ahora_ms < *t.vuelve_en_ms) return;
  t.estado = t.vuelve_como;
  t.vuelve_en_ms.reset();
  t.transporte = siguiente_transporte++;  // a new USB connection
}

}  // namespace simulador::detalle
