/*
 * Turns JSON descriptions into faults to inject into the server's answers and keeps a queue of the
 * ones still pending. leer_falla checks each field against its type and range and then against the
 * other fields, and falla_a_json writes a fault back out for listing. For each request, tomar
 * hands out the first pending fault whose method and route match, so faults added earlier win. It
 * counts down that fault's veces and drops it at zero. reemplaza_respuesta tells whether a fault
 * brings its own answer or only delays, adds headers to or cuts the real one.
 */
#include "fallas.hpp"

#include <algorithm>

namespace {
// Upper bound for both bytes and cortarTrasBytes, 256 MiB.
constexpr std::size_t MAXIMO_BYTES = 256ull * 1024 * 1024;
// Both delays are capped at ten minutes.
constexpr std::int64_t MAXIMA_DEMORA_MS = 600'000;

// An absent key gives si_falta. A present one must be a JSON integer within the inclusive bounds,
// so 2.5, "3" or a value one past hasta all fail with the same message.
Resultado<std::int64_t> entero_entre(const json& datos, const char* clave, std::int64_t desde,
                                     std::int64_t hasta, std::int64_t si_falta) {
  auto it = datos.find(clave);
  if (it == datos.end()) return si_falta;
  if (!it->is_number_integer() || it->get<std::int64_t>() < desde || it->get<std::int64_t>() > hasta)
    return fallo(std::string(clave) + ": a whole number from " + std::to_string(desde) + " to " +
                 std::to_string(hasta));
  return it->get<std::int64_t>();
}

Resultado<std::optional<std::string>> texto_opcional(const json& datos, const char* clave) {
  auto it = datos.find(clave);
  if (it == datos.end()) return std::optional<std::string>();
  if (!it->is_string()) return fallo(std::string(clave) + ": text");
  return std::optional<std::string>(it->get<std::string>());
}

// Names must be non-empty printable ASCII with no blank or colon, and values may hold no CR or LF,
// so one entry can never turn into a second header line. The first bad entry fails the whole list.
Resultado<std::vector<std::pair<std::string, std::string>>> leer_cabeceras(const json& datos) {
  std::vector<std::pair<std::string, std::string>> salida;
  auto it = datos.find("cabeceras");
  if (it == datos.end()) return salida;
  if (!it->is_object()) return fallo("cabeceras: an object of texts");
  for (const auto& [nombre, valor] : it->items()) {
    bool limpio = !nombre.empty() && valor.is_string();
    for (char c : nombre) limpio = limpio && c > ' ' && c < 127 && c != ':';
    if (limpio)
      for (char c : valor.get<std::string>()) limpio = limpio && c != '\r' && c != '\n';
    if (!limpio) return fallo("cabeceras: bad header " + nombre);
    salida.emplace_back(nombre, valor.get<std::string>());
  }
  return salida;
}

// An absent flag reads as false; anything but a JSON boolean is refused.
Resultado<bool> booleano(const json& datos, const char* clave) {
  auto it = datos.find(clave);
  if (it == datos.end()) return false;
  if (!it->is_boolean()) return fallo(std::string(clave) + ": true or false");
  return it->get<bool>();
}
}  // namespace

// The body sent for utf8Invalido: a JSON envelope whose message carries escaped bytes that do not
// form valid UTF-8.
const std::string CUERPO_UTF8_INVALIDO = "{\"error\":\"prueba\",\"mensaje\":\"caf\xE9 \xFF\xFE\"}";

// Delays, extra headers and cuts do not count here: a fault with only those still lets the real
// answer through.
bool Falla::reemplaza_respuesta() const {
  return estado || cuerpo || bytes || utf8_invalido || redirigir;
}

// An empty method or route matches any request. A route ending in "*" is a prefix, so
// "/api/creditos*" matches "/api/creditos/7". Any other route must match exactly.
bool Falla::toca(std::string_view metodo_pedido, std::string_view ruta_pedida) const {
  if (!metodo.empty() && metodo != metodo_pedido) return false;
  if (ruta.empty()) return true;
  if (ruta.back() == '*') return ruta_pedida.starts_with(std::string_view(ruta).substr(0, ruta.size() - 1));
  return ruta == ruta_pedida;
}

// Every optional field is read first and the first error in the list below is reported. estado,
// bytes and cortarTrasBytes are read only when present, so their unused 0 default never applies.
Resultado<Falla> leer_falla(const json& d) {
  if (!d.is_object()) return fallo("a fault is a JSON object");
  Falla f;
  auto metodo = texto_opcional(d, "metodo");
  auto ruta = texto_opcional(d, "ruta");
  auto redirigir = texto_opcional(d, "redirigir");
  auto veces = entero_entre(d, "veces", 1, 1'000'000, 1);
  auto demora = entero_entre(d, "demoraMs", 0, MAXIMA_DEMORA_MS, 0);
  auto demora_cuerpo = entero_entre(d, "demoraCuerpoMs", 0, MAXIMA_DEMORA_MS, 0);
  auto trozo = entero_entre(d, "trozoBytes", 1, 1 << 20, 64);
  auto cabeceras = leer_cabeceras(d);
  auto utf8 = booleano(d, "utf8Invalido");
  auto cortar = booleano(d, "cortar");
  for (const std::string* error :
       {metodo ? nullptr : &metodo.error(), ruta ? nullptr : &ruta.error(),
        redirigir ? nullptr : &redirigir.error(), veces ? nullptr : &veces.error(),
        demora ? nullptr : &demora.error(), demora_cuerpo ? nullptr : &demora_cuerpo.error(),
        trozo ? nullptr : &trozo.error(), cabeceras ? nullptr : &cabeceras.error(),
        utf8 ? nullptr : &utf8.error(), cortar ? nullptr : &cortar.error()})
    if (error) return fallo(*error);
  f.metodo = metodo->value_or("");
  f.ruta = ruta->value_or("");
  f.redirigir = *redirigir;
  f.veces = static_cast<int>(*veces);
  f.demora_ms = *demora;
  f.demora_cuerpo_ms = *demora_cuerpo;
  f.trozo = static_cast<std::size_t>(*trozo);
  f.cabeceras = *cabeceras;
  f.utf8_invalido = *utf8;
  f.cortar = *cortar;
  if (d.contains("estado")) {
    auto estado = entero_entre(d, "estado", 100, 599, 0);
    if (!estado) return fallo(estado.error());
    f.estado = static_cast<int>(*estado);
  }
  if (auto it = d.find("cuerpo"); it != d.end())
    f.cuerpo = it->is_string() ? it->get<std::string>() : volcar(*it);
  if (d.contains("bytes")) {
    auto n = entero_entre(d, "bytes", 0, MAXIMO_BYTES, 0);
    if (!n) return fallo(n.error());
    f.bytes = static_cast<std::size_t>(*n);
  }
  if (d.contains("cortarTrasBytes")) {
    auto n = entero_entre(d, "cortarTrasBytes", 0, MAXIMO_BYTES, 0);
    if (!n) return fallo(n.error());
    f.cortar_tras_bytes = static_cast<std::size_t>(*n);
  }
  // The presence of bytes is tested, not its value, so "bytes": 0 still counts as a body. Any two
  // body sources together are refused.
  int cuerpos = (f.cuerpo ? 1 : 0) + (f.bytes ? 1 : 0) + (f.utf8_invalido ? 1 : 0);
  if (cuerpos > 1) return fallo("cuerpo, bytes and utf8Invalido exclude each other");
  // A redirect accepts either no estado or one from 300 to 399, and no body of any kind.
  if (f.redirigir && (cuerpos > 0 || (f.estado && (*f.estado < 300 || *f.estado > 399))))
    return fallo("redirigir takes no body and a 3xx estado");
  return f;
}

// Optional fields appear only when set. veces shows the uses left, not the number first asked for.
json falla_a_json(const Falla& f) {
  json d = {{"metodo", f.metodo},       {"ruta", f.ruta},
            {"veces", f.veces},         {"demoraMs", f.demora_ms},
            {"demoraCuerpoMs", f.demora_cuerpo_ms}, {"trozoBytes", f.trozo},
            {"utf8Invalido", f.utf8_invalido},      {"cortar", f.cortar}};
  if (f.estado) d["estado"] = *f.estado;
  if (f.cuerpo) d["cuerpo"] = *f.cuerpo;
  if (f.bytes) d["bytes"] = *f.bytes;
  if (f.redirigir) d["redirigir"] = *f.redirigir;
  if (f.cortar_tras_bytes) d["cortarTrasBytes"] = *f.cortar_tras_bytes;
  if (!f.cabeceras.empty()) {
    d["cabeceras"] = json::object();
    for (const auto& [n, v] : f.cabeceras) d["cabeceras"][n] = v;
  }
  return d;
}

void Fallas::agregar(Falla falla) { pendientes_.push_back(std::move(falla)); }

std::optional<Falla> Fallas::tomar(std::string_view metodo, std::string_view ruta) {
  auto it = std::find_if(pendientes_.begin(), pendientes_.end(),
                         [&](const Falla& f) { return f.toca(metodo, ruta); });
  if (it == pendientes_.end()) return std::nullopt;
  // The copy is taken before the decrement, so the fault handed out still shows the count it had.
  // At zero the queue entry is erased.
  Falla tomada = *it;
  if (--it->veces <= 0) pendientes_.erase(it);
  return tomada;
}

json Fallas::listar() const {
  json lista = json::array();
  for (const auto& f : pendientes_) lista.push_back(falla_a_json(f));
  return lista;
}

void Fallas::vaciar() { pendientes_.clear(); }
