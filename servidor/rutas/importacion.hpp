// importacion: the rows of a portfolio import, each checked into the sale
// it describes, with the same rules as the new-credit form. Pure; any
// thread. Matching clients and writing credits is importar.cpp's.
#pragma once
#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun.hpp"
#include "credito.hpp"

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

// What tells one sale from another: its client (by document when both
// sides carry one, else by name), the article, the sale date and the total
// to pay. The cut-off, what was paid and the contact data do not.
struct IdentidadDeVenta {
  std::string documento;          // clave_de_documento; empty when none
  std::string cliente, articulo;  // normalised, blanks made one
  credito::Dia fecha{};
  credito::Dinero total = 0;
};
IdentidadDeVenta identidad_de_venta(std::string_view cliente, const std::optional<std::string>& documento,
                                    std::string_view articulo, credito::Dia fecha, credito::Dinero total);
bool misma_venta(const IdentidadDeVenta& a, const IdentidadDeVenta& b);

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
  // So that a sale already in, however written, is not created again.
  IdentidadDeVenta identidad;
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
