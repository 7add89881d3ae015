// @vitest-environment jsdom
// Every drawing is safe to place inline in the page: presentation attributes
// only, so it can never run code, restyle the page or clash with another
// drawing's ids; and every screen stretches over the whole phone window.
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";

const RAIZ = join(import.meta.dirname, "..", "..", "public", "mockups");

function svgsEn(carpeta) {
  return readdirSync(carpeta).flatMap((nombre) => {
    const ruta = join(carpeta, nombre);
    if (statSync(ruta).isDirectory()) return svgsEn(ruta);
    return nombre.endsWith(".svg") ? [ruta] : [];
  });
}

const TODOS = svgsEn(RAIZ);
// Each file read and parsed once; parsing 485 drawings takes a while on a busy machine.
let documentos;
beforeAll(() => {
  documentos = new Map(TODOS.map((ruta) => [ruta, leer(readFileSync(ruta, "utf8"))]));
});
const PROHIBIDOS = new Set(["script", "style", "foreignObject", "iframe", "object", "embed", "use", "image", "a", "animate", "set"]);

const leer = (texto) => new DOMParser().parseFromString(texto, "image/svg+xml");

function faltas(documento) {
  if (documento.getElementsByTagName("parsererror").length > 0) return ["no es XML válido"];
  const encontradas = [];
  for (const el of [documento.documentElement, ...documento.documentElement.querySelectorAll("*")]) {
    if (PROHIBIDOS.has(el.localName)) encontradas.push(`<${el.localName}>`);
    for (const { name, value } of el.attributes) {
      if (/^on/i.test(name)) encontradas.push(`${name}= en <${el.localName}>`);
      if (name === "id" || name === "class" || name === "style") encontradas.push(`${name}= en <${el.localName}>`);
      if (/href$/i.test(name)) encontradas.push(`${name}= en <${el.localName}>`);
      if (/url\(|javascript:/i.test(value)) encontradas.push(`${name}="${value}"`);
    }
  }
  return encontradas;
}

describe("los dibujos SVG", () => {
  it("son todos los de public/mockups", () => {
    expect(TODOS).toHaveLength(474 + 11);
  });

  it("llevan solo atributos de presentación: sin guiones, estilos, eventos, ids ni enlaces", () => {
    const mal = TODOS.map((ruta) => [relative(RAIZ, ruta), faltas(documentos.get(ruta))]).filter(([, f]) => f.length > 0);
    expect(mal).toStrictEqual([]);
  });

  it("la revisión encuentra lo que no debe estar", () => {
    const casos = [
      ['<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>', "<script>"],
      ['<svg xmlns="http://www.w3.org/2000/svg"><style>body{display:none}</style></svg>', "<style>"],
      ['<svg xmlns="http://www.w3.org/2000/svg"><rect onclick="x()"/></svg>', "onclick= en <rect>"],
      ['<svg xmlns="http://www.w3.org/2000/svg"><rect id="fondo"/></svg>', "id= en <rect>"],
      ['<svg xmlns="http://www.w3.org/2000/svg"><rect fill="url(#g)"/></svg>', 'fill="url(#g)"'],
      ['<svg xmlns="http://www.w3.org/2000/svg"><rect', "no es XML válido"],
    ];
    for (const [texto, falta] of casos) expect(faltas(leer(texto))).toContain(falta);
  });

  it("las pantallas cubren la ventana entera del teléfono, sea cual sea su alto", () => {
    for (const ruta of TODOS.filter((r) => r.includes(`${join("mockups", "pantallas")}`))) {
      const raiz = documentos.get(ruta).documentElement;
      expect([raiz.getAttribute("viewBox"), raiz.getAttribute("preserveAspectRatio")], ruta).toStrictEqual(["0 0 1080 2400", "none"]);
    }
  });

  it("la gemela oscura es el mismo dibujo con otros colores", () => {
    const sinColores = (t) => t.replace(/#[0-9a-f]{6}/g, "#");
    for (const ruta of TODOS.filter((r) => /pantallas\/[a-z0-9]+\/[^/]+\.svg$/.test(r))) {
      const claro = readFileSync(ruta, "utf8");
      const oscuro = readFileSync(ruta.replace(/pantallas\/([a-z0-9]+)\//, "pantallas/$1-oscuro/"), "utf8");
      expect(sinColores(oscuro), ruta).toBe(sinColores(claro));
      expect(oscuro, ruta).not.toBe(claro);
    }
  });
});
