// The lint catches what it is there for: an import across areas, an import
// it cannot follow, and a hook of this interface (a Spanish `usarX` or a list
// piece) called where React's rules forbid it. The real sources are linted
// by `npm run lint`; these texts are linted as if they stood at those paths.
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";
import { expect, it } from "vitest";

const eslint = new ESLint({ cwd: fileURLToPath(new URL("..", import.meta.url)) });

async function reglas(ruta, texto) {
  const [resultado] = await eslint.lintText(texto, { filePath: ruta });
  return resultado.messages.map((m) => m.ruleId ?? m.message);
}

it.each([
  ["los teléfonos no importan del crédito", "src/telefonos/X.tsx", 'import { sesionDePrueba } from "../creditos/datosDePrueba";', ["import/no-restricted-paths"]],
  ["el kit no importa de la sesión", "src/kit/X.ts", 'import { usePuerta } from "../sesion/usePuerta";', ["import/no-restricted-paths"]],
  ["los ajustes tampoco: sus registros están en las peticiones", "src/ajustes/X.ts", 'import { usePuerta } from "../sesion/usePuerta";', ["import/no-restricted-paths"]],
  ["las peticiones no importan del kit", "src/peticiones/X.ts", 'export { usarCarga } from "../kit/usarCarga";', ["import/no-restricted-paths"]],
  ["tampoco con un import() a destiempo", "src/creditos/X.ts", 'export const ir = () => import("../telefonos/AsistenteDeAlta");', ["import/no-restricted-paths"]],
  ["el programa compone las áreas", "src/programa/X.ts", 'import { usePuerta } from "../sesion/usePuerta";\nimport { sesionDePrueba } from "../creditos/datosDePrueba";', []],
  ["el cobrador usa las piezas del crédito", "src/cobrador/X.ts", 'import { sesionDePrueba } from "../creditos/datosDePrueba";', []],
  ["un import que no se puede seguir", "src/kit/X.ts", 'import { nada } from "./no-existe";', ["import/no-unresolved"]],
])("%s", async (_caso, ruta, texto, esperadas) => {
  expect(await reglas(ruta, `${texto}\n`)).toStrictEqual(esperadas);
});

it.each([
  ["usarCarga dentro de un if", 'import { usarCarga } from "./usarCarga";\nexport function Vista({ x }: { x: boolean }) {\n  if (x) usarCarga(async () => 1, []);\n  return null;\n}'],
  ["filasNuevas en una función que no es componente ni gancho", 'import { filasNuevas } from "./filasNuevas";\nexport function contar() {\n  return filasNuevas([], false).size;\n}'],
  ["useState dentro de usarAlgo, tras un return", 'import { useState } from "react";\nexport function usarAlgo(x: boolean) {\n  if (x) return 0;\n  const [n] = useState(0);\n  return n;\n}'],
])("las reglas de los ganchos: %s", async (_caso, texto) => {
  expect(await reglas("src/kit/X.tsx", `${texto}\n`)).toStrictEqual(["react-hooks/rules-of-hooks"]);
});

// Test files share their worker's modules: only one named to run apart may
// replace a module.
it.each([
  ["vi.mock en un archivo compartido", "src/kit/X.test.tsx", ["no-restricted-syntax"]],
  ["vi.mock en un archivo que corre aparte", "src/kit/X.aparte.test.tsx", []],
])("%s", async (_caso, ruta, esperadas) => {
  const texto = 'import { vi } from "vitest";\nvi.mock("./ChipDeEstado", () => ({}));\n';
  expect(await reglas(ruta, texto)).toStrictEqual(esperadas);
});
