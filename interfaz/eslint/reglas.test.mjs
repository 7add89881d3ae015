// The lint catches what it is there for: an import across areas (through a
// file at the top of src/ or outside it too, from the test helpers, or by a
// pattern Vite reads), an import it cannot follow, an import cycle, an
// export nobody imports or only tests do, a folder of src/ that no rule
// names, a test file that resets the shared modules, and a hook of this
// interface (a Spanish
// `usarX` or a list piece) called where React's rules forbid it. The real
// sources are linted by `npm run lint`; these texts are linted as if they
// stood at those paths.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";
import { expect, it } from "vitest";

import { zonas } from "./zonas.js";

const raiz = fileURLToPath(new URL("..", import.meta.url));
const eslint = new ESLint({ cwd: raiz });

async function reglas(ruta, texto) {
  const [resultado] = await eslint.lintText(texto, { filePath: ruta });
  return resultado.messages.map((m) => m.ruleId ?? m.message);
}

it.each([
  ["los teléfonos no importan del crédito", "src/telefonos/X.tsx", 'import { hoyDe } from "../creditos/sesionDeCobro";', ["import/no-restricted-paths"]],
  ["ni a través de un archivo en la raíz de src", "src/creditos/reglas/X.ts", 'import "../../main";', ["import/no-restricted-paths"]],
  ["el kit tampoco", "src/kit/X.ts", 'import "../main";', ["import/no-restricted-paths"]],
  ["el producto no usa las ayudas de las pruebas", "src/creditos/X.ts", 'import { sesionDePrueba } from "../pruebas/datosDePrueba";', ["import/no-restricted-paths"]],
  ["una prueba sí", "src/creditos/X.test.ts", 'import { sesionDePrueba } from "../pruebas/datosDePrueba";', []],
  ["el kit no importa de la sesión", "src/kit/X.ts", 'import { usePuerta } from "../sesion/usePuerta";', ["import/no-restricted-paths"]],
  ["los ajustes tampoco: sus registros están en las peticiones", "src/ajustes/X.ts", 'import { usePuerta } from "../sesion/usePuerta";', ["import/no-restricted-paths"]],
  ["las peticiones no importan del kit", "src/peticiones/X.ts", 'export { usarCarga } from "../kit/usarCarga";', ["import/no-restricted-paths"]],
  ["tampoco con un import() a destiempo", "src/creditos/X.ts", 'export const ir = () => import("../telefonos/AsistenteDeAlta");', ["import/no-restricted-paths"]],
  ["el programa compone las áreas", "src/programa/X.ts", 'import { usePuerta } from "../sesion/usePuerta";\nimport { hoyDe } from "../creditos/sesionDeCobro";', []],
  ["el cobrador usa las piezas del crédito", "src/cobrador/X.ts", 'import { hoyDe } from "../creditos/sesionDeCobro";', []],
  ["un import que no se puede seguir", "src/kit/X.ts", 'import { nada } from "./no-existe";', ["import/no-unresolved"]],
  ["un archivo en la raíz de src no usa las ayudas de las pruebas", "src/otraRaiz.ts", 'import { HOY } from "./pruebas/datosDePrueba";', ["import/no-restricted-paths"]],
  ["ni las áreas que el programa compone", "src/otraRaiz.ts", 'import { hoyDe } from "./creditos/sesionDeCobro";', ["import/no-restricted-paths"]],
  ["main.tsx tampoco", "src/main.tsx", 'import { HOY } from "./pruebas/datosDePrueba";', ["import/no-restricted-paths"]],
  ["la raíz monta el programa", "src/otraRaiz.ts", 'import { PuertaRaiz } from "./programa/PuertaRaiz";', []],
  ["ni un archivo fuera de src", "src/telefonos/X.ts", 'import "../../vite.config";', ["import/no-restricted-paths"]],
  ["ni las ayudas de las pruebas", "src/pruebas/X.ts", 'import "../../preparar-dom";', ["import/no-restricted-paths"]],
  ["las pruebas leen la tabla de recargos del servidor", "src/creditos/X.test.ts", 'import r from "../../../servidor/credito/recargos.json";\nexport const x = r;', []],
  ["el producto no", "src/creditos/X.ts", 'import r from "../../../servidor/credito/recargos.json";\nexport const x = r;', ["import/no-restricted-paths"]],
  ["un .js en un área también se revisa", "src/telefonos/X.js", 'export { hoyDe } from "../creditos/sesionDeCobro";', ["import/no-restricted-paths"]],
  ["import.meta.glob en otra área", "src/telefonos/X.ts", 'export const m = import.meta.glob("../creditos/**/*.tsx");', ["zonas/glob"]],
  ["import.meta.glob desde la raíz del sitio", "src/telefonos/X.ts", 'export const m = import.meta.glob("/src/creditos/*.ts");', ["zonas/glob"]],
  ["import.meta.glob sobre todas las áreas", "src/telefonos/X.ts", 'export const m = import.meta.glob(["./alta/*.ts", "../*/reglas/*.ts"]);', ["zonas/glob"]],
  ["import.meta.glob que vuelve atrás tras el comodín", "src/telefonos/X.ts", 'export const m = import.meta.glob("./**/../../creditos/*.ts");', ["zonas/glob"]],
  ["import.meta.glob calculado", "src/telefonos/X.ts", 'const a = "../creditos/*.ts";\nexport const m = import.meta.glob(a);', ["zonas/glob"]],
  ["import.meta.glob de las ayudas en el producto", "src/telefonos/X.ts", 'export const m = import.meta.glob("../pruebas/*.ts");', ["zonas/glob"]],
  ["import() con un camino armado", "src/telefonos/X.ts", 'export const ir = (n: string) => import(`../creditos/${n}.tsx`);', ["zonas/glob"]],
  ["import.meta.glob en la propia área", "src/telefonos/X.ts", 'export const m = import.meta.glob(["./alta/*.tsx", "!./alta/*.test.tsx"]);', []],
  ["import.meta.glob del kit", "src/telefonos/X.ts", 'export const m = import.meta.glob("../kit/*.tsx", { eager: true });', []],
  ["import.meta.glob de las ayudas en una prueba", "src/telefonos/X.test.ts", 'export const m = import.meta.glob("../pruebas/*.ts");', []],
])("%s", async (_caso, ruta, texto, esperadas) => {
  expect(await reglas(ruta, `${texto}\n`)).toStrictEqual(esperadas);
});

it("una re-exportación fuera de src no abre paso entre áreas", async () => {
  const afuera = mkdtempSync(join(raiz, "compartido-"));
  try {
    writeFileSync(join(afuera, "compartido.ts"), 'export { hoyDe } from "../src/creditos/sesionDeCobro";\n');
    const carpeta = afuera.slice(raiz.length);
    expect(await reglas("src/telefonos/X.ts", `import { hoyDe } from "../../${carpeta}/compartido";\nexport const h = hoyDe;\n`)).toStrictEqual([
      "import/no-restricted-paths",
    ]);
  } finally {
    rmSync(afuera, { recursive: true, force: true });
  }
});

it.each([
  ["usarCarga dentro de un if", 'import { usarCarga } from "./usarCarga";\nexport function Vista({ x }: { x: boolean }) {\n  if (x) usarCarga(async () => 1, []);\n  return null;\n}'],
  ["filasNuevas en una función que no es componente ni gancho", 'import { filasNuevas } from "./filasNuevas";\nexport function contar() {\n  return filasNuevas([], false).size;\n}'],
  ["useState dentro de usarAlgo, tras un return", 'import { useState } from "react";\nexport function usarAlgo(x: boolean) {\n  if (x) return 0;\n  const [n] = useState(0);\n  return n;\n}'],
])("las reglas de los ganchos: %s", async (_caso, texto) => {
  expect(await reglas("src/kit/X.tsx", `${texto}\n`)).toStrictEqual(["react-hooks/rules-of-hooks"]);
});

// Test files share their worker's modules: only one named to run apart may
// replace a module or load them all again.
it.each([
  ["vi.mock en un archivo compartido", "src/kit/X.test.tsx", 'vi.mock("./ChipDeEstado", () => ({}));', ["no-restricted-syntax"]],
  ["vi.mock en un archivo que corre aparte", "src/kit/X.aparte.test.tsx", 'vi.mock("./ChipDeEstado", () => ({}));', []],
  ["vi.resetModules en un archivo compartido", "src/kit/X.test.tsx", "vi.resetModules();", ["no-restricted-syntax"]],
  ["vi.resetModules en un archivo que corre aparte", "src/kit/X.aparte.test.tsx", "vi.resetModules();", []],
])("%s", async (_caso, ruta, llamada, esperadas) => {
  expect(await reglas(ruta, `import { vi } from "vitest";\n${llamada}\n`)).toStrictEqual(esperadas);
});

// A real file of the tree, changed: its imports and exports are read from disk.
it.each([
  ["un ciclo, aunque sea de tipos", "src/telefonos/alta/useCorridaDeAlta.ts", ['from "./entrada"', 'from "./useAlta"'], ["import/no-cycle"]],
  [
    "una exportación que nadie importa",
    "src/peticiones/creditos/enumeraciones.ts",
    ["\n$", "\nexport const nadieLaUsa = 1;\n"],
    ["import/no-unused-modules", "solo-en-pruebas/exportacion"],
  ],
])("%s", async (_caso, ruta, [antes, despues], esperadas) => {
  const texto = readFileSync(join(raiz, ruta), "utf8");
  expect(await reglas(ruta, texto)).toStrictEqual([]);
  expect(await reglas(ruta, texto.replace(new RegExp(antes), despues))).toStrictEqual(esperadas);
});

// An import from a test file or a test helper is no use of the program's
// code. The dialog's test imports the double-click time, which its file
// uses; once the file stops using it, only the test keeps it alive. The
// importer is linted first, as the whole lint may do.
it.each([
  ["una prueba guardada", "src/kit/Dialogo.test.tsx", null],
  ["un ayudante de las pruebas", "src/pruebas/X.ts", 'import { DOBLE_CLIC_MS } from "../kit/useCierrePorVelo";\nexport const d = DOBLE_CLIC_MS;\n'],
])("una exportación que solo importa %s", async (_caso, importador, texto) => {
  await reglas(importador, texto ?? readFileSync(join(raiz, importador), "utf8"));
  const ruta = "src/kit/useCierrePorVelo.ts";
  const propio = readFileSync(join(raiz, ruta), "utf8");
  expect(await reglas(ruta, propio)).toStrictEqual([]);
  expect(await reglas(ruta, propio.replace("< DOBLE_CLIC_MS)", "< 500)"))).toStrictEqual(["solo-en-pruebas/exportacion"]);
});

it("una carpeta de src sin reglas detiene el lint", () => {
  expect(() => zonas(raiz)).not.toThrow();
  const otra = mkdtempSync(join(tmpdir(), "zonas-"));
  try {
    for (const carpeta of ["kit", "peticiones", "utilidades"]) mkdirSync(join(otra, "src", carpeta), { recursive: true });
    expect(() => zonas(otra)).toThrow(/utilidades/);
  } finally {
    rmSync(otra, { recursive: true, force: true });
  }
});

it.each([
  ["un script fuera de src", '<script type="module" src="/compartido.ts"></script>', /compartido\.ts/],
  ["uno en una carpeta de src", "<script type=module src=/src/telefonos/x.ts></script>", /src\/telefonos\/x\.ts/],
  ["solo el de la raíz de src", '<script type="module" src="/src/main.tsx"></script>', null],
])("la página carga %s", (_caso, script, error) => {
  const otra = mkdtempSync(join(tmpdir(), "zonas-"));
  try {
    mkdirSync(join(otra, "src", "kit"), { recursive: true });
    writeFileSync(join(otra, "index.html"), `<!doctype html><div id="raiz"></div>${script}\n`);
    if (error === null) expect(() => zonas(otra)).not.toThrow();
    else expect(() => zonas(otra)).toThrow(error);
  } finally {
    rmSync(otra, { recursive: true, force: true });
  }
});
