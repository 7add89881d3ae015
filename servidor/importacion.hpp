// importacion: the rows of a portfolio import, each checked into the sale
// it describes, with the same rules as the new-credit form. Pure; any
// thread. Matching clients and writing credits is areas/importar.cpp's.
#pragma once
#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun.hpp"
#include "credito/credito.hpp"

inline constexpr std::size_t IMPORTACION_MAXIMA_BYTES = 2'097'152;
inline constexpr int IMPORTACION_MAXIMA_FILAS = 2000;

// The template's columns, in its order.
enum class Columna {
  cliente,
  telefono,
  documento,
  articulo,
  fecha_venta,
  precio,
  prima,
  cuotas,
  frecuencia,
  primer_vencimiento,
  monto_cuota,
  pagado,
  fecha_corte
};
inline constexpr int CANTIDAD_DE_COLUMNAS = 13;

// Where each column sits in the file's records (-1: absent).
struct Encabezado {
  std::array<int, CANTIDAD_DE_COLUMNAS> indice{};
  std::vector<bool> sin_nombre;  // positions whose header cell is blank
};
// Names are compared without case, accents or blanks at the ends; a blank
// name leaves its column out. Fails with the message for people when a
// required column is missing, or a name is unknown or repeated.
Resultado<Encabezado> leer_encabezado(const std::vector<std::string>& nombres);

struct ReglasDeImportacion {
  credito::Dia hoy{};
  // "creditos.editar": sales more than three days back, amounts paid
  // before and a cut-off date.
  bool puede_editar = false;
};

// One row as the credit it becomes. Every imported credit comes with its
// past: payments are taken as recorded up to `fecha_corte` (today when the
// row gives none), what was paid up to then being `pagado`.
struct FilaDeCartera {
  std::string cliente;
  std::optional<std::string> telefono, documento;
  std::string articulo;
  credito::Dia fecha_venta{};
  credito::Plan plan;
  credito::PlanArmado armado;
  credito::Dia fecha_corte{};
  credito::Dinero pagado = 0;
  // The row's values, normalised: the same sale written again gives the
  // same text, so a row already imported can be recognised.
  std::string huella;
};

// The row's credit, or every problem found, in one text for people.
std::expected<FilaDeCartera, std::string> leer_fila_de_cartera(const Encabezado& e,
                                                               const std::vector<std::string>& campos,
                                                               const ReglasDeImportacion& reglas);

// An amount as people write it in a spreadsheet: "1500", "1500.5",
// "1,500.00", "1500,50", optionally after a currency sign or code
// ("L 300.00", "USD 20"). Two decimals at most; nullopt otherwise.
std::optional<credito::Dinero> leer_monto_escrito(std::string_view texto);
// Minor units as a file writes them: "1500.00".
std::string monto_escrito(credito::Dinero monto);

// A document compared without punctuation, blanks or case: "0801-1990-12345"
// and "0801 1990 12345" are the same person.
std::string clave_de_documento(std::string_view documento);
