// The folders of the interface's sources and what each may import. Areas
// build on the request layer, the kit and the style sheet, never on each
// other; only the program window composes them. The request layer stands
// alone, with every record it reads (the session's and the business's among
// them). The collector's phone view shares the credit side's rules and
// pieces. The files at the top of src/ start the program: they mount the
// window and install what holds on every screen. The test helpers serve
// test files only.
//
// Every file under src/ is in one zone, and a zone imports from nothing
// else on the disk but its packages: a file outside src/ (a re-export at the
// top of the interface, say) is no way around the zones.
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join, parse, relative, resolve } from "node:path";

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
const RAIZ_DE_SRC = ["programa", "kit", "peticiones", "estilo"];
const PRUEBAS = "pruebas";
// Files outside the interface that test files may read (from the
// interface's folder), and why.
const DE_AFUERA = {
  "../servidor/credito/recargos.json": "the late fees, one table for the stand-in's tests and the interface's",
  "../src/adb/alta/nombres.json": "a phone's name from what it reports, one table of cases for the host's tests and the interface's",
};

function dentro(ruta, carpeta) {
  const camino = relative(carpeta, ruta);
  return camino === "" || (!camino.startsWith("..") && !camino.startsWith("/"));
}

// Each zone: the files it holds (`enRaiz`: only those at the top of its
// folder), the areas it may import and the paths they stand for.
function tabla(raiz, enPruebas) {
  const src = join(raiz, "src");
  const conPruebas = (areas) => (enPruebas ? [...areas, PRUEBAS] : areas);
  const rutas = (areas) => [
    ...areas.map((area) => join(src, area)),
    join(raiz, "node_modules"),
    ...(enPruebas ? Object.keys(DE_AFUERA).map((ruta) => resolve(raiz, ruta)) : []),
  ];
  const zona = (nombre, carpeta, areas, enRaiz = false) => ({ nombre, carpeta, enRaiz, areas, rutas: rutas(areas) });
  return [
    ...Object.entries(AREAS).map(([area, areas]) => zona(area, join(src, area), conPruebas(areas))),
    zona(PRUEBAS, join(src, PRUEBAS), [...Object.keys(AREAS), PRUEBAS]),
    zona("la raíz de src", src, conPruebas(RAIZ_DE_SRC), true),
  ];
}

function carpetasDeSrc(raiz) {
  const carpetas = readdirSync(join(raiz, "src"), { withFileTypes: true }).filter((e) => e.isDirectory());
  const ajenas = carpetas.map((e) => e.name).filter((nombre) => nombre !== PRUEBAS && !(nombre in AREAS));
  if (ajenas.length > 0)
    throw new Error(`src/ tiene carpetas sin reglas de importación: ${ajenas.join(", ")}. Nombralas en eslint/zonas.js.`);
}

// The page's scripts are files at the top of src/, in their zone: a script
// the page loads from elsewhere would be built outside every zone.
function entradasDeLaPagina(raiz) {
  const pagina = readFileSync(join(raiz, "index.html"), "utf8");
  const fuera = [...pagina.matchAll(/<script\b[^>]*\bsrc\s*=\s*["']?([^"'\s>]+)/gi)]
    .map((m) => m[1])
    .filter((src) => !/^\/src\/[^/]+$/.test(src));
  if (fuera.length > 0)
    throw new Error(`index.html carga scripts fuera de la raíz de src: ${fuera.join(", ")}. Cargalos desde src/main.tsx.`);
}

// The zones of import/no-restricted-paths for the sources under `raiz/src`:
// a zone imports from nothing on the disk but what it may use; with
// `enPruebas`, the test helpers and DE_AFUERA too. Throws when src/ holds a
// folder named nowhere here, or the page loads a script from outside src/.
export function zonas(raiz, { enPruebas = false } = {}) {
  carpetasDeSrc(raiz);
  entradasDeLaPagina(raiz);
  return tabla(raiz, enPruebas).map(({ nombre, carpeta, enRaiz, areas, rutas }) => ({
    target: enRaiz ? join(carpeta, "*") : carpeta,
    from: parse(raiz).root,
    except: rutas,
    message: `«${nombre}» importa solo de ${areas.join(", ")} y de sus paquetes.`,
  }));
}

// The zone holding `archivo`, with the paths it may import; null outside src/.
export function zonaDe(raiz, archivo, { enPruebas = false } = {}) {
  return (
    tabla(raiz, enPruebas).find(({ carpeta, enRaiz }) =>
      enRaiz ? dirname(archivo) === carpeta : dentro(archivo, carpeta),
    ) ?? null
  );
}

export { dentro };
