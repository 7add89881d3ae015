#include "json.hpp"

#include <vector>

namespace {

// Builds the value from the parser's events. The library's own parser with a
// callback rescans the parent container every time an object closes, which
// makes many sibling objects quadratic; this handler only ever appends.
class Armador {
 public:
  Armador(std::size_t profundidad_maxima, bool sin_repetidas)
      : maxima_(profundidad_maxima), sin_repetidas_(sin_repetidas) {}

  bool null() { return poner(nullptr); }
  bool boolean(bool v) { return poner(v); }
  bool number_integer(json::number_integer_t v) { return poner(v); }
  bool number_unsigned(json::number_unsigned_t v) { return poner(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return poner(v); }
  bool string(json::string_t& v) { return poner(std::move(v)); }
  bool binary(json::binary_t& v) { return poner(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return abrir(json::object()); }
  bool start_array(std::size_t) { return abrir(json::array()); }
  bool end_object() { return cerrar(); }
  bool end_array() { return cerrar(); }

  bool key(json::string_t& clave) {
    auto& miembros = abiertos_.back()->get_ref<json::object_t&>();
    auto [donde, nueva] = miembros.try_emplace(std::move(clave));
    if (!nueva && sin_repetidas_) return false;
    miembro_ = &donde->second;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  json tomar() { return std::move(raiz_); }

 private:
  // The depth of a value is the number of arrays and objects around it.
  bool cabe() const { return abiertos_.size() < maxima_; }

  json* colocar(json valor) {
    if (abiertos_.empty()) {
      raiz_ = std::move(valor);
      return &raiz_;
    }
    json& padre = *abiertos_.back();
    if (padre.is_array()) {
      auto& elementos = padre.get_ref<json::array_t&>();
      elementos.push_back(std::move(valor));
      return &elementos.back();
    }
    *miembro_ = std::move(valor);
    return miembro_;
  }

  bool poner(json valor) {
    if (!cabe()) return false;
    colocar(std::move(valor));
    return true;
  }

  bool abrir(json vacio) {
    if (!cabe()) return false;
    // A container on the stack is never moved: its parent grows only after
    // it has been closed.
    abiertos_.push_back(colocar(std::move(vacio)));
    return true;
  }

  bool cerrar() {
    abiertos_.pop_back();
    return true;
  }

  std::size_t maxima_;
  bool sin_repetidas_;
  json raiz_;
  std::vector<json*> abiertos_;
  json* miembro_ = nullptr;
};

std::optional<json> leer(std::string_view texto, std::size_t profundidad_maxima, bool sin_repetidas) {
  Armador armador(profundidad_maxima, sin_repetidas);
  try {
    if (!json::sax_parse(texto.begin(), texto.end(), &armador)) return std::nullopt;
  } catch (const json::exception&) {
    return std::nullopt;
  }
  return armador.tomar();
}

}  // namespace

std::string volcar(const json& valor) {
  return valor.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string volcar(const registro& valor) {
  return valor.dump(-1, ' ', false, registro::error_handler_t::replace);
}

std::optional<json> leer_json(std::string_view texto, std::size_t profundidad_maxima) {
  return leer(texto, profundidad_maxima, false);
}

std::optional<json> leer_json_sin_repetidas(std::string_view texto, std::size_t profundidad_maxima) {
  return leer(texto, profundidad_maxima, true);
}
