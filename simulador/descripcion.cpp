// Phones and faults as JSON: the description file, the control channel.
#include <array>
#include <functional>
#include <utility>

#include "shell.hpp"

namespace simulador {
namespace {

// A runaway answer big enough for any test, small enough for the test machine.
constexpr std::uint64_t MAXIMO_TAMANO_DE_FALLA = 256ull << 20;

// A reader applies one JSON value to one field and returns false when it refuses the value's type
// or content.
template <class S>
using Lector = std::function<bool(S&, const json&)>;

// `&&` short-circuits, so a non-string value leaves the field unchanged and yields false.
template <class S>
Lector<S> texto(std::string S::*m) {
  return [m](S& s, const json& v) { return v.is_string() && (s.*m = v.get<std::string>(), true); };
}
template <class S>
Lector<S> booleano(bool S::*m) {
  return [m](S& s, const json& v) { return v.is_boolean() && (s.*m = v.get<bool>(), true); };
}
// `is_number_integer` refuses floats, so 3.0 is not accepted as 3.
template <class S>
Lector<S> entero(int S::*m) {
  return [m](S& s, const json& v) { return v.is_number_integer() && (s.*m = v.get<int>(), true); };
}
// A null clears the optional. For an unsigned `T`, a negative integer such as -1 is refused,
// because it is not `is_number_unsigned`.
template <class S, class T>
Lector<S> opcional(std::optional<T> S::*m) {
  return [m](S& s, const json& v) {
    if (v.is_null()) return s.*m = std::nullopt, true;
    if (!v.is_number_integer() || (std::is_unsigned_v<T> && v.is_number_integer() && !v.is_number_unsigned()))
      return false;
    s.*m = v.get<T>();
    return true;
  };
}
// The list is built in a temporary, so ["a", 1] is refused at the 1 and the field keeps its old
// list.
Lector<Telefono> lista(std::vector<std::string> Telefono::*m) {
  return [m](Telefono& t, const json& v) {
    if (!v.is_array()) return false;
    std::vector<std::string> r;
    for (const auto& e : v) {
      if (!e.is_string()) return false;
      r.push_back(e.get<std::string>());
    }
    t.*m = std::move(r);
    return true;
  };
}

// This one table serves both reading ("conducta") and `describir`. A new `Conducta` value needs an
// entry here and a larger array size, or `nombre` writes "".
constexpr std::array<std::pair<Conducta, const char*>, 4> CONDUCTAS{{{Conducta::normal, "normal"},
                                                                     {Conducta::silencioso, "silencioso"},
                                                                     {Conducta::mudo, "mudo"},
                                                                     {Conducta::colgado, "colgado"}}};

constexpr std::array<std::pair<TipoFalla, const char*>, 3> TIPOS_DE_FALLA{
    {{TipoFalla::corte, "corte"}, {TipoFalla::cuelgue, "cuelgue"}, {TipoFalla::salida, "salida"}}};

// The match is exact and case-sensitive. The lambda keeps a reference to the table, which is a
// namespace-scope constant and lives for the whole program.
template <class E, std::size_t N>
Lector<E> nombre_de(const std::array<std::pair<E, const char*>, N>& nombres) {
  return [&nombres](E& e, const json& v) {
    for (const auto& [valor, nombre] : nombres)
      if (v.is_string() && v.get<std::string>() == nombre) return e = valor, true;
    return false;
  };
}

template <class E, std::size_t N>
const char* nombre(const std::array<std::pair<E, const char*>, N>& nombres, E e) {
  for (const auto& [valor, n] : nombres)
    if (valor == e) return n;
  // A value missing from the table is written as an empty string, and `nombre_de` would then
  // refuse that string when it is read back.
  return "";
}

// `base` is a copy, so the caller's object is untouched whatever happens. The first unknown key or
// refused value fails the whole read with a message naming `que` and the key. An empty object
// returns `base` as it came.
template <class S>
Resultado<S> leer_sobre(const std::map<std::string, Lector<S>>& campos, const json& d, S base, const std::string& que) {
  if (!d.is_object()) return fallo(que + ": se esperaba un objeto JSON");
  for (const auto& [clave, valor] : d.items()) {
    auto it = campos.find(clave);
    if (it == campos.end()) return fallo(que + ": clave desconocida \"" + clave + "\"");
    if (!it->second(base, valor)) return fallo(que + ": valor no válido en \"" + clave + "\"");
  }
  return base;
}

const std::map<std::string, Lector<Agente>>& campos_del_agente() {
  // The function-local static builds the key table once, on first use.
  static const std::map<std::string, Lector<Agente>> c{
      {"registrado", booleano(&Agente::registrado)},
      {"rechazo", texto(&Agente::rechazo)},
      {"rechazarBoletos", texto(&Agente::rechazar_boletos)},
      {"conducta", [](Agente& a, const json& v) { return nombre_de(CONDUCTAS)(a.conducta, v); }},
      {"codigoFijo", opcional(&Agente::codigo_fijo)},
      {"ultimoBoleto", texto(&Agente::ultimo_boleto)},
  };
  return c;
}

const std::map<std::string, Lector<Telefono>>& campos_del_telefono() {
  static const std::map<std::string, Lector<Telefono>> c{
      {"serial", texto(&Telefono::serial)},
      {"estado", texto(&Telefono::estado)},
      {"fabricante", texto(&Telefono::fabricante)},
      {"modelo", texto(&Telefono::modelo)},
      {"nombreComercial", texto(&Telefono::nombre_comercial)},
      {"nombreComercialProveedor", texto(&Telefono::nombre_comercial_proveedor)},
      {"producto", texto(&Telefono::producto)},
      {"dispositivo", texto(&Telefono::dispositivo)},
      {"versionAndroid", texto(&Telefono::version_android)},
      {"bateria", entero(&Telefono::bateria)},
      {"protocoloAntiguo", booleano(&Telefono::protocolo_antiguo)},
      {"versionAgente", opcional(&Telefono::version_agente)},
      {"dueno", texto(&Telefono::dueno)},
      {"cuentas", entero(&Telefono::cuentas)},
      {"usuarios", entero(&Telefono::usuarios)},
      {"setupTerminado", booleano(&Telefono::setup_terminado)},
      {"modoUsb", texto(&Telefono::modo_usb)},
      {"instalarViaUsb", texto(&Telefono::instalar_via_usb)},
      {"depuracionSeguridad", texto(&Telefono::depuracion_seguridad)},
      {"oemDesbloqueado", booleano(&Telefono::oem_desbloqueado)},
      {"exentos", lista(&Telefono::exentos)},
      {"otrosPaquetes", lista(&Telefono::otros_paquetes)},
      {"rechazoInstalacion", texto(&Telefono::rechazo_instalacion)},
      {"aceptaPermisos", booleano(&Telefono::acepta_permisos)},
      {"desinstalacionesNegadas", entero(&Telefono::desinstalaciones_negadas)},
      {"agente",
       [](Telefono& t, const json& v) {
         // The agent is read over the phone's current agent, so {"agente": {"conducta": "mudo"}}
         // keeps the other agent fields. The nested error text is dropped, and the outer read
         // reports a bad value under "agente".
         auto a = leer_sobre(campos_del_agente(), v, t.agente, "agente");
         return a.has_value() && (t.agente = *a, true);
       }},
  };
  return c;
}

}  // namespace

Telefono telefono_de_muestra(std::string serial) {
  Telefono t;
  t.serial = std::move(serial);
  return t;
}

// The keys mirror the reader tables, so the output can be fed back to `leer_telefono`. An empty
// optional is written as null, which `opcional` reads back as nullopt. Fields outside the tables,
// such as the absence timer and the transport id, are neither written nor read.
json describir(const Telefono& t) {
  const Agente& a = t.agente;
  json agente{{"registrado", a.registrado},
              {"rechazo", a.rechazo},
              {"rechazarBoletos", a.rechazar_boletos},
              {"conducta", nombre(CONDUCTAS, a.conducta)},
              {"codigoFijo", a.codigo_fijo ? json(*a.codigo_fijo) : json(nullptr)},
              {"ultimoBoleto", a.ultimo_boleto}};
  return json{{"serial", t.serial},
              {"estado", t.estado},
              {"fabricante", t.fabricante},
              {"modelo", t.modelo},
              {"nombreComercial", t.nombre_comercial},
              {"nombreComercialProveedor", t.nombre_comercial_proveedor},
              {"producto", t.producto},
              {"dispositivo", t.dispositivo},
              {"versionAndroid", t.version_android},
              {"bateria", t.bateria},
              {"protocoloAntiguo", t.protocolo_antiguo},
              {"versionAgente", t.version_agente ? json(*t.version_agente) : json(nullptr)},
              {"dueno", t.dueno},
              {"cuentas", t.cuentas},
              {"usuarios", t.usuarios},
              {"setupTerminado", t.setup_terminado},
              {"modoUsb", t.modo_usb},
              {"instalarViaUsb", t.instalar_via_usb},
              {"depuracionSeguridad", t.depuracion_seguridad},
              {"oemDesbloqueado", t.oem_desbloqueado},
              {"exentos", t.exentos},
              {"otrosPaquetes", t.otros_paquetes},
              {"rechazoInstalacion", t.rechazo_instalacion},
              {"aceptaPermisos", t.acepta_permisos},
              {"desinstalacionesNegadas", t.desinstalaciones_negadas},
              {"agente", agente}};
}

// `base` supplies every value the description leaves out. The control channel passes a default
// phone when creating one and the current phone when changing one.
Resultado<Telefono> leer_telefono(const json& descripcion, Telefono base) {
  return leer_sobre(campos_del_telefono(), descripcion, std::move(base), "teléfono");
}

Resultado<Falla> leer_falla(const json& descripcion) {
  static const std::map<std::string, Lector<Falla>> campos{
      {"serial", texto(&Falla::serial)},
      {"prefijo", texto(&Falla::prefijo)},
      {"tipo", [](Falla& f, const json& v) { return nombre_de(TIPOS_DE_FALLA)(f.tipo, v); }},
      {"salida", texto(&Falla::salida)},
      {"error", texto(&Falla::error)},
      {"codigo", entero(&Falla::codigo)},
      {"veces", entero(&Falla::veces)},
      {"saltar", entero(&Falla::saltar)},
      {"ausencia", entero(&Falla::ausencia)},
      {"ejecuta", booleano(&Falla::ejecuta)},
      {"tamano",
       [](Falla& f, const json& v) {
         // Only a non-negative integer up to 268435456 (256 MiB) is taken, so 268435457 and -1 are
         // both refused.
         return v.is_number_unsigned() && v.get<std::uint64_t>() <= MAXIMO_TAMANO_DE_FALLA &&
                (f.tamano = v.get<std::size_t>(), true);
       }},
  };
  return leer_sobre(campos, descripcion, Falla{}, "falla");
}

}  // namespace simulador
