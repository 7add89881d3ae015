/*
 * Turns one spreadsheet import into checked portfolio rows. leer_encabezado maps each normalised
 * header name to a template column and records which header cells are blank. leer_fila_de_cartera
 * then reads each row's cells through that map and runs every check, collecting one sentence per
 * problem. Only a row with no problems goes on to armar_plan and to the check that what was paid
 * does not exceed the total. leer_monto_escrito turns amounts written by people into minor units,
 * and identidad_de_venta and misma_venta give the normalised key used to recognise a sale that is
 * already recorded.
 */
#include "importacion.hpp"

#include <cstdio>

#include "busqueda.hpp"
#include "respuestas.hpp"

using namespace credito;

namespace {

// Indexed by Columna's numeric value, so this list must keep the enum's order.
constexpr std::array<std::string_view, CANTIDAD_DE_COLUMNAS> NOMBRES = {
    "cliente", "telefono",   "documento",          "articulo",    "fecha_venta", "precio",     "prima",
    "cuotas",  "frecuencia", "primer_vencimiento", "monto_cuota", "pagado",      "fecha_corte"};
// Only these columns make the header fail when absent; the other six may be left out entirely.
constexpr Columna OBLIGATORIAS[] = {Columna::cliente, Columna::articulo,   Columna::fecha_venta,       Columna::precio,
                                    Columna::cuotas,  Columna::frecuencia, Columna::primer_vencimiento};

// "Fecha venta", "FECHA-VENTA" and "fecha_venta" name the same column.
std::string nombre_de_columna(std::string_view texto) {
  std::string n = normalizar_texto(texto);
  // After normalising, blanks and hyphens both become underscores, so "primer-vencimiento" and
  // "Primer vencimiento" each become "primer_vencimiento".
  for (char& c : n)
    if (c == ' ' || c == '-') c = '_';
  return n;
}

// The row's cells by column, trimmed; what the row does not reach is blank.
struct Celdas {
  const Encabezado& e;
  const std::vector<std::string>& campos;
  std::string operator[](Columna c) const {
    int i = e.indice[static_cast<int>(c)];
    // An index of -1 (column absent) and a row shorter than the header both read as a blank cell.
    if (i < 0 || i >= static_cast<int>(campos.size())) return {};
    return std::string(recortar(campos[i]));
  }
};

// Collects the row's problems; each adds one sentence.
struct Problemas {
  std::string texto;
  // Problems are joined with a single space, in the order the checks run.
  void agregar(const std::string& frase) { texto += (texto.empty() ? "" : " ") + frase; }
  bool hay() const { return !texto.empty(); }
};

std::string citado(std::string_view valor) { return "«" + std::string(valor) + "»"; }

// `nombre` is the date's subject ("La fecha de venta"), `escribir` the
// imperative that fits it ("escribila").
std::optional<Dia> leer_fecha(const std::string& valor, const std::string& nombre, const char* escribir,
                              const char* ejemplo, Problemas& p, bool obligatoria) {
  if (valor.empty()) {
    // The subject's first letter is lowercased to fit after "Falta": "La fecha de venta" becomes
    // "Falta la fecha de venta.".
    if (obligatoria) p.agregar("Falta " + minusculas_ascii(nombre.substr(0, 1)) + nombre.substr(1) + ".");
    return std::nullopt;
  }
  auto d = leer_fecha_escrita(valor);
  // On a failed parse the nullopt is still returned, so callers skip the checks that depend on
  // this date.
  if (!d) p.agregar(nombre + " " + citado(valor) + " no se entiende: " + escribir + " como " + ejemplo + ".");
  return d;
}

std::optional<Dinero> leer_monto_de_celda(const std::string& valor, const char* que, const char* ejemplo,
                                          Problemas& p) {
  // A blank amount adds no problem here; a caller that needs the value, such as the price, reports
  // the blank itself.
  if (valor.empty()) return std::nullopt;
  auto m = leer_monto_escrito(valor);
  if (!m) p.agregar(std::string(que) + " " + citado(valor) + " no se entiende: escribilo como " + ejemplo + ".");
  return m;
}

// The client's columns.
void leer_cliente(const Celdas& c, FilaDeCartera& f, Problemas& p) {
  f.cliente = nombre_limpio(c[Columna::cliente]);
  // Length is counted with caracteres rather than bytes, and a name must have between 2 and 120.
  if (caracteres(f.cliente) < 2) p.agregar("Falta el nombre completo del cliente.");
  else if (caracteres(f.cliente) > 120) p.agregar("El nombre del cliente pasa de 120 letras.");
  if (auto t = c[Columna::telefono]; !t.empty()) {
    if (!telefono_valido(t) || caracteres(t) > 30)
      p.agregar("El teléfono " + citado(t) + " no sirve: le faltan o le sobran dígitos.");
    // The phone is stored even when it is invalid; the problem already recorded makes the whole
    // row fail.
    f.telefono = t;
  }
  if (auto d = c[Columna::documento]; !d.empty()) {
    if (caracteres(d) > 40) p.agregar("El documento pasa de 40 letras.");
    f.documento = d;
  }
}

std::optional<Frecuencia> leer_frecuencia(const std::string& valor, Problemas& p) {
  std::string f = minusculas_ascii(valor);
  if (f == "semanal") return Frecuencia::semanal;
  if (f == "quincenal") return Frecuencia::quincenal;
  if (f == "mensual") return Frecuencia::mensual;
  p.agregar(valor.empty() ? "Falta la frecuencia: SEMANAL, QUINCENAL o MENSUAL."
                          : "La frecuencia " + citado(valor) + " no existe: poné SEMANAL, QUINCENAL o MENSUAL.");
  return std::nullopt;
}

std::optional<int> leer_cuotas(const std::string& valor, Problemas& p) {
  if (valor.empty()) {
    p.agregar("Falta la cantidad de cuotas.");
    return std::nullopt;
  }
  // The size limit comes first, so stoi only ever sees up to three digits. Any non-digit fails the
  // comparison: "2.5" and "-1" both fail, and "121" passes that check but is above the maximum.
  if (valor.size() > 3 || solo_digitos(valor) != valor || std::stoi(valor) < 1 || std::stoi(valor) > CUOTAS_MAXIMAS) {
    p.agregar("Las cuotas " + citado(valor) + " no sirven: van como un número entero de 1 a 120.");
    return std::nullopt;
  }
  return std::stoi(valor);
}

// Sale date, cut-off date and what was paid, against today and the role.
void leer_fechas_y_pasado(const Celdas& c, const ReglasDeImportacion& r, FilaDeCartera& f, std::optional<Dia>& venta,
                          std::optional<Dinero>& pagado, Problemas& p) {
  venta = leer_fecha(c[Columna::fecha_venta], "La fecha de venta", "escribila", "2026-05-04", p, true);
  // The range checks run only when the date was read, so an unreadable date gives one problem, not
  // several.
  if (venta && *venta > r.hoy) p.agregar("La fecha de venta todavía no llegó.");
  if (venta && *venta < venta_mas_vieja(r.hoy))
    p.agregar("La fecha de venta " + citado(c[Columna::fecha_venta]) + " está fuera de rango: puede ser de hasta " +
              std::to_string(ANIOS_DE_LA_VENTA_MAS_VIEJA) + " años atrás, desde el " +
              texto_de_dia(venta_mas_vieja(r.hoy)) + ".");
  // The threshold is three days before today: a sale three days back passes without editing
  // rights, and one four days back does not.
  if (venta && *venta < sumar_dias(r.hoy, -3) && !r.puede_editar)
    p.agregar("Podés registrar ventas de hasta tres días atrás. Para una más vieja pedile a un administrador.");
  auto corte = leer_fecha(c[Columna::fecha_corte], "La fecha de corte", "escribila", "2026-09-26", p, false);
  pagado = leer_monto_de_celda(c[Columna::pagado], "Lo pagado", "120.00", p);
  // A cut-off date or an amount paid each means the credit already existed, which only an editor
  // may bring in.
  if ((corte || pagado) && !r.puede_editar) p.agregar("Pasar un crédito que ya existía lo hace un administrador.");
  if (corte && *corte > r.hoy) p.agregar("La fecha de corte todavía no llegó.");
  if (corte && venta && *corte < *venta) p.agregar("La fecha de corte no puede ser antes de la venta.");
  // With no cut-off, payments are taken as recorded up to today.
  f.fecha_corte = corte.value_or(r.hoy);
}

// Cells beyond the header, or under a column without a name, would be lost.
void revisar_columnas(const Encabezado& e, const std::vector<std::string>& campos, Problemas& p) {
  // sin_nombre has one entry per header cell, so its size is the header's width.
  if (campos.size() > e.sin_nombre.size())
    p.agregar("Tiene más columnas que el encabezado: si un dato lleva coma, ponelo entre comillas.");
  // Only a non-blank cell under a blank header name is a problem, and its position is reported
  // counting from 1.
  for (std::size_t i = 0; i < e.sin_nombre.size() && i < campos.size(); ++i)
    if (e.sin_nombre[i] && !recortar(campos[i]).empty())
      p.agregar("Tiene un dato en la columna " + std::to_string(i + 1) + ", que no tiene nombre en el encabezado.");
}

}  // namespace

Resultado<Encabezado> leer_encabezado(const std::vector<std::string>& nombres) {
  Encabezado e;
  // -1 marks a column the header does not carry; Celdas reads such a column as blank.
  e.indice.fill(-1);
  e.sin_nombre.assign(nombres.size(), false);
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    std::string n = nombre_de_columna(nombres[i]);
    if (n.empty()) {
      e.sin_nombre[i] = true;
      continue;
    }
    int cual = -1;
    for (int k = 0; k < CANTIDAD_DE_COLUMNAS; ++k)
      if (NOMBRES[k] == n) cual = k;
    if (cual < 0)
      return fallo("La columna " + citado(recortar(nombres[i])) +
                   " no es de la plantilla. Usá el encabezado del ejemplo: cliente, telefono, documento, articulo, "
                   "fecha_venta, precio, prima, cuotas, frecuencia, primer_vencimiento, monto_cuota, pagado, "
                   "fecha_corte.");
    // A name that appears twice fails instead of letting the later position overwrite the earlier
    // one.
    if (e.indice[cual] >= 0) return fallo("La columna " + std::string(NOMBRES[cual]) + " está dos veces.");
    e.indice[cual] = static_cast<int>(i);
  }
  // Required columns are checked only after every name has been placed, so an unknown or repeated
  // name is reported first.
  for (Columna c : OBLIGATORIAS)
    if (e.indice[static_cast<int>(c)] < 0)
      return fallo("Falta la columna " + std::string(NOMBRES[static_cast<int>(c)]) +
                   " en el encabezado. Usá el encabezado del ejemplo.");
  return e;
}

std::expected<FilaDeCartera, std::string> leer_fila_de_cartera(const Encabezado& e,
                                                               const std::vector<std::string>& campos,
                                                               const ReglasDeImportacion& r) {
  Celdas c{e, campos};
  FilaDeCartera f;
  Problemas p;
  // Every check runs whatever failed before it, so one message lists all of the row's problems.
  revisar_columnas(e, campos, p);
  leer_cliente(c, f, p);
  f.articulo = nombre_limpio(c[Columna::articulo]);
  if (f.articulo.empty()) p.agregar("Falta qué se vendió (articulo).");
  else if (caracteres(f.articulo) > 120) p.agregar("Lo vendido pasa de 120 letras.");

  std::optional<Dia> venta;
  std::optional<Dinero> pagado;
  leer_fechas_y_pasado(c, r, f, venta, pagado, p);
  auto precio = leer_monto_de_celda(c[Columna::precio], "El precio", "1500.00", p);
  // The blank check for the price sits here because leer_monto_de_celda accepts a blank cell.
  if (c[Columna::precio].empty()) p.agregar("Falta el precio.");
  auto prima = leer_monto_de_celda(c[Columna::prima], "La prima", "50.00", p);
  auto cuotas = leer_cuotas(c[Columna::cuotas], p);
  auto frecuencia = leer_frecuencia(c[Columna::frecuencia], p);
  auto primera =
      leer_fecha(c[Columna::primer_vencimiento], "El día de la primera cuota", "escribilo", "2026-05-11", p, true);
  auto monto_cuota = leer_monto_de_celda(c[Columna::monto_cuota], "La cuota", "15.00", p);
  // This check needs both dates read; the other rules on the first due date come later, from
  // armar_plan.
  if (venta && primera && *primera > primer_vencimiento_mas_lejano(*venta))
    p.agregar("El día de la primera cuota " + citado(c[Columna::primer_vencimiento]) +
              " está fuera de rango: vence como mucho un año después de la venta.");
  // Every required reader adds a problem whenever it returns nullopt. So when there are no
  // problems, venta, precio, cuotas, frecuencia and primera are all present and safe to
  // dereference.
  if (p.hay()) return std::unexpected(p.texto);

  f.fecha_venta = *venta;
  f.plan = Plan{.precio = *precio,
                .prima = prima.value_or(0),
                .numero_cuotas = *cuotas,
                .frecuencia = *frecuencia,
                .primer_vencimiento = *primera};
  // A given instalment amount sets the charging form; without one, forma and valor keep Plan's
  // defaults.
  if (monto_cuota) {
    f.plan.forma = FormaCargo::cuota;
    f.plan.valor = *monto_cuota;
  }
  auto armado = armar_plan(f.plan, f.fecha_venta);
  // armar_plan's own rules, such as the prima having to be below the price, come back as that
  // single message.
  if (!armado) return std::unexpected(armado.error().mensaje);
  f.armado = *armado;
  f.pagado = pagado.value_or(0);
  // Paid equal to the total is accepted; one minor unit more is refused.
  if (f.pagado > f.armado.total)
    return std::unexpected("Lo pagado (" + monto_escrito(f.pagado) + ") es más que el total del crédito (" +
                           monto_escrito(f.armado.total) + ").");

  // The identity uses the total from armar_plan, so two prices with the same instalments give the
  // same identity.
  f.identidad = identidad_de_venta(f.cliente, f.documento, f.articulo, f.fecha_venta, f.armado.total);
  return f;
}

std::optional<Dinero> leer_monto_escrito(std::string_view texto) {
  // The text is trimmed before the prefix search, so surrounding blanks do not block a currency
  // mark.
  std::string_view t = recortar(texto);
  // A currency's sign or code in front.
  for (std::string_view marca : {"C$", "$", "\xE2\x82\xA1", "USD", "HNL", "GTQ", "NIO", "CRC", "L", "Q"}) {
    // Matching ignores case, and the first match in list order wins. "C$" comes before "$", and
    // the one-letter codes come last. Example: " L 300.00 " becomes "300.00".
    if (t.size() >= marca.size() && minusculas_ascii(t.substr(0, marca.size())) == minusculas_ascii(marca)) {
      t = recortar(t.substr(marca.size()));
      break;
    }
  }
  std::string entero, fraccion;
  auto punto = t.find('.');
  auto coma = t.rfind(',');
  // The decimal-comma reading needs no point, exactly one comma, and at most two digits after it.
  // "1500,50" gives 150050 and "12,34" gives 1234. "1,2345" instead takes the thousands path,
  // where the four-digit group fails.
  if (punto == std::string_view::npos && coma != std::string_view::npos && t.size() - coma - 1 <= 2 &&
      t.find(',') == coma) {
    // "1500,50": a decimal comma, without thousands.
    entero = t.substr(0, coma);
    fraccion = t.substr(coma + 1);
    // A trailing comma such as "1500," leaves no fraction and is refused.
    if (fraccion.empty()) return std::nullopt;
  } else {
    // With no point, find returns npos and the substr takes the whole text.
    auto parte = t.substr(0, punto);
    if (punto != std::string_view::npos) {
      fraccion = t.substr(punto + 1);
      // "1." and "1500.555" are both refused here.
      if (fraccion.empty() || fraccion.size() > 2) return std::nullopt;
    }
    // Thousands: groups of three after the first group of one to three.
    std::size_t pos = 0, grupos = 0;
    for (auto sep = parte.find(','); sep != std::string_view::npos; sep = parte.find(',', pos)) {
      auto grupo = parte.substr(pos, sep - pos);
      // The first group may have one to three digits and each later group exactly three:
      // "12,345,678" passes, "1,50,0" fails.
      if ((grupos == 0 && (grupo.empty() || grupo.size() > 3)) || (grupos > 0 && grupo.size() != 3))
        return std::nullopt;
      entero += grupo;
      pos = sep + 1;
      ++grupos;
    }
    auto ultimo = parte.substr(pos);
    // The group after the last comma must also have three digits, so "1,500" is read as thousands.
    if (grupos > 0 && ultimo.size() != 3) return std::nullopt;
    entero += ultimo;
  }
  // Capping the integer part at 12 digits keeps stoll from overflowing. The digit checks reject
  // "-5", "1e3", and a fraction like "500,00" from "1.500,00". An empty integer part, as in ",50",
  // is refused too.
  if (entero.empty() || entero.size() > 12 || solo_digitos(entero) != entero || solo_digitos(fraccion) != fraccion)
    return std::nullopt;
  while (fraccion.size() < 2) fraccion += '0';
  Dinero monto = std::stoll(entero) * 100 + std::stoll(fraccion);
  return monto <= MONTO_MAXIMO ? std::optional<Dinero>(monto) : std::nullopt;
}

std::string monto_escrito(Dinero monto) {
  char texto[32];
  // Integer part and remainder are printed separately, so 7 becomes "0.07" and 150005 becomes
  // "1500.05".
  std::snprintf(texto, sizeof texto, "%lld.%02lld", static_cast<long long>(monto / 100),
                static_cast<long long>(monto % 100));
  return texto;
}

IdentidadDeVenta identidad_de_venta(std::string_view cliente, const std::optional<std::string>& documento,
                                    std::string_view articulo, Dia fecha, Dinero total) {
  // A missing document passes as an empty string to clave_de_documento, and names are cleaned and
  // then normalised so spacing and case do not separate two sales.
  return {.documento = clave_de_documento(documento.value_or("")),
          .cliente = normalizar_texto(nombre_limpio(cliente)),
          .articulo = normalizar_texto(nombre_limpio(articulo)),
          .fecha = fecha,
          .total = total};
}

bool misma_venta(const IdentidadDeVenta& a, const IdentidadDeVenta& b) {
  // Date, total and article must always match. The document decides only when both sides carry
  // one, and otherwise the client's name does.
  if (a.fecha != b.fecha || a.total != b.total || a.articulo != b.articulo) return false;
  if (!a.documento.empty() && !b.documento.empty()) return a.documento == b.documento;
  return a.cliente == b.cliente;
}
