import { describe, expect, it } from "vitest";
import { COLUMNAS, contarFilas, decodificarCsv, leerRegistros, partirCsv, plantillaCsv, revisarCsv } from "./csv";

// Node's own modules (the interface's types do not describe them), for the
// tests that run Python's csv module as the reference reader.
const nodo = (globalThis as unknown as { process: { getBuiltinModule: (nombre: string) => unknown } }).process.getBuiltinModule;
const { execFileSync } = nodo("node:child_process") as {
  execFileSync: (orden: string, argumentos: string[], opciones?: { input?: string }) => { toString: () => string };
};
const { mkdtempSync, rmSync, writeFileSync } = nodo("node:fs") as {
  mkdtempSync: (prefijo: string) => string;
  rmSync: (ruta: string, opciones: { recursive: boolean; force: boolean }) => void;
  writeFileSync: (ruta: string, texto: string) => void;
};
const { tmpdir } = nodo("node:os") as { tmpdir: () => string };
const join = (...partes: string[]) => partes.join("/");

const CABECERA = "cliente,articulo,precio";
const filas = (n: number, desde = 1) => Array.from({ length: n }, (_, i) => `Cliente ${desde + i},Samsung A15,300`).join("\n");

describe("partirCsv", () => {
  it("120 filas salen en partes de 50, 50 y 20 desde las líneas 2, 52 y 102", () => {
    const partes = partirCsv(`${CABECERA}\n${filas(120)}\n`);
    expect(partes.map((p) => [p.filas, p.desdeFila])).toStrictEqual([
      [50, 2],
      [50, 52],
      [20, 102],
    ]);
    expect(partes[1]!.csv.split("\n")[0]).toBe(CABECERA);
    expect(partes[1]!.csv.split("\n")[1]).toBe("Cliente 51,Samsung A15,300");
    expect(partes[2]!.csv.endsWith("Cliente 120,Samsung A15,300\n")).toBe(true);
  });

  // The back end counts the lines of the whole file the same way: only a
  // line feed inside quotes (alone or after a carriage return) moves them on.
  it.each([
    ["saltos de línea", "\n", 54],
    ["retorno de carro y salto de línea", "\r\n", 54],
    ["retorno de carro solo, que no es una línea", "\r", 52],
  ])("un campo entre comillas con %s es un registro y corre los números de línea como el servidor", (_caso, salto, linea) => {
    const lineas = [CABECERA, ...Array.from({ length: 49 }, (_, i) => `C${i},A,1`), `"Ana${salto}de la${salto}Peña",A,1`, "Luis,A,1"];
    const partes = partirCsv(lineas.join("\n"));
    expect(partes.map((p) => [p.filas, p.desdeFila])).toStrictEqual([
      [50, 2],
      [1, linea],
    ]);
  });

  it.each([
    ["punto y coma", "cliente;articulo;precio\r\nAna;\"Moto, G24\";300\r\nLuis;A05;250\r\n", ";", 2],
    ["coma aunque haya un punto y coma en los datos", "cliente,articulo,precio\nAna,A;B,300\n", ",", 1],
    ["líneas en blanco y de puros separadores no cuentan", "cliente,articulo\n\nAna,A\n , \n\nLuis,B", ",", 2],
    ["marca de orden de bytes al principio", "\uFEFFcliente,articulo\nAna,A\n", ",", 1],
    ["una comilla dentro de un campo es literal", 'cliente,articulo\nAna,Pantalla 6" nueva\nLuis,B\n', ",", 2],
    ["retorno de carro solo", "cliente,articulo\rAna,A\rLuis,B\r", ",", 2],
  ])("%s", (_caso, texto, separador, datos) => {
    const lectura = leerRegistros(texto);
    expect(lectura.separador).toBe(separador);
    expect(contarFilas(texto)).toBe(datos);
    expect(partirCsv(texto).reduce((n, p) => n + p.filas, 0)).toBe(datos);
  });

  it("un texto que termina dentro de comillas va entero en una sola parte, con sus propias líneas", () => {
    const texto = 'cliente,articulo\nAna,A\n"Luis,B\nRosa,C\n';
    expect(partirCsv(texto)).toStrictEqual([{ csv: texto, filas: 2 }]);
  });

  it("solo el encabezado, o nada, no da partes", () => {
    expect(partirCsv(CABECERA)).toStrictEqual([]);
    expect(partirCsv("")).toStrictEqual([]);
  });
});

describe("revisarCsv", () => {
  it.each([
    ["", "Pegá el contenido del CSV o elegí el archivo."],
    [`${CABECERA}\n`, "El CSV tiene solo el encabezado. Agregá una fila por cada crédito."],
    [`${CABECERA}\n${filas(2000)}`, null],
    [`${CABECERA}\n${filas(2001)}`, "Tiene 2001 filas y el máximo es 2000. Partilo en partes."],
    // An inch mark in an article never swallows the rest: 3000 rows are 3000.
    [`${CABECERA}\nAna,Pantalla 6",300\n${filas(2999)}`, "Tiene 3000 filas y el máximo es 2000. Partilo en partes."],
    ["x".repeat(2 * 1024 * 1024 + 1), "El archivo pasa de 2 MB. Partilo en dos y cargá cada parte por separado."],
  ])("%#", (texto, error) => {
    expect(revisarCsv(texto)).toBe(error);
  });
});

describe("la plantilla y la lectura del archivo", () => {
  it("la plantilla tiene todas las columnas que se leen, y Python la lee como dos registros de 13 campos", () => {
    const plantilla = plantillaCsv();
    expect(plantilla.split("\n")[0]!.split(",")).toStrictEqual(COLUMNAS.map((c) => c.nombre));
    expect(plantilla.split("\n")[1]!.startsWith('"Cliente de ejemplo",7777-8888,01234567-8,"Samsung A15",')).toBe(true);
    const leido = execFileSync("python3", ["-c", "import csv,sys,json; print(json.dumps([len(r) for r in csv.reader(sys.stdin)]))"], { input: plantilla }).toString();
    expect(JSON.parse(leido)).toStrictEqual([13, 13]);
  });

  it("un archivo de Excel en Windows-1252 con tildes y eñes se lee bien; UTF-8 pierde su marca", () => {
    const w1252 = Uint8Array.from([...new TextEncoder().encode("cliente,articulo\nPe"), 0xf1, 0x61, 0x2c, 0x4a, 0x6f, 0x73, 0xe9, 0x0a]);
    expect(decodificarCsv(w1252)).toBe("cliente,articulo\nPeña,José\n");
    expect(decodificarCsv(new TextEncoder().encode("\uFEFFcliente\nPeña\n"))).toBe("cliente\nPeña\n");
  });
});

// Files made at random, with quotes, doubled quotes, separators and line
// breaks inside fields and blank lines: the records counted here are the
// ones Python's csv module finds (less its empty rows).
it("cuenta los mismos registros que el módulo csv de Python en archivos generados", () => {
  let semilla = 7;
  const azar = (n: number) => {
    semilla = (semilla * 1103515245 + 12345) % 2147483648;
    return semilla % n;
  };
  const campo = () => {
    const piezas = ["Ana", "Peña", "Moto G24", "1,500.00", 'dijo ""sí""', "línea\nnueva", "a;b", "", " "];
    const texto = piezas[azar(piezas.length)]!;
    return /[",\n;]/.test(texto) || azar(4) === 0 ? `"${texto.includes('""') ? texto : texto.replaceAll('"', '""')}"` : texto.replaceAll('"', "");
  };
  const carpeta = mkdtempSync(join(tmpdir(), "morvasta-csv-"));
  try {
    const casos = Array.from({ length: 40 }, () => {
      const lineas = ["cliente,articulo,precio"];
      for (let i = 0, n = 1 + azar(60); i < n; i++) lineas.push(azar(10) === 0 ? "" : [campo(), campo(), campo()].join(","));
      return lineas.join(azar(2) === 0 ? "\r\n" : "\n") + (azar(2) === 0 ? "\n" : "");
    });
    casos.forEach((texto, i) => writeFileSync(join(carpeta, `${i}.csv`), texto));
    const guion = [
      "import csv,json,sys",
      "res=[]",
      `for i in range(${casos.length}):`,
      `  with open(sys.argv[1]+'/'+str(i)+'.csv', newline='', encoding='utf-8') as f:`,
      "    res.append(sum(1 for r in csv.reader(f) if any(c.strip() for c in r)))",
      "print(json.dumps(res))",
    ].join("\n");
    const python = JSON.parse(execFileSync("python3", ["-c", guion, carpeta]).toString()) as number[];
    expect(casos.map((t) => leerRegistros(t).registros.length)).toStrictEqual(python);
  } finally {
    rmSync(carpeta, { recursive: true, force: true });
  }
});
