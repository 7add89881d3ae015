// Fails the build when dist/ is not what the desktop host embeds and serves.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const dist = process.env.MORVASTA_DIST || join(dirname(fileURLToPath(import.meta.url)), "..", "dist");
const fallos = [];

const hash = "[A-Za-z0-9_-]{8}";
const forma = new RegExp(
  "^" +
    [
      "<!doctype html>",
      '<html lang="es">',
      "<head>",
      '<meta charset="UTF-8" />',
      '<meta name="viewport" content="width=device-width, initial-scale=1.0" />',
      "<title>Morvasta</title>",
      `<script type="module" crossorigin src="/assets/(index-${hash}\\.js)"></script>`,
      `<link rel="stylesheet" crossorigin href="/assets/(index-${hash}\\.css)">`,
      "</head>",
      "<body>",
      '<div id="raiz"></div>',
      "</body>",
      "</html>",
    ].join("") +
    "$",
);

const rutaHtml = join(dist, "index.html");
if (!existsSync(rutaHtml)) {
  fallos.push("falta dist/index.html");
} else {
  // Only whitespace between tags is ignored; any extra element breaks the match.
  const html = readFileSync(rutaHtml, "utf8").replace(/>\s+</g, "><").trim();
  const m = forma.exec(html);
  if (m === null) {
    fallos.push(`dist/index.html no tiene la forma esperada:\n${html}`);
  } else {
    for (const archivo of m.slice(1)) {
      if (!existsSync(join(dist, "assets", archivo))) fallos.push(`index.html apunta a assets/${archivo}, que no existe`);
    }
  }
}

const fuentes = [
  "ibm-plex-sans-latin-400-normal.woff2",
  "ibm-plex-sans-latin-500-normal.woff2",
  "ibm-plex-sans-latin-600-normal.woff2",
  "ibm-plex-mono-latin-400-normal.woff2",
  "ibm-plex-mono-latin-500-normal.woff2",
];
for (const f of fuentes) {
  if (!existsSync(join(dist, "fuentes", f))) fallos.push(`falta dist/fuentes/${f}`);
}

// The bridge code must stay in its own on-demand chunks, never pulled in by the entry.
const assets = existsSync(join(dist, "assets")) ? readdirSync(join(dist, "assets")) : [];
for (const prefijo of ["core-", "event-", "window-"]) {
  if (!assets.some((a) => a.startsWith(prefijo) && a.endsWith(".js"))) fallos.push(`falta el chunk assets/${prefijo}….js`);
}
for (const entrada of assets.filter((a) => /^index-.*\.js$/.test(a))) {
  if (/\bfrom\s*["'`]\.\/(core|event|window)-/.test(readFileSync(join(dist, "assets", entrada), "utf8"))) {
    fallos.push(`assets/${entrada} importa de forma estática un chunk del puente`);
  }
}

if (fallos.length > 0) {
  console.error("revisar-dist: " + fallos.join("\nrevisar-dist: "));
  process.exit(1);
}
console.log("revisar-dist: dist/ correcto");
