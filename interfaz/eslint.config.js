// Lint of the interface's sources: React's rules of hooks, and the areas'
// boundaries. Areas build on the request layer, the kit and the style
// sheet, never on each other; only the program window composes them. The
// request layer stands alone, with every record it reads (the session's and
// the business's among them). The collector's phone view shares the credit
// side's rules and pieces.
import importX, { createNodeResolver } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";

import * as usarComoGancho from "./eslint/usar-como-gancho.js";

const PERMITIDAS = {
  peticiones: ["peticiones"],
  kit: ["kit", "peticiones"],
  estilo: ["estilo"],
  sesion: ["sesion", "kit", "peticiones", "estilo"],
  telefonos: ["telefonos", "kit", "peticiones", "estilo"],
  creditos: ["creditos", "kit", "peticiones", "estilo"],
  ajustes: ["ajustes", "kit", "peticiones", "estilo"],
  cobrador: ["cobrador", "creditos", "kit", "peticiones", "estilo"],
  programa: ["programa", "sesion", "telefonos", "creditos", "ajustes", "cobrador", "kit", "peticiones", "estilo"],
};

const AREAS = Object.keys(PERMITIDAS);
const zonas = AREAS.flatMap((area) => {
  const ajenas = AREAS.filter((otra) => !PERMITIDAS[area].includes(otra));
  if (ajenas.length === 0) return [];
  return [
    {
      target: `./src/${area}`,
      from: ajenas.map((otra) => `./src/${otra}`),
      message: `«${area}» importa solo de ${PERMITIDAS[area].join(", ")}.`,
    },
  ];
});

export default [
  { ignores: ["dist/", "node_modules/", "public/"] },
  {
    files: ["src/**/*.{ts,tsx}"],
    languageOptions: {
      parser: usarComoGancho,
      parserOptions: { ecmaFeatures: { jsx: true } },
    },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    plugins: { "react-hooks": reactHooks, import: importX },
    settings: {
      "import-x/resolver-next": [createNodeResolver({ extensions: [".ts", ".tsx", ".js", ".json"] })],
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "import/no-restricted-paths": ["error", { zones: zonas }],
      // An import the resolver cannot follow would slip past the boundaries.
      "import/no-unresolved": "error",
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
          selector: "CallExpression[callee.object.name='vi'][callee.property.name=/^(mock|doMock|unmock|doUnmock)$/]",
          message: "Un archivo que reemplaza módulos corre aparte: nombralo *.aparte.test.ts(x).",
        },
      ],
    },
  },
];
