/*
 * Reads values out of TypeScript source text by finding a fixed beginning and parsing what follows
 * it. tras finds the spot past the beginning and any white space, literal reads one double-quoted
 * string there, and literales reads a run of literals split by a separator up to a closing
 * character. texto_tras, lista_tras and union_tras combine these, numero_tras reads digits, and
 * desde cuts the text at a beginning so that later searches start there. Only the first occurrence
 * of a beginning is used, and when it is absent or the text after it has another form these
 * readers give nothing.
 */
#include "fuente_ts.hpp"

#include <cctype>
#include <fstream>
#include <sstream>

namespace deriva {

namespace {

// The character goes to isspace as unsigned char because a negative char, as bytes of UTF-8 text
// can be, is undefined for it.
void saltar_espacios(const std::string& fuente, std::size_t& pos) {
  while (pos < fuente.size() && std::isspace(static_cast<unsigned char>(fuente[pos]))) ++pos;
}

// A double-quoted literal starting at `pos`; moves `pos` past it. Only the
// escapes these sources use are read; any other one fails the reading
// rather than being misread.
std::optional<std::string> literal(const std::string& fuente, std::size_t& pos) {
  if (pos >= fuente.size() || fuente[pos] != '"') return std::nullopt;
  std::string valor;
  for (++pos; pos < fuente.size(); ++pos) {
    char c = fuente[pos];
    if (c == '"') {
      ++pos;
      return valor;
    }
    // A newline before the closing quote fails the reading, so a literal never spans lines.
    if (c == '\n') return std::nullopt;
    if (c != '\\') {
      valor += c;
      continue;
    }
    // A backslash as the last character of the text has nothing to escape.
    if (++pos == fuente.size()) return std::nullopt;
    switch (fuente[pos]) {
      case '"':
        valor += '"';
        break;
      case '\\':
        valor += '\\';
        break;
      case 'n':
        valor += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  // The text ended before a closing quote.
  return std::nullopt;
}

// Where the text after `inicio` begins, past white space.
std::optional<std::size_t> tras(const std::string& fuente, const std::string& inicio) {
  // The first occurrence only; a beginning that also appears earlier, in a comment for instance,
  // is read there.
  auto pos = fuente.find(inicio);
  if (pos == std::string::npos) return std::nullopt;
  pos += inicio.size();
  saltar_espacios(fuente, pos);
  return pos;
}

// Literals separated by `separador` up to `fin`; a separator may also come
// first (a union written one member a line) or last (an array's trailing comma).
std::optional<std::vector<std::string>> literales(const std::string& fuente, std::size_t pos, char separador,
                                                  char fin) {
  std::vector<std::string> valores;
  // tras has already skipped white space, so a union written `= | "a" | "b";` is at its leading
  // "|" here.
  if (pos < fuente.size() && fuente[pos] == separador) ++pos;
  for (;;) {
    saltar_espacios(fuente, pos);
    // The end character right after a separator allows a trailing comma, and at the very start it
    // gives an empty list: "[]" gives no values.
    if (pos < fuente.size() && fuente[pos] == fin) return valores;
    auto valor = literal(fuente, pos);
    if (!valor) return std::nullopt;
    valores.push_back(*valor);
    saltar_espacios(fuente, pos);
    if (pos < fuente.size() && fuente[pos] == separador) ++pos;
    else if (pos >= fuente.size() || fuente[pos] != fin) return std::nullopt;
  }
}

}  // namespace

std::string de_la_interfaz(const std::string& ruta) {
  // Binary mode leaves line endings untranslated; a file that cannot be opened yields an empty
  // text, so callers see their beginnings as not found.
  std::ifstream archivo(std::string(INTERFAZ_SRC) + "/" + ruta, std::ios::binary);
  std::ostringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

std::string desacuerdo(std::string_view ts, std::string_view cpp) {
  return "interfaz/src/" + std::string(ts) + " and " + std::string(cpp) + " no longer agree";
}

std::optional<std::string> desde(const std::string& fuente, const std::string& inicio) {
  auto pos = fuente.find(inicio);
  if (pos == std::string::npos) return std::nullopt;
  // The returned text runs to the end of the file, so later searches in it can find matches past
  // the object that was wanted.
  return fuente.substr(pos);
}

std::optional<std::string> texto_tras(const std::string& fuente, const std::string& inicio) {
  auto pos = tras(fuente, inicio);
  if (!pos) return std::nullopt;
  return literal(fuente, *pos);
}

std::optional<std::vector<std::string>> lista_tras(const std::string& fuente, const std::string& inicio) {
  auto pos = tras(fuente, inicio);
  if (!pos) return std::nullopt;
  return literales(fuente, *pos, ',', ']');
}

std::optional<std::vector<std::string>> union_tras(const std::string& fuente, const std::string& inicio) {
  auto pos = tras(fuente, inicio);
  if (!pos) return std::nullopt;
  auto valores = literales(fuente, *pos, '|', ';');
  // An empty union fails the reading, unlike lista_tras, which accepts an empty array.
  if (!valores || valores->empty()) return std::nullopt;
  return valores;
}

std::optional<std::uint64_t> numero_tras(const std::string& fuente, const std::string& inicio) {
  auto pos = tras(fuente, inicio);
  // The first character past white space must be a digit, so a minus sign or a leading "_" fails.
  if (!pos || *pos >= fuente.size() || !std::isdigit(static_cast<unsigned char>(fuente[*pos]))) return std::nullopt;
  std::uint64_t numero = 0;
  for (std::size_t i = *pos; i < fuente.size(); ++i) {
    const char c = fuente[i];
    // Underscores after the first digit are skipped and reading stops at the first other
    // character: "30_000;" gives 30000 and "1.5" gives 1.
    if (c == '_') continue;
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    numero = numero * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return numero;
}

}  // namespace deriva
