// csv: comma-separated text as this system reads and writes it: the
// portfolio import's dialect (the one the interface writes and splits into
// chunks) and the cells of the exports. Pure; any thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RegistroCsv {
  std::vector<std::string> campos;
  int linea = 0;  // physical line where the record starts (1 = first)
};

struct LecturaCsv {
  char separador = ',';
  std::vector<RegistroCsv> registros;  // the header first
  // The line of the record whose quote never closes; the records before
  // it are in `registros`.
  std::optional<int> comillas_abiertas;
};

// Reads the text as the interface splits it: a leading byte-order mark is
// dropped; the separator is ";" when the first line holds more ";" than
// ","; outside quotes a double quote opens a quoted field only when the
// field so far is blank (the blank is dropped), otherwise it is a plain
// character; inside quotes two double quotes are one, one closes, and line
// breaks belong to the field (a line feed, alone or after a carriage
// return, moves the line count on; a lone carriage return does not).
// Outside quotes a line feed, carriage return or both end a record; a
// record whose fields are all blank is skipped, though its line is counted.
LecturaCsv leer_csv(std::string_view texto);

// One cell of an export. A text that a spreadsheet would run as a formula
// (beginning with =, +, -, @, a tab or a carriage return) gets a leading
// apostrophe, which spreadsheets show as text without running it; a cell
// holding a comma, a double quote, a line break or blanks at its ends is
// quoted, its double quotes doubled.
std::string celda_csv(std::string_view valor);
// The cells joined by "," and ended with CRLF.
std::string linea_csv(const std::vector<std::string>& celdas);
