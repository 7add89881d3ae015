// The drawings in public/mockups are exactly what the generator writes, the
// tree has the shape the viewer and the host rely on, and every step of the
// guide has its screen.
import { spawnSync } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { inflateSync } from "node:zlib";
import { beforeAll, describe, expect, it } from "vitest";
import { CAPAS } from "../../src/telefonos/capas.ts";
import { pasosDeCapa } from "../../src/telefonos/pasos/catalogo.ts";
import { generarArchivos } from "./generar.mjs";
import { archivosDelPixel } from "./marcos.mjs";

const RAIZ = join(import.meta.dirname, "..", "..", "public", "mockups");

function archivosEn(carpeta) {
  return readdirSync(carpeta).flatMap((nombre) => {
    const ruta = join(carpeta, nombre);
    return statSync(ruta).isDirectory() ? archivosEn(ruta) : [relative(RAIZ, ruta)];
  });
}

const leerJson = (ruta) => JSON.parse(readFileSync(join(RAIZ, ruta), "utf8"));
const bytes = (contenido) => (typeof contenido === "string" ? Buffer.from(contenido, "utf8") : Buffer.from(contenido));

// The scanlines inside a PNG (every IDAT, inflated): equal for equal
// pixels whatever zlib wrote them.
function lineasDePng(datos) {
  const partes = [];
  for (let o = 8; o < datos.length; ) {
    const largo = datos.readUInt32BE(o);
    if (datos.toString("ascii", o + 4, o + 8) === "IDAT") partes.push(datos.subarray(o + 8, o + 8 + largo));
    o += largo + 12;
  }
  return inflateSync(Buffer.concat(partes));
}

function rgba(datos, formato) {
  const hecho = spawnSync("convert", [`${formato}:-`, "rgba:-"], { input: datos, maxBuffer: 64 * 1024 * 1024 });
  expect(hecho.status, String(hecho.stderr)).toBe(0);
  return hecho.stdout;
}

let generados;
let enDisco;
beforeAll(() => {
  generados = generarArchivos();
  enDisco = archivosEn(RAIZ).sort();
});

describe("el generador", () => {
  // The text files are compared with the checked-in ones below, written by
  // another run; the pictures go through zlib and ImageMagick, so their bytes
  // are compared run against run.
  it("escribe los mismos bytes de las imágenes dos veces", () => {
    const otra = archivosDelPixel();
    const deGenerados = [...generados].filter(([ruta]) => ruta.startsWith("marcos/pixel/"));
    expect(Object.keys(otra).map((r) => `marcos/${r}`).sort()).toStrictEqual(deGenerados.map(([r]) => r).sort());
    for (const [ruta, contenido] of deGenerados) expect(bytes(otra[ruta.slice("marcos/".length)]).equals(bytes(contenido)), ruta).toBe(true);
  });

  it("lo que está en public/mockups es su salida", () => {
    expect(enDisco).toStrictEqual([...generados.keys()].sort());
    for (const [ruta, contenido] of generados) {
      const guardado = readFileSync(join(RAIZ, ruta));
      if (ruta.endsWith(".png")) {
        expect(lineasDePng(guardado).equals(lineasDePng(bytes(contenido))), ruta).toBe(true);
      } else if (ruta.endsWith(".webp")) {
        expect(rgba(guardado, "webp").equals(rgba(bytes(contenido), "webp")), ruta).toBe(true);
      } else {
        expect(guardado.toString("utf8"), ruta).toBe(contenido);
      }
    }
  });

  it("las copias WebP tienen los mismos píxeles que los PNG", () => {
    for (const ruta of enDisco.filter((r) => r.endsWith(".webp"))) {
      const png = readFileSync(join(RAIZ, ruta.replace(/\.webp$/, ".png")));
      expect(rgba(readFileSync(join(RAIZ, ruta)), "webp").equals(rgba(png, "png")), ruta).toBe(true);
    }
  });
});

describe("el árbol de mockups", () => {
  it("tiene 498 archivos: 22 de marcos y 476 de pantallas", () => {
    expect(enDisco).toHaveLength(498);
    expect(enDisco.filter((r) => r.startsWith("marcos/"))).toHaveLength(22);
    expect(enDisco.filter((r) => /^marcos\/[^/]+\.svg$/.test(r))).toHaveLength(11);
    expect(enDisco.filter((r) => r.startsWith("marcos/pixel/")).sort()).toStrictEqual(
      ["pixel_8a", "pixel_9"].flatMap((p) =>
        [`${p}-back.png`, `${p}-back.webp`, `${p}-layout.txt`, `${p}-mask.png`, `${p}-mask.webp`].map((f) => `marcos/pixel/${f}`),
      ),
    );
    expect(enDisco.filter((r) => r.startsWith("pantallas/"))).toHaveLength(476);
    expect(leerJson("pantallas/capturas/capturas.json").capturas).toStrictEqual([]);
  });

  it("marcos.json tiene los doce marcos con sus medidas, en orden", () => {
    const tabla = [
      ["samsung-galaxy-s", "agujero", "samsung-galaxy-s.svg", 1156, 2407, 38, 30, 1080, 2340, 135],
      ["samsung-galaxy-a-alta", "agujero", "samsung-galaxy-a-alta.svg", 1180, 2446, 50, 41, 1080, 2340, 108],
      ["samsung-galaxy-a-baja", "gota", "samsung-galaxy-a-baja.svg", 1184, 2448, 52, 32, 1080, 2340, 99],
      ["samsung-galaxy-a-entrada", "gota", "samsung-galaxy-a-entrada.svg", 1200, 2487, 60, 35, 1080, 2340, 91],
      ["samsung-galaxy-m", "agujero", "samsung-galaxy-m.svg", 1184, 2454, 52, 41, 1080, 2340, 106],
      ["xiaomi-redmi-note", "agujero", "xiaomi-redmi-note.svg", 1174, 2502, 47, 39, 1080, 2400, 106],
      ["xiaomi-redmi-c", "gota", "xiaomi-redmi-c.svg", 1208, 2612, 64, 35, 1080, 2460, 89],
      ["transsion", "gota", "transsion.svg", 1214, 2558, 67, 37, 1080, 2400, 86],
      ["motorola", "agujero", "motorola.svg", 1184, 2521, 52, 43, 1080, 2400, 127],
      ["generico-agujero", "agujero", "generico-agujero.svg", 1180, 2508, 50, 41, 1080, 2400, 106],
      ["generico-gota", "gota", "generico-gota.svg", 1200, 2547, 60, 35, 1080, 2400, 91],
      ["pixel", "agujero", "pixel/pixel_9-back.png", 1198, 2531, 55, 58, 1080, 2424, 87],
    ];
    const marcos = leerJson("marcos/marcos.json");
    expect(
      marcos.map((m) => [m.id, m.cutout, m.archivo, m.marco.ancho, m.marco.alto, m.pantalla.x, m.pantalla.y, m.pantalla.ancho, m.pantalla.alto, m.pantalla.radio]),
    ).toStrictEqual(tabla);
    expect(marcos.filter((m) => m.mascara).map((m) => [m.id, m.mascara])).toStrictEqual([["pixel", "pixel/pixel_9-mask.png"]]);
    for (const m of marcos) {
      expect(enDisco, m.archivo).toContain(`marcos/${m.archivo}`);
      expect(m.nota.length).toBeGreaterThan(0);
    }
  });

  it("cada marco SVG mide lo que dice el catálogo", () => {
    for (const m of leerJson("marcos/marcos.json").filter((m) => m.archivo.endsWith(".svg"))) {
      const svg = readFileSync(join(RAIZ, "marcos", m.archivo), "utf8");
      expect(svg, m.id).toContain(`viewBox="0 0 ${m.marco.ancho} ${m.marco.alto}"`);
    }
    const png = readFileSync(join(RAIZ, "marcos/pixel/pixel_9-back.png"));
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toStrictEqual([1198, 2531]);
  });
});

describe("el catálogo de pantallas", () => {
  const POR_CAPA = { android: 17, oneui6: 23, oneui7: 24, hyperos: 29, myux: 18, hios: 19, emui: 18, magicos: 21, alcatel: 17, myos: 17, blu: 17, nokia: 17 };
  const catalogo = () => leerJson("pantallas/pantallas.json");

  it("tiene 24 capas, cada piel con su gemela oscura, y 474 pantallas", () => {
    const { capas, pantallas } = catalogo();
    expect(Object.keys(capas).sort()).toStrictEqual(CAPAS.flatMap((c) => [c, `${c}-oscuro`]).sort());
    for (const c of CAPAS) {
      expect(capas[c].modo).toBe("claro");
      expect(capas[`${c}-oscuro`].modo).toBe("oscuro");
    }
    expect(pantallas).toHaveLength(474);
    expect(new Set(pantallas.map((p) => p.pantalla)).size).toBe(39);
  });

  it.each(Object.entries(POR_CAPA))("%s tiene %i pantallas, las mismas en su gemela oscura", (capa, cantidad) => {
    const { pantallas } = catalogo();
    const de = (c) => pantallas.filter((p) => p.capa === c).map((p) => p.pantalla);
    expect(de(capa)).toHaveLength(cantidad);
    expect(de(`${capa}-oscuro`)).toStrictEqual(de(capa));
    expect(de(capa)).toContain("04-desarrollador");
  });

  it("cada registro nombra su archivo, que existe, y objetivos dentro de la pantalla", () => {
    for (const p of catalogo().pantallas) {
      expect(p.archivo).toBe(`${p.capa}/${p.pantalla}.svg`);
      expect(enDisco).toContain(`pantallas/${p.archivo}`);
      expect(p.objetivos.length).toBeLessThanOrEqual(3);
      for (const o of p.objetivos) {
        expect(o.x).toBeGreaterThanOrEqual(0);
        expect(o.y).toBeGreaterThanOrEqual(0);
        expect(o.ancho).toBeGreaterThan(0);
        expect(o.alto).toBeGreaterThan(0);
        expect(o.x + o.ancho).toBeLessThanOrEqual(1.0001);
        expect(o.y + o.alto).toBeLessThanOrEqual(1.0001);
      }
    }
  });

  it.each(CAPAS)("cada paso de %s tiene su pantalla dibujada, con algo que tocar", (capa) => {
    const { pantallas } = catalogo();
    for (const paso of pasosDeCapa(capa)) {
      const registro = pantallas.find((p) => p.capa === capa && p.pantalla === paso.pantalla);
      expect(registro, paso.pantalla).toBeDefined();
      expect(registro.objetivos.length, paso.pantalla).toBeGreaterThan(0);
    }
  });

  it("la piel genérica marca el idioma y la SIM donde los tocaría el operador", () => {
    const { pantallas } = catalogo();
    const de = (pantalla) => pantallas.find((p) => p.capa === "android" && p.pantalla === pantalla).objetivos;
    expect(de("oobe-idioma")).toStrictEqual([
      { x: 0.0667, y: 0.3717, ancho: 0.8667, alto: 0.055 },
      { x: 0.6, y: 0.895, ancho: 0.3444, alto: 0.06 },
    ]);
    expect(de("oobe-sim")).toStrictEqual([{ x: 0.0667, y: 0.9, ancho: 0.4259, alto: 0.05 }]);
  });

  it("la misma pantalla del sistema se guarda idéntica en pieles que la comparten", () => {
    expect(readFileSync(join(RAIZ, "pantallas/nokia/08-usb.svg")).equals(readFileSync(join(RAIZ, "pantallas/blu/08-usb.svg")))).toBe(true);
  });
});
