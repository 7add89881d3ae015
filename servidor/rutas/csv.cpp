/*
 * Reads the import's CSV dialect into records that carry their starting line, and writes export
 * cells and lines. leer_csv drops a UTF-8 byte-order mark and picks the separator from the first
 * line with separador_de. It then walks the text one character at a time with a quote flag,
 * feeding a Lector that builds the current field, closes it at each separator and closes the
 * record at each line break outside quotes, dropping records that are all blank. celda_csv and
 * linea_csv go the other way and always use a comma.
 */
#include "csv.hpp"

#include <algorithm>

#include "comun.hpp"

namespace {
constexpr std::string_view BOM = "\xEF\xBB\xBF";

bool en_blanco(std::string_view t) { return recortar(t).empty(); }

// Only the first line is counted, and a tie goes to the comma: "a;b,c" has one of each and gives
// ','. An empty text also gives ','.
char separador_de(std::string_view texto) {
  auto fin = texto.find_first_of("\r\n");
  auto primera = texto.substr(0, fin);
  auto puntos_y_comas = std::count(primera.begin(), primera.end(), ';');
  auto comas = std::count(primera.begin(), primera.end(), ',');
  return puntos_y_comas > comas ? ';' : ',';
}

// The record being read, field by field.
struct Lector {
  LecturaCsv lectura;
  RegistroCsv registro;
  std::string campo;
  // Becomes true once any closed field of the current record is non-blank; it decides whether the
  // record is kept.
  bool contenido = false;
  // The physical line the scan is on, which can move ahead inside quotes; registro.linea keeps the
  // line where the record started.
  int linea = 1;

  void cerrar_campo() {
    if (!en_blanco(campo)) contenido = true;
    registro.campos.push_back(std::move(campo));
    campo.clear();
  }
  // The last field never passes through cerrar_campo, so it is tested here on its own. A record
  // like " , " has no non-blank field and is dropped, though the caller still counts its line.
  void cerrar_registro() {
    bool ultimo_lleno = !en_blanco(campo);
    registro.campos.push_back(std::move(campo));
    campo.clear();
    if (contenido || ultimo_lleno) lectura.registros.push_back(std::move(registro));
    registro = RegistroCsv{};
    contenido = false;
  }
};
}  // namespace

LecturaCsv leer_csv(std::string_view texto) {
  if (texto.starts_with(BOM)) texto.remove_prefix(BOM.size());
  Lector l;
  l.lectura.separador = separador_de(texto);
  const char sep = l.lectura.separador;
  bool entre_comillas = false;
  l.registro.linea = 1;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    // A CR immediately followed by LF is taken as one break, so "a\r\nb" counts two lines, not
    // three.
    bool crlf = c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n';
    if (entre_comillas) {
      if (c == '"' && i + 1 < texto.size() && texto[i + 1] == '"') {
        l.campo += '"';
        ++i;
      } else if (c == '"') {
        entre_comillas = false;
      } else {
        l.campo += c;
        if (crlf) l.campo += texto[++i];
        // Inside quotes only a line feed moves the line on, as the
        // interface counts when it cuts the file: a lone carriage return
        // stays on its line.
        if (c == '\n' || crlf) ++l.linea;
      }
      continue;
    }
    // A quote opens a quoted field only when the field so far is blank, and that blank is
    // discarded; elsewhere the quote is kept as a plain character.
    if (c == '"' && en_blanco(l.campo)) {
      l.campo.clear();
      entre_comillas = true;
    } else if (c == sep) {
      l.cerrar_campo();
    } else if (c == '\n' || c == '\r') {
      if (crlf) ++i;
      l.cerrar_registro();
      // The next record starts on the line after the break just consumed.
      l.registro.linea = ++l.linea;
    } else {
      l.campo += c;
    }
  }
  // With a quote left open, the unfinished record is discarded and only its starting line is
  // reported, alongside the records completed before it.
  if (entre_comillas) {
    l.lectura.comillas_abiertas = l.registro.linea;
    return l.lectura;
  }
  // This closes a final record that has no trailing break. When the text ends in a break, both the
  // field and the record are empty, so no extra record appears.
  if (!l.campo.empty() || !l.registro.campos.empty()) l.cerrar_registro();
  return l.lectura;
}

std::string celda_csv(std::string_view valor) {
  std::string texto;
  // A cell starting with a character a spreadsheet would treat as a formula gets an apostrophe
  // first; the quoting check below then applies to the prefixed text.
  if (!valor.empty() && std::string_view("=+-@\t\r").find(valor.front()) != std::string_view::npos) texto = "'";
  texto += valor;
  // Only a comma triggers quoting, not ';', since these lines always use ',' as the separator.
  bool comillas = texto.find_first_of(",\"\r\n") != std::string::npos ||
                  (!texto.empty() && (texto.front() == ' ' || texto.back() == ' '));
  if (!comillas) return texto;
  std::string citado = "\"";
  for (char c : texto) {
    if (c == '"') citado += '"';
    citado += c;
  }
  return citado + "\"";
}

std::string linea_csv(const std::vector<std::string>& celdas) {
  std::string linea;
  for (std::size_t i = 0; i < celdas.size(); ++i) {
    if (i > 0) linea += ',';
    linea += celda_csv(celdas[i]);
  }
  return linea + "\r\n";
}
