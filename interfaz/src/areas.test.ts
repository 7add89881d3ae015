import { expect, it } from "vitest";

// Areas build on the request layer, the kit and the style sheet, never on each
// other; only the program window composes them. The request layer stands alone.
// Settings edit the session's own records, so they read the session model.
const PERMITIDAS: Record<string, readonly string[]> = {
  peticiones: ["peticiones"],
  kit: ["kit", "peticiones"],
  estilo: ["estilo"],
  sesion: ["sesion", "kit", "peticiones", "estilo"],
  telefonos: ["telefonos", "kit", "peticiones", "estilo"],
  creditos: ["creditos", "kit", "peticiones", "estilo"],
  ajustes: ["ajustes", "sesion", "kit", "peticiones", "estilo"],
  programa: ["programa", "sesion", "telefonos", "creditos", "ajustes", "kit", "peticiones", "estilo"],
};

const fuentes = import.meta.glob<string>(["./**/*.{ts,tsx}", "!./**/*.test.{ts,tsx}"], {
  query: "?raw",
  import: "default",
  eager: true,
});

function areaDe(ruta: string): string {
  return ruta.replace(/^\.\//, "").split("/")[0]!;
}

it("cada área importa solo de lo que tiene permitido", () => {
  const faltas: string[] = [];
  for (const [ruta, texto] of Object.entries(fuentes)) {
    const area = areaDe(ruta);
    if (!(area in PERMITIDAS)) continue;
    for (const [, destino] of texto.matchAll(/(?:from|import)\s*\(?\s*["'](\.[^"']*)["']/g)) {
      const resuelta = new URL(destino!, `file:///src/${ruta.slice(2)}`).pathname.replace(/^\/src\//, "./");
      const otra = areaDe(resuelta);
      if (otra in PERMITIDAS && !PERMITIDAS[area]!.includes(otra)) faltas.push(`${ruta} → ${destino}`);
    }
  }
  expect(Object.keys(fuentes).length).toBeGreaterThan(20);
  expect(faltas).toStrictEqual([]);
});
