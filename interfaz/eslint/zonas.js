// The folders of the interface's sources and what each may import. Areas
// build on the request layer, the kit and the style sheet, never on each
// other; only the program window composes them. The request layer stands
// alone, with every record it reads (the session's and the business's among
// them). The collector's phone view shares the credit side's rules and
// pieces. The test helpers serve test files only.
import { readdirSync } from "node:fs";
import { join } from "node:path";

const AREAS = {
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
const PRUEBAS = "pruebas";

// The zones of import/no-restricted-paths for the sources under `raiz/src`:
// a folder imports from nothing under src/ (another folder, a file at the
// top) but what it may use; with `enPruebas`, the test helpers too. Throws
// when src/ holds a folder named nowhere here, whose files no zone would
// watch.
export function zonas(raiz, { enPruebas = false } = {}) {
  const carpetas = readdirSync(join(raiz, "src"), { withFileTypes: true }).filter((e) => e.isDirectory());
  const ajenas = carpetas.map((e) => e.name).filter((nombre) => nombre !== PRUEBAS && !(nombre in AREAS));
  if (ajenas.length > 0)
    throw new Error(`src/ tiene carpetas sin reglas de importación: ${ajenas.join(", ")}. Nombralas en eslint/zonas.js.`);
  return Object.entries(AREAS).map(([area, permitidas]) => {
    const usa = enPruebas ? [...permitidas, PRUEBAS] : permitidas;
    return {
      target: `./src/${area}`,
      from: "./src",
      except: usa.map((otra) => `./${otra}`),
      message: `«${area}» importa solo de ${usa.join(", ")}.`,
    };
  });
}
