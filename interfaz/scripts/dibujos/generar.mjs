// Writes every phone drawing the guide uses into the interface's public
// assets (mockups/): the frame catalogue and frames, the Pixel pictures, the
// screen catalogue and the light and dark screens of every skin. The output
// depends on nothing but this code: running it twice gives the same bytes.
// Usage: node scripts/dibujos/generar.mjs [carpeta]   (default public/mockups)
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { PANTALLAS_DE_AJUSTES } from "./ajustes.mjs";
import { CAPAS, DATOS_DE_CAPA, PANTALLAS_POR_CAPA } from "./capas.mjs";
import { CONTENIDO } from "./contenido.mjs";
import { ESTILOS } from "./estilos.mjs";
import { PANTALLAS_DE_INICIO } from "./inicio.mjs";
import { Lienzo } from "./lienzo.mjs";
import { MARCOS, archivosDelPixel, catalogoDeMarcos, svgDeMarco } from "./marcos.mjs";

export const PANTALLAS = { ...PANTALLAS_DE_INICIO, ...PANTALLAS_DE_AJUSTES };

// One screen of one skin: its SVG, its targets and the text inside each.
export function dibujarPantalla(capa, pantalla, modo = "claro") {
  const definicion = PANTALLAS[pantalla];
  if (definicion === undefined) throw new Error(`no hay dibujo para la pantalla ${pantalla}`);
  const estilo = ESTILOS[capa];
  const lienzo = new Lienzo(estilo[modo]);
  definicion.dibujar(lienzo, estilo, CONTENIDO[capa], capa);
  return { svg: lienzo.svg(), objetivos: lienzo.objetivos, testigos: lienzo.testigos };
}

const NOTA_PANTALLAS =
  "Dibujos de las pantallas del teléfono por capa de Android. Los objetivos son rectángulos relativos (0 a 1) sobre una pantalla de 1080 × 2400; " +
  "los halos los dibuja la aplicación encima, nunca están pintados en el dibujo. El modo oscuro es otra capa, con el mismo nombre y «-oscuro».";

function json(valor) {
  return `${JSON.stringify(valor, null, 2)}\n`;
}

// Every file of the tree, path (relative to mockups/) → contents.
export function generarArchivos({ conWebp = true } = {}) {
  const archivos = new Map();
  archivos.set("marcos/marcos.json", json(catalogoDeMarcos()));
  for (const m of MARCOS) archivos.set(`marcos/${m.id}.svg`, svgDeMarco(m));
  for (const [ruta, contenido] of Object.entries(archivosDelPixel({ conWebp }))) archivos.set(`marcos/${ruta}`, contenido);

  const capas = {};
  const pantallas = [];
  for (const capa of CAPAS) {
    const [nombre, cubre] = DATOS_DE_CAPA[capa];
    for (const [sufijo, modo] of [["", "claro"], ["-oscuro", "oscuro"]]) {
      const id = capa + sufijo;
      capas[id] = { nombre: modo === "claro" ? nombre : `${nombre} (oscuro)`, cubre, modo };
      for (const pantalla of PANTALLAS_POR_CAPA[capa]) {
        const { svg, objetivos } = dibujarPantalla(capa, pantalla, modo);
        const archivo = `${id}/${pantalla}.svg`;
        archivos.set(`pantallas/${archivo}`, svg);
        const { paso, aviso } = PANTALLAS[pantalla];
        pantallas.push({ capa: id, pantalla, paso, archivo, objetivos, ...(aviso ? { aviso } : {}) });
      }
    }
  }
  archivos.set("pantallas/pantallas.json", json({ nota: NOTA_PANTALLAS, capas, pantallas }));
  archivos.set(
    "pantallas/capturas/capturas.json",
    json({ nota: "Capturas de pantallas de teléfonos reales, para comparar con los dibujos. Todavía no hay ninguna.", capturas: [] }),
  );
  return archivos;
}

export function escribir(carpeta, archivos = generarArchivos()) {
  rmSync(carpeta, { recursive: true, force: true });
  for (const [ruta, contenido] of archivos) {
    const destino = join(carpeta, ruta);
    mkdirSync(dirname(destino), { recursive: true });
    writeFileSync(destino, contenido);
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const raiz = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
  const carpeta = resolve(process.argv[2] ?? join(raiz, "public", "mockups"));
  const archivos = generarArchivos();
  escribir(carpeta, archivos);
  console.log(`dibujos: ${archivos.size} archivos en ${carpeta}`);
}
