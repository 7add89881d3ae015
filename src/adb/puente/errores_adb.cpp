// What a failed debug-bridge run means, in one line and as a lost cable.
#include <array>

#include "puente_adb.hpp"

namespace {

struct Describir {
  std::string operator()(const ErrorAdbEjecucion& e) const { return "no se pudo ejecutar adb: " + e.texto; }
  std::string operator()(const ErrorAdbTiempo& e) const {
    return "adb no respondio en " + std::to_string(e.limite_s) + " segundos";
  }
  std::string operator()(const ErrorAdbCodigo& e) const {
    std::string unida = salida_unida(e.salida);
    std::string_view dicho = recortar(unida);
    if (dicho.empty()) return "adb termino con codigo " + std::to_string(e.salida.codigo) + " y sin decir nada";
    return std::string(dicho);
  }
};

// What the tool and the phone print when the connection goes away; the last
// one is our own time-out description, so every time-out counts as a lost
// connection.
constexpr std::array<std::string_view, 10> MARCAS_DE_CONEXION_PERDIDA = {"' not found",
                                                                         "device offline",
                                                                         "no devices/emulators found",
                                                                         "device still connecting",
                                                                         "closed",
                                                                         "connection reset",
                                                                         "protocol fault",
                                                                         "broken pipe",
                                                                         "error: device",
                                                                         "adb no respondio"};

}  // namespace

std::string salida_unida(const SalidaAdb& s) { return s.salida + " " + s.errores; }

std::string describir_error_adb(const ErrorAdb& error) { return std::visit(Describir{}, error); }

bool es_conexion_perdida(std::string_view descripcion) {
  // Every marker is ASCII, so folding ASCII letters is enough.
  std::string texto = minusculas_ascii(descripcion);
  for (std::string_view marca : MARCAS_DE_CONEXION_PERDIDA)
    if (texto.find(marca) != std::string::npos) return true;
  return false;
}

bool dice_success(const ResultadoAdb& r) {
  return r.has_value() && salida_unida(*r).find("Success") != std::string::npos;
}
