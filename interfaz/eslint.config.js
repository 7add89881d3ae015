// Lint of the interface's sources: React's rules of hooks, the folders'
// boundaries (eslint/zonas.js, for imports and for the files Vite reads by
// pattern), no import cycles, no export nobody imports and none that only
// tests use.
import { fileURLToPath } from "node:url";
import importX, { createNodeResolver } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";

import globs from "./eslint/globs.js";
import soloEnPruebas from "./eslint/solo-en-pruebas.js";
import * as usarComoGancho from "./eslint/usar-como-gancho.js";
import { zonas } from "./eslint/zonas.js";

const raiz = fileURLToPath(new URL(".", import.meta.url));
// Every script Vite would build from src/, whatever its kind.
const EXTENSIONES = "{ts,tsx,mts,cts,js,jsx,mjs,cjs}";
const FUENTES = `src/**/*.${EXTENSIONES}`;
const PRUEBAS = ["src/**/*.test.{ts,tsx}", "src/pruebas/**"];
// The program's own files: those at the top of src/ and every area's, less
// the test files and their helpers.
const PROGRAMA = [`src/*.${EXTENSIONES}`, `src/!(pruebas)/**/!(*.test).${EXTENSIONES}`];

export default [
  { ignores: ["dist/", "node_modules/", "public/"] },
  {
    files: [FUENTES],
    languageOptions: {
      parser: usarComoGancho,
      parserOptions: { ecmaFeatures: { jsx: true } },
    },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    plugins: { "react-hooks": reactHooks, import: importX, zonas: globs, "solo-en-pruebas": soloEnPruebas },
    settings: {
      "import-x/extensions": [".ts", ".tsx", ".mjs"],
      "import-x/resolver-next": [createNodeResolver({ extensions: [".ts", ".tsx", ".js", ".json"] })],
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "import/no-restricted-paths": ["error", { zones: zonas(raiz) }],
      "zonas/glob": ["error", { raiz }],
      // An import the resolver cannot follow would slip past the boundaries.
      "import/no-unresolved": "error",
      // Type imports too: a cycle of types alone still ties two files together.
      "import/no-cycle": ["error", { includeTypes: true }],
      "import/no-unused-modules": [
        "error",
        {
          unusedExports: true,
          // The browser suites' pages and the drawings' checks import the sources too.
          src: ["src", "navegador/banco", "scripts"].map((carpeta) => raiz + carpeta),
          ignoreExports: [`${raiz}src/main.tsx`, ...PRUEBAS.map((p) => raiz + p)],
        },
      ],
      "solo-en-pruebas/exportacion": [
        "error",
        { unusedExports: true, src: PROGRAMA.map((patron) => raiz + patron), ignoreExports: [`${raiz}src/main.tsx`] },
      ],
    },
  },
  {
    // Test files and their helpers may use the helpers too.
    files: PRUEBAS,
    rules: {
      // What they import is no use of the program's code (eslint/solo-en-pruebas.js).
      "solo-en-pruebas/exportacion": "off",
      "import/no-restricted-paths": ["error", { zones: zonas(raiz, { enPruebas: true }) }],
      "zonas/glob": ["error", { raiz, enPruebas: true }],
    },
  },
  {
    // Test files share their worker's modules; one that replaces a module
    // runs apart (see vite.config.ts).
    files: ["src/**/*.test.{ts,tsx}"],
    ignores: ["src/**/*.aparte.test.{ts,tsx}"],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector:
            "CallExpression[callee.object.name='vi'][callee.property.name=/^(mock|doMock|unmock|doUnmock|resetModules)$/]",
          message: "Un archivo que reemplaza módulos corre aparte: nombralo *.aparte.test.ts(x).",
        },
      ],
    },
  },
];
