// The type check (`npm run tipos`, tsconfig.json) refuses what nothing
// reads: a local, an import, a destructured property, a parameter. A
// parameter that a signature imposes and the code does not need keeps its
// place with a leading underscore. These texts are checked as if they
// stood at src/kit/X.ts, with the project's own options.
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import { expect, it } from "vitest";

const raiz = fileURLToPath(new URL(".", import.meta.url));
const { config } = ts.readConfigFile(join(raiz, "tsconfig.json"), ts.sys.readFile);
const { options } = ts.parseJsonConfigFileContent(config, ts.sys, raiz);
const archivo = join(raiz, "src/kit/X.ts");

// The library's declarations are read once for every case.
const anfitrion = ts.createCompilerHost(options);
const leidos = new Map();

function errores(texto) {
  const propio = ts.createSourceFile(archivo, texto, ts.ScriptTarget.Latest);
  const programa = ts.createProgram([archivo], options, {
    ...anfitrion,
    getSourceFile: (nombre, ...resto) => {
      if (nombre === archivo) return propio;
      if (!leidos.has(nombre)) leidos.set(nombre, anfitrion.getSourceFile(nombre, ...resto));
      return leidos.get(nombre);
    },
  });
  return ts.getPreEmitDiagnostics(programa, propio).map((d) => ts.flattenDiagnosticMessageText(d.messageText, "\n"));
}

it.each([
  ["una variable que nadie lee", "export function f() {\n  const sobra = 1;\n  return 2;\n}", ["'sobra' is declared but its value is never read."]],
  ["un import que nadie usa", 'import { mismoValor } from "./mismoValor";\nexport const x = 1;', ["'mismoValor' is declared but its value is never read."]],
  [
    "una propiedad desarmada que nadie lee",
    "export function f(p: { a: number; b: number }) {\n  const { a, b } = p;\n  return a;\n}",
    ["'b' is declared but its value is never read."],
  ],
  ["un parámetro que nadie lee", "export function f(a: number, b: number) {\n  return a;\n}", ["'b' is declared but its value is never read."]],
  ["un parámetro que la firma impone, con guion bajo", "export const f = [1, 2].map((_n, i) => i);", []],
])("%s", (_caso, texto, esperados) => {
  expect(errores(`${texto}\n`)).toStrictEqual(esperados);
});
