/*
 * Parses fault descriptions from JSON, checks their ranges and combinations, writes them back as
 * JSON, and keeps a queue of pending faults. leer_falla reads each field through Lector, which
 * keeps going after a bad field, records only the first complaint and turns it into the error.
 * Fallas::tomar hands out the first pending fault that matches the method and path, and counts
 * down its veces until it is removed.
 */
#include "fallas.hpp"

#include <algorithm>

namespace {
constexpr std::size_t MAXIMO_BYTES = 256ull * 1024 * 1024;
constexpr std::int64_t MAXIMA_DEMORA_MS = 600'000;

// Reads members of one object, keeping the first complaint.
class Lector {
 public:
  explicit Lector(const json& datos) : d_(datos) {}

  // An absent key gives nullopt with no complaint. A non-integer or out-of-range value gives
  // nullopt with a complaint, so "5" or 99 for estado (100 to 599) both fail.
  std::optional<std::int64_t> entero(const char* clave, std::int64_t desde, std::int64_t hasta) {
    auto it = d_.find(clave);
    if (it == d_.end()) return std::nullopt;
    if (it->is_number_integer() && it->get<std::int64_t>() >= desde && it->get<std::int64_t>() <= hasta)
      return it->get<std::int64_t>();
    quejarse(std::string(clave) + ": a whole number from " + std::to_string(desde) + " to " + std::to_string(hasta));
    return std::nullopt;
  }

  std::optional<std::string> texto(const char* clave) {
    auto it = d_.find(clave);
    if (it == d_.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    quejarse(std::string(clave) + ": text");
    return std::nullopt;
  }

  // An absent key reads as false.
  bool booleano(const char* clave) {
    auto it = d_.find(clave);
    if (it == d_.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    quejarse(std::string(clave) + ": true or false");
    return false;
  }

  // Header names are tokens and values never break the line.
  std::vector<std::pair<std::string, std::string>> cabeceras() {
    std::vector<std::pair<std::string, std::string>> salida;
    auto it = d_.find("cabeceras");
    if (it == d_.end()) return salida;
    if (!it->is_object()) {
      quejarse("cabeceras: an object of texts");
      return salida;
    }
    for (const auto& [nombre, valor] : it->items()) {
      bool limpio = !nombre.empty() && valor.is_string();
      // The name must be non-empty, printable ASCII above space and free of ':', so "X A" fails.
      for (char c : nombre) limpio = limpio && c > ' ' && c < 127 && c != ':';
      if (limpio)
        for (char c : valor.get<std::string>()) limpio = limpio && c != '\r' && c != '\n';
      // A bad header is left out and only the first complaint is kept; the others are still
      // collected.
      if (limpio) salida.emplace_back(nombre, valor.get<std::string>());
      else quejarse("cabeceras: bad header " + nombre);
    }
    return salida;
  }

  void quejarse(std::string queja) {
    if (!queja_) queja_ = std::move(queja);
  }
  const std::optional<std::string>& queja() const { return queja_; }

 private:
  // This is a reference, so a Lector must not outlive the JSON it reads.
  const json& d_;
  std::optional<std::string> queja_;
};
}  // namespace

const std::string CUERPO_UTF8_INVALIDO = "{\"error\":\"prueba\",\"mensaje\":\"caf\xE9 \xFF\xFE\"}";

// Delays, cuts and extra headers alone keep the normal answer.
bool Falla::reemplaza_respuesta() const { return estado || cuerpo || bytes || utf8_invalido || redirigir; }

bool Falla::toca(std::string_view metodo_pedido, std::string_view ruta_pedida) const {
  // An empty metodo matches every method, and an empty ruta matches every path.
  if (!metodo.empty() && metodo != metodo_pedido) return false;
  if (ruta.empty()) return true;
  if (ruta.back() == '*') return ruta_pedida.starts_with(std::string_view(ruta).substr(0, ruta.size() - 1));
  return ruta == ruta_pedida;
}

Resultado<Falla> leer_falla(const json& d) {
  if (!d.is_object()) return fallo("a fault is a JSON object");
  Lector l(d);
  Falla f;
  f.metodo = l.texto("metodo").value_or("");
  f.ruta = l.texto("ruta").value_or("");
  // Defaults to 1; 0 is out of range and rejects the fault.
  f.veces = static_cast<int>(l.entero("veces", 1, 1'000'000).value_or(1));
  if (auto estado = l.entero("estado", 100, 599)) f.estado = static_cast<int>(*estado);
  // Any JSON value is accepted: a string is taken as is, and other values are serialized, so
  // {"a":1} becomes its dumped text.
  if (auto it = d.find("cuerpo"); it != d.end()) f.cuerpo = it->is_string() ? it->get<std::string>() : volcar(*it);
  f.cabeceras = l.cabeceras();
  if (auto n = l.entero("bytes", 0, MAXIMO_BYTES)) f.bytes = static_cast<std::size_t>(*n);
  f.utf8_invalido = l.booleano("utf8Invalido");
  f.redirigir = l.texto("redirigir");
  f.demora_ms = l.entero("demoraMs", 0, MAXIMA_DEMORA_MS).value_or(0);
  f.demora_cuerpo_ms = l.entero("demoraCuerpoMs", 0, MAXIMA_DEMORA_MS).value_or(0);
  // Defaults to 64 bytes, within 1 byte to 1 MiB.
  f.trozo = static_cast<std::size_t>(l.entero("trozoBytes", 1, 1 << 20).value_or(64));
  if (auto n = l.entero("cortarTrasBytes", 0, MAXIMO_BYTES)) f.cortar_tras_bytes = static_cast<std::size_t>(*n);
  f.sin_largo = l.booleano("sinLargo");
  f.cortar = l.booleano("cortar");
  f.retener = l.booleano("retener");
  int cuerpos = (f.cuerpo ? 1 : 0) + (f.bytes ? 1 : 0) + (f.utf8_invalido ? 1 : 0);
  if (cuerpos > 1) l.quejarse("cuerpo, bytes and utf8Invalido exclude each other");
  // A redirect takes no body, and an estado given with it must lie from 300 to 399.
  if (f.redirigir && (cuerpos > 0 || (f.estado && (*f.estado < 300 || *f.estado > 399))))
    l.quejarse("redirigir takes no body and a 3xx estado");
  // Any single complaint rejects the whole fault.
  if (l.queja()) return fallo(*l.queja());
  return f;
}

json falla_a_json(const Falla& f) {
  json d = {{"metodo", f.metodo},
            {"ruta", f.ruta},
            {"veces", f.veces},
            {"demoraMs", f.demora_ms},
            {"demoraCuerpoMs", f.demora_cuerpo_ms},
            {"trozoBytes", f.trozo},
            {"utf8Invalido", f.utf8_invalido},
            {"sinLargo", f.sin_largo},
            {"cortar", f.cortar},
            {"retener", f.retener}};
  // Optional fields appear only when set, so the output reads back through leer_falla to the same
  // fault.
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
  // Faults are searched in the order they were added, and the first match wins.
  auto it = std::find_if(pendientes_.begin(), pendientes_.end(), [&](const Falla& f) { return f.toca(metodo, ruta); });
  if (it == pendientes_.end()) return std::nullopt;
  // The copy is taken before the count goes down, so a fault stored with veces 2 is returned with
  // 2 and kept with 1.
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
