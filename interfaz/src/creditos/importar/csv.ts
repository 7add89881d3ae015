// The portfolio file: its template, reading it (UTF-8, else Windows-1252),
// counting and checking its rows, and cutting it into chunks of 50 records
// whose first line number is the user's own. Rows are counted with the same
// parser that cuts them, so a quote inside a field (Pantalla 6") is a quote
// and never hides the rest of the file.

export const MAXIMO_FILAS = 2000;
const MAXIMO_BYTES = 2 * 1024 * 1024;
const FILAS_POR_PARTE = 50;

const TEXTO_MUY_GRANDE = "El archivo pasa de 2 MB. Partilo en dos y cargá cada parte por separado.";
export const TEXTO_SOLO_ENCABEZADO = "El CSV tiene solo el encabezado. Agregá una fila por cada crédito.";

interface ColumnaDePlantilla {
  nombre: string;
  obligatoria: boolean;
  queVa: string;
  ejemplo: string;
}

export const COLUMNAS: readonly ColumnaDePlantilla[] = [
  { nombre: "cliente", obligatoria: true, queVa: "Nombre completo del cliente", ejemplo: "Cliente de ejemplo" },
  { nombre: "telefono", obligatoria: false, queVa: "Teléfono del cliente", ejemplo: "7777-8888" },
  { nombre: "documento", obligatoria: false, queVa: "DUI, DNI o cédula", ejemplo: "01234567-8" },
  { nombre: "articulo", obligatoria: true, queVa: "Qué se vendió", ejemplo: "Samsung A15" },
  { nombre: "fecha_venta", obligatoria: true, queVa: "Día de la venta", ejemplo: "2026-05-04" },
  { nombre: "precio", obligatoria: true, queVa: "Precio de venta", ejemplo: "300.00" },
  { nombre: "prima", obligatoria: false, queVa: "Prima que dejó al comprar", ejemplo: "50.00" },
  { nombre: "cuotas", obligatoria: true, queVa: "Cantidad de cuotas", ejemplo: "20" },
  { nombre: "frecuencia", obligatoria: true, queVa: "SEMANAL, QUINCENAL o MENSUAL", ejemplo: "SEMANAL" },
  { nombre: "primer_vencimiento", obligatoria: true, queVa: "Día de la primera cuota", ejemplo: "2026-05-11" },
  { nombre: "monto_cuota", obligatoria: false, queVa: "Cuánto paga por cuota, si ya estaba pactado", ejemplo: "15.00" },
  { nombre: "pagado", obligatoria: false, queVa: "Cuánto pagó hasta la fecha de corte", ejemplo: "120.00" },
  { nombre: "fecha_corte", obligatoria: false, queVa: "Hasta qué día están anotados los pagos (por omisión, hoy)", ejemplo: "2026-09-26" },
];

const citar = (valor: string) => (/[",\s]/.test(valor) ? `"${valor.replaceAll('"', '""')}"` : valor);

// Every column the reader expects, in order, with one example row.
export const plantillaCsv = (): string => `${COLUMNAS.map((c) => c.nombre).join(",")}\n${COLUMNAS.map((c) => citar(c.ejemplo)).join(",")}\n`;

const sinMarca = (texto: string) => (texto.startsWith("\uFEFF") ? texto.slice(1) : texto);

// A file's bytes as text: strict UTF-8, else Windows-1252 (a spreadsheet's
// own save), without a leading byte-order mark.
export function decodificarCsv(bytes: Uint8Array): string {
  try {
    return sinMarca(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
  } catch {
    return sinMarca(new TextDecoder("windows-1252").decode(bytes));
  }
}

export async function leerArchivoCsv(archivo: Blob): Promise<{ texto: string } | { error: string }> {
  if (archivo.size > MAXIMO_BYTES) return { error: TEXTO_MUY_GRANDE };
  try {
    return { texto: decodificarCsv(new Uint8Array(await archivo.arrayBuffer())) };
  } catch {
    return { error: "No se pudo leer el archivo. Probá abrirlo en Excel y guardarlo otra vez como CSV." };
  }
}

interface Registro {
  inicio: number;
  fin: number;
  // The line of the text on which it starts (the first line is 1).
  linea: number;
}

interface Lectura {
  separador: "," | ";";
  registros: Registro[];
  // The text ends inside a quoted field.
  abierta: boolean;
}

function separadorDe(texto: string): "," | ";" {
  const primera = texto.split(/\r\n|\r|\n/, 1)[0] ?? "";
  const cuenta = (c: string) => primera.split(c).length - 1;
  return cuenta(";") > cuenta(",") ? ";" : ",";
}

// The records of the text, as the back end reads them: a quote opens a field
// only at its start, "" inside quotes is a quote, a blank record is skipped.
export function leerRegistros(original: string): Lectura {
  const texto = sinMarca(original);
  const separador = separadorDe(texto);
  const registros: Registro[] = [];
  let linea = 1;
  let enComillas = false;
  let campoEnBlanco = true;
  let conContenido = false;
  let inicio = 0;
  let lineaDeInicio = 1;
  const cerrar = (fin: number) => {
    if (conContenido || !campoEnBlanco) registros.push({ inicio, fin, linea: lineaDeInicio });
    campoEnBlanco = true;
    conContenido = false;
  };
  for (let i = 0; i < texto.length; i++) {
    const c = texto[i]!;
    if (enComillas) {
      if (c === '"') {
        if (texto[i + 1] === '"') {
          i++;
          campoEnBlanco = false;
        } else enComillas = false;
      } else if (c === "\n") linea++;
      else if (c.trim() !== "") campoEnBlanco = false;
      continue;
    }
    // What a field holds counts, not its quotes: " " is a blank field.
    if (c === '"' && campoEnBlanco) {
      enComillas = true;
    } else if (c === separador) {
      if (!campoEnBlanco) conContenido = true;
      campoEnBlanco = true;
    } else if (c === "\n" || c === "\r") {
      cerrar(i);
      if (c === "\r" && texto[i + 1] === "\n") i++;
      linea++;
      inicio = i + 1;
      lineaDeInicio = linea;
    } else if (c.trim() !== "") {
      campoEnBlanco = false;
    }
  }
  if (!enComillas) cerrar(texto.length);
  return { separador, registros, abierta: enComillas };
}

// The data rows (the header is not one).
export const contarFilas = (texto: string): number => Math.max(0, leerRegistros(texto).registros.length - 1);

export function revisarCsv(texto: string): string | null {
  if (texto.trim() === "") return "Pegá el contenido del CSV o elegí el archivo.";
  if (new TextEncoder().encode(texto).length > MAXIMO_BYTES) return TEXTO_MUY_GRANDE;
  const filas = contarFilas(texto);
  if (filas === 0) return TEXTO_SOLO_ENCABEZADO;
  if (filas > MAXIMO_FILAS) return `Tiene ${filas} filas y el máximo es ${MAXIMO_FILAS}. Partilo en partes.`;
  return null;
}

export interface Parte {
  csv: string;
  // The file's line of the chunk's first record; none for the file sent
  // whole, whose lines are already the file's own.
  desdeFila?: number;
  filas: number;
}

export function partirCsv(original: string): Parte[] {
  const texto = sinMarca(original);
  const { registros, abierta } = leerRegistros(texto);
  // An open quote is the back end's to report, on the whole text.
  if (abierta) return [{ csv: original, filas: Math.max(1, registros.length) }];
  const [cabecera, ...datos] = registros;
  if (cabecera === undefined || datos.length === 0) return [];
  const encabezado = texto.slice(cabecera.inicio, cabecera.fin);
  const partes: Parte[] = [];
  for (let i = 0; i < datos.length; i += FILAS_POR_PARTE) {
    const grupo = datos.slice(i, i + FILAS_POR_PARTE);
    const primero = grupo[0]!;
    const ultimo = grupo.at(-1)!;
    partes.push({ csv: `${encabezado}\n${texto.slice(primero.inicio, ultimo.fin)}\n`, desdeFila: primero.linea, filas: grupo.length });
  }
  return partes;
}
