// The URL Standard's (WHATWG) basic URL parser, state by state, as Node 20's
// URL runs it. "file" URLs and Unicode host names are refused
// (URL_NO_ADMITIDA); every other scheme parses as the standard says.
#include <string>
#include <string_view>

#include "url.hpp"
#include "url_detalle.hpp"
#include "utf8.hpp"

using namespace url_detalle;

namespace {

constexpr char32_t FIN = 0xFFFFFFFF;

enum class Estado {
  inicio_esquema,
  esquema,
  sin_esquema,
  relativo_especial_o_autoridad,
  ruta_o_autoridad,
  relativo,
  barra_relativa,
  barras_autoridad_especial,
  ignorar_barras,
  autoridad,
  anfitrion,
  puerto,
  inicio_ruta,
  ruta,
  ruta_opaca,
  consulta,
  fragmento
};

bool es_alfa(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool es_digito(char32_t c) { return c >= '0' && c <= '9'; }
char32_t minuscula(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

std::string minusculas(std::u32string_view texto) {
  std::string salida;
  for (char32_t c : texto) salida.push_back(static_cast<char>(minuscula(c)));
  return salida;
}

// "." and ".." in any of their percent-encoded spellings.
bool es_punto(std::u32string_view s) { return s == U"." || minusculas(s) == "%2e"; }
bool es_dos_puntos(std::u32string_view s) {
  std::string m = minusculas(s);
  return m == ".." || m == ".%2e" || m == "%2e." || m == "%2e%2e";
}

// Leading and trailing C0 controls and spaces go; tabs and newlines go
// from everywhere. Invalid UTF-8 reads as U+FFFD.
std::u32string limpiar(std::string_view entrada) {
  std::u32string codigos;
  for (std::size_t pos = 0; pos < entrada.size();) codigos.push_back(siguiente_codigo(entrada, pos));
  // Anything at or below 0x20 is a C0 control or the space, so an input made only of these ends up
  // empty.
  std::size_t ini = 0, fin = codigos.size();
  while (ini < fin && codigos[ini] <= 0x20) ++ini;
  while (fin > ini && codigos[fin - 1] <= 0x20) --fin;
  std::u32string salida;
  for (std::size_t i = ini; i < fin; ++i)
    if (codigos[i] != '\t' && codigos[i] != '\n' && codigos[i] != '\r') salida.push_back(codigos[i]);
  return salida;
}

// Parses one input against an optional base. correr() feeds paso() one code point at a time, and
// the handler for estado_ consumes it. A handler may move p_ back so the same text is read again
// under a new state.
class Analizador {
 public:
  Analizador(std::string_view entrada, const Url* base) : e_(limpiar(entrada)), base_(base) {}

  // The step at index e_.size() sees FIN, and a handler stepping back there makes FIN be read
  // again. The loop ends after a FIN step or at the first false, with error_ as the message.
  Resultado<Url> correr() {
    for (p_ = 0;; ++p_) {
      if (!paso(actual())) return fallo(error_);
      if (p_ >= static_cast<std::ptrdiff_t>(e_.size())) break;
    }
    return std::move(url_);
  }

 private:
  char32_t actual() const { return p_ < static_cast<std::ptrdiff_t>(e_.size()) ? e_[p_] : FIN; }
  // The code point `n` places after the pointer, or FIN.
  char32_t despues(std::ptrdiff_t n) const {
    return p_ + n < static_cast<std::ptrdiff_t>(e_.size()) ? e_[p_ + n] : FIN;
  }
  bool barra(char32_t c) const { return c == '/' || (url_.especial() && c == '\\'); }
  bool fin_de_autoridad(char32_t c) const { return c == FIN || c == '?' || c == '#' || barra(c); }
  bool falla(std::string_view texto = URL_INVALIDA) {
    error_ = texto;
    return false;
  }

  bool paso(char32_t c) {
    switch (estado_) {
      case Estado::inicio_esquema:
        return inicio_esquema(c);
      case Estado::esquema:
        return esquema(c);
      case Estado::sin_esquema:
        return sin_esquema(c);
      case Estado::relativo_especial_o_autoridad:
        return dos_barras(c, Estado::relativo);
      case Estado::barras_autoridad_especial:
        return dos_barras(c, Estado::ignorar_barras);
      case Estado::ruta_o_autoridad:
        return cambiar(c == '/' ? Estado::autoridad : Estado::ruta, c != '/');
      case Estado::relativo:
        return relativo(c);
      case Estado::barra_relativa:
        return barra_relativa(c);
      case Estado::ignorar_barras:
        return c == '/' || c == '\\' || cambiar(Estado::autoridad, true);
      case Estado::autoridad:
        return autoridad(c);
      case Estado::anfitrion:
        return anfitrion(c);
      case Estado::puerto:
        return puerto(c);
      case Estado::inicio_ruta:
        return inicio_ruta(c);
      case Estado::ruta:
        return ruta(c);
      case Estado::ruta_opaca:
        return ruta_opaca(c);
      case Estado::consulta:
        return consulta(c);
      case Estado::fragmento:
        return fragmento(c);
    }
    return falla();
  }

  // "?" starts the query and "#" the fragment; false for anything else.
  bool abrir_consulta_o_fragmento(char32_t c) {
    if (c == '?') url_.consulta = "";
    else if (c == '#') url_.fragmento = "";
    else return false;
    estado_ = c == '?' ? Estado::consulta : Estado::fragmento;
    return true;
  }

  bool cambiar(Estado nuevo, bool retroceder) {
    estado_ = nuevo;
    if (retroceder) --p_;
    return true;
  }

  bool inicio_esquema(char32_t c) {
    if (!es_alfa(c)) return cambiar(Estado::sin_esquema, true);
    buffer_.push_back(minuscula(c));
    return cambiar(Estado::esquema, false);
  }

  // Letters collect lowercased until ":". Any other code point means there was no scheme, and p_ =
  // -1 makes the loop's increment restart the whole input at index 0.
  bool esquema(char32_t c) {
    if (es_alfa(c) || es_digito(c) || c == '+' || c == '-' || c == '.') {
      buffer_.push_back(minuscula(c));
      return true;
    }
    if (c != ':') {
      buffer_.clear();
      p_ = -1;  // start over without a scheme
      return cambiar(Estado::sin_esquema, false);
    }
    url_.esquema = minusculas(buffer_);
    buffer_.clear();
    if (url_.esquema == "file") return falla(URL_NO_ADMITIDA);
    if (url_.especial() && base_ && base_->esquema == url_.esquema)
      return cambiar(Estado::relativo_especial_o_autoridad, false);
    if (url_.especial()) return cambiar(Estado::barras_autoridad_especial, false);
    // A non-special "scheme:/" goes on to a path or an authority with its "/" already consumed.
    // Anything else after the colon, as in "mailto:a@b", becomes an opaque path.
    if (despues(1) == '/') {
      ++p_;
      return cambiar(Estado::ruta_o_autoridad, false);
    }
    url_.ruta_opaca = "";
    return cambiar(Estado::ruta_opaca, false);
  }

  // A base with an opaque path accepts only a fragment: "#y" against "mailto:x" keeps that base's
  // scheme, path and query. With any other base the input is reread by relativo().
  bool sin_esquema(char32_t c) {
    if (!base_ || (base_->ruta_opaca && c != '#')) return falla();
    if (base_->esquema == "file") return falla(URL_NO_ADMITIDA);
    if (!base_->ruta_opaca) return cambiar(Estado::relativo, true);
    url_.esquema = base_->esquema;
    url_.ruta_opaca = base_->ruta_opaca;
    url_.consulta = base_->consulta;
    url_.fragmento = "";
    return cambiar(Estado::fragmento, false);
  }

  // "//" leads to the authority; anything else falls to `otro`.
  bool dos_barras(char32_t c, Estado otro) {
    if (c == '/' && despues(1) == '/') {
      ++p_;
      return cambiar(Estado::ignorar_barras, false);
    }
    return cambiar(otro, true);
  }

  void copiar_autoridad_de_base() {
    url_.usuario = base_->usuario;
    url_.clave = base_->clave;
    url_.anfitrion = base_->anfitrion;
    url_.puerto = base_->puerto;
  }

  bool relativo(char32_t c) {
    url_.esquema = base_->esquema;
    if (barra(c)) return cambiar(Estado::barra_relativa, false);
    copiar_autoridad_de_base();
    url_.segmentos = base_->segmentos;
    url_.consulta = base_->consulta;
    if (abrir_consulta_o_fragmento(c)) return true;
    if (c == FIN) return true;
    url_.consulta.reset();
    acortar_ruta();
    return cambiar(Estado::ruta, true);
  }

  bool barra_relativa(char32_t c) {
    if (url_.especial() && (c == '/' || c == '\\')) return cambiar(Estado::ignorar_barras, false);
    if (c == '/') return cambiar(Estado::autoridad, false);
    copiar_autoridad_de_base();
    return cambiar(Estado::ruta, true);
  }

  // An "@" turns what was collected into credentials, split into user and password at the first
  // ":" ever seen. Later colons are percent-encoded.
  bool autoridad(char32_t c) {
    if (c == '@') {
      if (arroba_) buffer_.insert(0, U"%40");
      arroba_ = true;
      for (char32_t b : buffer_) {
        if (b == ':' && !clave_vista_) {
          clave_vista_ = true;
          continue;
        }
        codificar(clave_vista_ ? url_.clave : url_.usuario, b, Conjunto::usuario);
      }
      buffer_.clear();
      return true;
    }
    if (fin_de_autoridad(c)) {
      if (arroba_ && buffer_.empty()) return falla();
      p_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      return cambiar(Estado::anfitrion, false);
    }
    buffer_.push_back(c);
    return true;
  }

  bool anfitrion(char32_t c) {
    bool termina = fin_de_autoridad(c);
    // A ":" ends the host only outside brackets, so the colons of "[::1]" stay in it.
    if (!(c == ':' && !corchetes_) && !termina) {
      if (c == '[') corchetes_ = true;
      if (c == ']') corchetes_ = false;
      buffer_.push_back(c);
      return true;
    }
    // The terminator is reread by inicio_ruta(). A ":" is consumed instead, so the port state
    // starts at its first digit.
    if (termina) --p_;
    if (buffer_.empty() && (c == ':' || url_.especial())) return falla();
    auto host = analizar_anfitrion(buffer_, url_.especial());
    if (!host) return falla(host.error());
    url_.anfitrion = *host;
    buffer_.clear();
    return cambiar(termina ? Estado::inicio_ruta : Estado::puerto, false);
  }

  bool puerto(char32_t c) {
    if (es_digito(c)) {
      buffer_.push_back(c);
      return true;
    }
    if (!fin_de_autoridad(c)) return falla();
    if (!buffer_.empty()) {
      unsigned long numero = 0;
      for (char32_t d : buffer_) {
        numero = numero * 10 + (d - '0');
        if (numero > 65535) return falla();
      }
      if (numero != puerto_predeterminado(url_.esquema)) url_.puerto = static_cast<std::uint16_t>(numero);
      buffer_.clear();
    }
    return cambiar(Estado::inicio_ruta, true);
  }

  bool inicio_ruta(char32_t c) {
    if (url_.especial()) return cambiar(Estado::ruta, c != '/' && c != '\\');
    if (abrir_consulta_o_fragmento(c)) return true;
    if (c != FIN) return cambiar(Estado::ruta, c != '/');
    return true;
  }

  // Code points are percent-encoded into buffer_ as they come, and a separator, "?", "#" or FIN
  // closes the segment. ".." pops the last segment, and a "." or ".." that ends the path adds an
  // empty one, so "/a/b/.." gives "a" and "".
  bool ruta(char32_t c) {
    if (!(barra(c) || c == FIN || c == '?' || c == '#')) {
      std::string parte;
      codificar(parte, c, Conjunto::ruta);
      for (char b : parte) buffer_.push_back(static_cast<unsigned char>(b));
      return true;
    }
    if (es_dos_puntos(buffer_)) {
      acortar_ruta();
      if (!barra(c)) url_.segmentos.emplace_back();
    } else if (es_punto(buffer_)) {
      if (!barra(c)) url_.segmentos.emplace_back();
    } else {
      url_.segmentos.emplace_back(buffer_.begin(), buffer_.end());  // ASCII by now
    }
    buffer_.clear();
    abrir_consulta_o_fragmento(c);
    return true;
  }

  bool ruta_opaca(char32_t c) {
    if (abrir_consulta_o_fragmento(c)) return true;
    if (c != FIN) codificar(*url_.ruta_opaca, c, Conjunto::control_c0);
    return true;
  }

  // The query is buffered whole and encoded only when "#" or FIN ends it; special schemes also
  // encode "'".
  bool consulta(char32_t c) {
    if (c != '#' && c != FIN) {
      buffer_.push_back(c);
      return true;
    }
    Conjunto conjunto = url_.especial() ? Conjunto::consulta_especial : Conjunto::consulta;
    for (char32_t b : buffer_) codificar(*url_.consulta, b, conjunto);
    buffer_.clear();
    if (c == '#') abrir_consulta_o_fragmento(c);
    return true;
  }

  bool fragmento(char32_t c) {
    if (c != FIN) codificar(*url_.fragmento, c, Conjunto::fragmento);
    return true;
  }

  void acortar_ruta() {
    if (!url_.segmentos.empty()) url_.segmentos.pop_back();
  }

  std::u32string e_;
  const Url* base_;
  // Signed, since esquema() sets it to -1 and autoridad() rewinds it.
  std::ptrdiff_t p_ = 0;
  Url url_;
  Estado estado_ = Estado::inicio_esquema;
  // Shared by several states; each clears it when it hands off.
  std::u32string buffer_;
  // In order: an "@" has been seen; the host is inside brackets; the credentials' ":" has been
  // seen.
  bool arroba_ = false, corchetes_ = false, clave_vista_ = false;
  std::string error_;
};

}  // namespace

// base may be null, and a relative input then fails in sin_esquema().
Resultado<Url> analizar_url(std::string_view entrada, const Url* base) { return Analizador(entrada, base).correr(); }
