// Semantic versions (semver.org 2.0.0 precedence): the core numbers, then a
// release above any of its pre-releases; build metadata never counts.
#include <algorithm>
#include <vector>

#include "actualizacion.hpp"

namespace {

struct Version {
  std::vector<std::string_view> nucleo;  // three numbers
  std::vector<std::string_view> previa;  // pre-release identifiers
};

bool es_numero(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

bool es_identificador(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Splits at every dot and keeps empty pieces, so "1..2" gives three parts with an empty middle
// that es_numero rejects.
std::vector<std::string_view> partes(std::string_view s) {
  std::vector<std::string_view> salida;
  for (std::size_t inicio = 0;;) {
    std::size_t punto = s.find('.', inicio);
    salida.push_back(s.substr(inicio, punto - inicio));
    if (punto == std::string_view::npos) return salida;
    inicio = punto + 1;
  }
}

// Build metadata after the first '+' is dropped, then the text splits at the first '-':
// "1.2.3-rc.1+b5" gives core {1,2,3} and pre-release {rc,1}.
std::optional<Version> leer(std::string_view texto) {
  texto = texto.substr(0, texto.find('+'));
  std::size_t guion = texto.find('-');
  Version v{partes(texto.substr(0, guion)), {}};
  if (v.nucleo.size() != 3 || !std::ranges::all_of(v.nucleo, es_numero)) return std::nullopt;
  if (guion != std::string_view::npos) {
    v.previa = partes(texto.substr(guion + 1));
    if (!std::ranges::all_of(v.previa, es_identificador)) return std::nullopt;
  }
  return v;
}

// Numbers of any length, by value.
int comparar_numeros(std::string_view a, std::string_view b) {
  // Leading zeros are stripped, so "000" and "0" both become empty and compare equal. After that,
  // a longer string is the larger number.
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  // Example: "10" against "9" has sizes 2 and 1, so it returns 1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

int comparar_identificadores(std::string_view a, std::string_view b) {
  bool na = es_numero(a), nb = es_numero(b);
  if (na && nb) return comparar_numeros(a, b);
  if (na != nb) return na ? -1 : 1;  // numbers sort below words
  return a == b ? 0 : (a < b ? -1 : 1);
}

}  // namespace

// Nothing when either text fails to parse. Otherwise it returns -1, 0 or 1.
std::optional<int> comparar_versiones(std::string_view a, std::string_view b) {
  auto va = leer(a), vb = leer(b);
  if (!va || !vb) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i)
    if (int c = comparar_numeros(va->nucleo[i], vb->nucleo[i]); c != 0) return c;
  // A release ranks above its own pre-releases: "1.0.0" against "1.0.0-rc" gives 1.
  if (va->previa.empty() || vb->previa.empty()) {
    if (va->previa.empty() == vb->previa.empty()) return 0;
    return va->previa.empty() ? 1 : -1;
  }
  for (std::size_t i = 0; i < std::min(va->previa.size(), vb->previa.size()); ++i)
    if (int c = comparar_identificadores(va->previa[i], vb->previa[i]); c != 0) return c;
  // When all shared identifiers match, the shorter list ranks lower: "1.0.0-a" is below
  // "1.0.0-a.1".
  if (va->previa.size() == vb->previa.size()) return 0;
  return va->previa.size() < vb->previa.size() ? -1 : 1;
}
