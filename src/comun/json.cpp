#include "json.hpp"

#include <array>
#include <charconv>
#include <cstdint>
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

namespace {

// Length of the well-formed UTF-8 sequence at `i` (Unicode's table of
// well-formed byte sequences: no overlong form, no surrogate, nothing past
// U+10FFFF), or 0.
std::size_t largo_utf8(std::string_view s, std::size_t i) {
  auto en = [&](std::size_t k, unsigned char bajo, unsigned char alto) {
    if (i + k >= s.size()) return false;
    auto c = static_cast<unsigned char>(s[i + k]);
    return c >= bajo && c <= alto;
  };
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= 0xC2 && c <= 0xDF) return en(1, 0x80, 0xBF) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned char bajo = c == 0xE0 ? 0xA0 : 0x80, alto = c == 0xED ? 0x9F : 0xBF;
    return en(1, bajo, alto) && en(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned char bajo = c == 0xF0 ? 0x90 : 0x80, alto = c == 0xF4 ? 0x8F : 0xBF;
    return en(1, bajo, alto) && en(2, 0x80, 0xBF) && en(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// How much a byte below 0x80 grows when written in a JSON string: 1 for a
// two-character escape, 5 for "\u00XX", 0 when it stands as it is.
constexpr std::array<std::uint8_t, 0x80> CRECE = [] {
  std::array<std::uint8_t, 0x80> t{};
  for (std::size_t c = 0; c < 0x20; ++c) t[c] = 5;
  for (char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) t[static_cast<unsigned char>(c)] = 1;
  return t;
}();

// A string as the library writes it (only '"', '\\' and controls escaped),
// measured first and then written in one go; false, with nothing written,
// when the text is not UTF-8, whose replacement is left to the library.
bool escribir_texto(std::string& salida, std::string_view s) {
  std::size_t largo = s.size() + 2;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      largo += CRECE[c];
      ++i;
      continue;
    }
    const std::size_t n = largo_utf8(s, i);
    if (n == 0) return false;
    i += n;
  }
  constexpr char HEX[] = "0123456789abcdef";
  const std::size_t inicio = salida.size();
  salida.resize(inicio + largo);
  char* p = salida.data() + inicio;
  *p++ = '"';
  for (char byte : s) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x80 || CRECE[c] == 0) {
      *p++ = byte;
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"':
        *p++ = '"';
        break;
      case '\\':
        *p++ = '\\';
        break;
      case '\b':
        *p++ = 'b';
        break;
      case '\f':
        *p++ = 'f';
        break;
      case '\n':
        *p++ = 'n';
        break;
      case '\r':
        *p++ = 'r';
        break;
      case '\t':
        *p++ = 't';
        break;
      default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = HEX[c >> 4];
        *p++ = HEX[c & 0xF];
    }
  }
  *p = '"';
  return true;
}

template <class J>
void escribir_valor(std::string& salida, const J& valor) {
  switch (valor.type()) {
    case nlohmann::json::value_t::null:
      salida += "null";
      return;
    case nlohmann::json::value_t::boolean:
      salida += valor.template get<bool>() ? "true" : "false";
      return;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: {
      char cifras[24];
      auto [fin, error] = valor.is_number_unsigned()
                              ? std::to_chars(cifras, cifras + sizeof cifras, valor.template get<std::uint64_t>())
                              : std::to_chars(cifras, cifras + sizeof cifras, valor.template get<std::int64_t>());
      salida.append(cifras, fin);
      return;
    }
    case nlohmann::json::value_t::string: {
      const auto& texto = valor.template get_ref<const typename J::string_t&>();
      if (!escribir_texto(salida, texto)) salida += valor.dump(-1, ' ', false, J::error_handler_t::replace);
      return;
    }
    case nlohmann::json::value_t::object: {
      salida += '{';
      bool primero = true;
      for (const auto& [clave, miembro] : valor.template get_ref<const typename J::object_t&>()) {
        if (!primero) salida += ',';
        primero = false;
        if (!escribir_texto(salida, clave)) salida += J(clave).dump(-1, ' ', false, J::error_handler_t::replace);
        salida += ':';
        escribir_valor(salida, miembro);
      }
      salida += '}';
      return;
    }
    case nlohmann::json::value_t::array: {
      salida += '[';
      bool primero = true;
      for (const auto& elemento : valor) {
        if (!primero) salida += ',';
        primero = false;
        escribir_valor(salida, elemento);
      }
      salida += ']';
      return;
    }
    default:  // floats, binary: the library's own forms
      salida += valor.dump(-1, ' ', false, J::error_handler_t::replace);
  }
}

}  // namespace

// The library's writer checks and copies strings a byte at a time; answers
// carry whole back-end bodies as strings, so the common case is written
// here, byte for byte what the library writes.
std::string volcar(const json& valor) {
  std::string salida;
  escribir_valor(salida, valor);
  return salida;
}

std::string volcar(const registro& valor) {
  std::string salida;
  escribir_valor(salida, valor);
  return salida;
}

std::optional<json> leer_json(std::string_view texto, std::size_t profundidad_maxima) {
  return leer(texto, profundidad_maxima, false);
}

std::optional<json> leer_json_sin_repetidas(std::string_view texto, std::size_t profundidad_maxima) {
  return leer(texto, profundidad_maxima, true);
}
