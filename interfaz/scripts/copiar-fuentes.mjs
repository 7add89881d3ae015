// Copies the font files the style sheet names into public/fuentes/, so they are
// served under a stable /fuentes/ path instead of being rehashed into /assets;
// and the program's icon as /favicon.ico, which a browser asks for on its own.
import { copyFileSync, mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const raiz = join(dirname(fileURLToPath(import.meta.url)), "..");
const destino = join(raiz, "public", "fuentes");

const fuentes = [
  ["ibm-plex-sans", "ibm-plex-sans-latin-400-normal.woff2"],
  ["ibm-plex-sans", "ibm-plex-sans-latin-500-normal.woff2"],
  ["ibm-plex-sans", "ibm-plex-sans-latin-600-normal.woff2"],
  ["ibm-plex-mono", "ibm-plex-mono-latin-400-normal.woff2"],
  ["ibm-plex-mono", "ibm-plex-mono-latin-500-normal.woff2"],
];

mkdirSync(destino, { recursive: true });
for (const [paquete, archivo] of fuentes) {
  copyFileSync(join(raiz, "node_modules", "@fontsource", paquete, "files", archivo), join(destino, archivo));
}
copyFileSync(join(raiz, "..", "icons", "icon.ico"), join(raiz, "public", "favicon.ico"));
console.log(`fuentes: ${fuentes.length} copiadas en public/fuentes/, y el icono`);
