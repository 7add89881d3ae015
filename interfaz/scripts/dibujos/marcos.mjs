// The phone frames: the catalogue, one SVG per frame drawn from its numbers
// (body, bezel, the display left open, the punch hole or the notch drawn
// over it), and the Pixel pictures.
import { spawnSync } from "node:child_process";
import { n } from "./lienzo.mjs";
import { pintar, png } from "./png.mjs";

export const MARCOS = [
  { id: "samsung-galaxy-s", nombre: "Samsung Galaxy S", cutout: "agujero", marco: [1156, 2407], pantalla: [38, 30, 1080, 2340, 135],
    nota: "Galaxy S21 a S25: bordes finos y parejos, cámara de agujero centrada.", cuerpo: "#2b2c30", borde: "#4a4c52" },
  { id: "samsung-galaxy-a-alta", nombre: "Samsung Galaxy A (A3x / A5x)", cutout: "agujero", marco: [1180, 2446], pantalla: [50, 41, 1080, 2340, 108],
    nota: "Galaxy A34 a A56: bordes medianos, cámara de agujero centrada.", cuerpo: "#1f2024", borde: "#3c3e44" },
  { id: "samsung-galaxy-a-baja", nombre: "Samsung Galaxy A (A1x / A2x)", cutout: "gota", marco: [1184, 2448], pantalla: [52, 32, 1080, 2340, 99],
    nota: "Galaxy A12 a A25 y M1x: mentón más ancho, cámara en gota.", cuerpo: "#1c1d20", borde: "#393a3f" },
  { id: "samsung-galaxy-a-entrada", nombre: "Samsung Galaxy A (A0x)", cutout: "gota", marco: [1200, 2487], pantalla: [60, 35, 1080, 2340, 91],
    nota: "Galaxy A03 a A06: bordes gruesos y mentón marcado, cámara en gota.", cuerpo: "#18191b", borde: "#35363a" },
  { id: "samsung-galaxy-m", nombre: "Samsung Galaxy M (M3x / M5x)", cutout: "agujero", marco: [1184, 2454], pantalla: [52, 41, 1080, 2340, 106],
    nota: "Galaxy M34 a M55: como los A altos, con algo más de borde.", cuerpo: "#202226", borde: "#3d4046" },
  { id: "xiaomi-redmi-note", nombre: "Xiaomi / Redmi Note", cutout: "agujero", marco: [1174, 2502], pantalla: [47, 39, 1080, 2400, 106],
    nota: "Redmi Note 11 a 14 y POCO X: cámara de agujero centrada.", cuerpo: "#222327", borde: "#40434a" },
  { id: "xiaomi-redmi-c", nombre: "Xiaomi / Redmi serie C", cutout: "gota", marco: [1208, 2612], pantalla: [64, 35, 1080, 2460, 89],
    nota: "Redmi 12C, 13C, A1 a A3: pantalla alta, mentón grueso, cámara en gota.", cuerpo: "#1d1e21", borde: "#38393d" },
  { id: "transsion", nombre: "Tecno / Infinix / itel", cutout: "gota", marco: [1214, 2558], pantalla: [67, 37, 1080, 2400, 86],
    nota: "Spark, Camon, Hot y Smart: bordes gruesos, cámara en gota.", cuerpo: "#1b1c20", borde: "#37383e" },
  { id: "motorola", nombre: "Motorola (moto g / moto e)", cutout: "agujero", marco: [1184, 2521], pantalla: [52, 43, 1080, 2400, 127],
    nota: "moto g desde el g54: esquinas redondas, cámara de agujero centrada.", cuerpo: "#24252a", borde: "#43454c" },
  { id: "generico-agujero", nombre: "Genérico (agujero)", cutout: "agujero", marco: [1180, 2508], pantalla: [50, 41, 1080, 2400, 106],
    nota: "Cualquier Android moderno con cámara de agujero.", cuerpo: "#202124", borde: "#3c4043" },
  { id: "generico-gota", nombre: "Genérico (gota)", cutout: "gota", marco: [1200, 2547], pantalla: [60, 35, 1080, 2400, 91],
    nota: "Cualquier Android de entrada con cámara en gota.", cuerpo: "#1e1f22", borde: "#3a3b3f" },
];

export const PIXEL = {
  id: "pixel",
  nombre: "Google Pixel",
  cutout: "agujero",
  nota: "Pixel 8a y 9: bordes parejos, cámara de agujero centrada; imagen con máscara de la pantalla.",
  marco: [1198, 2531],
  pantalla: [55, 58, 1080, 2424, 87],
};

const PIXELES = [
  { nombre: "pixel_9", marco: [1198, 2531], pantalla: [55, 58, 1080, 2424, 87], cuerpo: [48, 50, 54, 255], borde: [92, 95, 102, 255] },
  { nombre: "pixel_8a", marco: [1188, 2560], pantalla: [54, 80, 1080, 2400, 96], cuerpo: [38, 40, 44, 255], borde: [80, 83, 90, 255] },
];

function registro({ id, nombre, nota, cutout, marco: [ancho, alto], pantalla: [x, y, w, h, radio] }, archivo, mascara) {
  return {
    id, nombre, nota, cutout, archivo, ...(mascara ? { mascara } : {}),
    marco: { ancho, alto },
    pantalla: { x, y, ancho: w, alto: h, radio },
  };
}

export function catalogoDeMarcos() {
  const marcos = MARCOS.map((m) => registro(m, `${m.id}.svg`));
  marcos.push(registro(PIXEL, "pixel/pixel_9-back.png", "pixel/pixel_9-mask.png"));
  return marcos;
}

function rectanguloRedondo(x, y, w, h, r) {
  return `M${n(x + r)} ${n(y)}h${n(w - 2 * r)}a${n(r)} ${n(r)} 0 0 1 ${n(r)} ${n(r)}v${n(h - 2 * r)}a${n(r)} ${n(r)} 0 0 1 ${n(-r)} ${n(r)}h${n(-(w - 2 * r))}a${n(r)} ${n(r)} 0 0 1 ${n(-r)} ${n(-r)}v${n(-(h - 2 * r))}a${n(r)} ${n(r)} 0 0 1 ${n(r)} ${n(-r)}z`;
}

// The frame is drawn over the screen: everything but the display is opaque.
export function svgDeMarco(m) {
  const [ancho, alto] = m.marco;
  const [x, y, w, h, r] = m.pantalla;
  const exterior = r + Math.min(x, y);
  const centro = x + w / 2;
  const partes = [
    `<path d="${rectanguloRedondo(0, 0, ancho, alto, exterior)}${rectanguloRedondo(x, y, w, h, r)}" fill="${m.cuerpo}" fill-rule="evenodd"/>`,
    `<path d="${rectanguloRedondo(3, 3, ancho - 6, alto - 6, exterior - 3)}" fill="none" stroke="${m.borde}" stroke-width="6"/>`,
    `<path d="${rectanguloRedondo(x - 2, y - 2, w + 4, h + 4, r + 2)}" fill="none" stroke="#000000" stroke-width="4"/>`,
  ];
  if (m.cutout === "agujero") {
    partes.push(`<circle cx="${n(centro)}" cy="${n(y + 46)}" r="24" fill="#050505"/>`);
    partes.push(`<circle cx="${n(centro - 6)}" cy="${n(y + 40)}" r="7" fill="#1d2a3a"/>`);
  } else {
    const d = `M${n(centro - 110)} ${n(y)}c46 0 56 10 66 36c12 30 24 42 44 42s32-12 44-42c10-26 20-36 66-36z`;
    partes.push(`<path d="${d}" fill="${m.cuerpo}"/>`);
    partes.push(`<circle cx="${n(centro)}" cy="${n(y + 34)}" r="17" fill="#050505"/>`);
  }
  partes.push(`<rect x="${n(ancho / 2 - 90)}" y="${n(Math.max(8, y / 2 - 4))}" width="180" height="8" rx="4" fill="${m.borde}"/>`);
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${ancho} ${alto}" width="${ancho}" height="${alto}">` +
    `${partes.join("")}</svg>\n`
  );
}

// Back picture: the body with the display cut out and the camera over it.
function dibujoDelPixel({ marco: [ancho, alto], pantalla: [x, y, w, h, r], cuerpo, borde }) {
  const exterior = r + Math.min(x, y);
  const centro = x + w / 2;
  return pintar(ancho, alto, [
    { x: 0, y: 0, w: ancho, h: alto, r: exterior, color: borde },
    { x: 5, y: 5, w: ancho - 10, h: alto - 10, r: exterior - 5, color: cuerpo },
    { x, y, w, h, r, color: null },
    { x: centro - 25, y: y + 26, w: 50, h: 50, r: 25, color: [6, 6, 6, 255] },
  ]);
}

function mascaraDelPixel({ marco: [ancho, alto], pantalla: [x, y, w, h, r] }) {
  return pintar(ancho, alto, [{ x, y, w, h, r, color: [255, 255, 255, 255] }]);
}

// Lossless WebP copies, made by ImageMagick from the PNG bytes.
function webp(bytesPng) {
  const hecho = spawnSync("convert", ["png:-", "-strip", "-define", "webp:lossless=true", "-define", "webp:exact=true", "webp:-"], {
    input: bytesPng,
    maxBuffer: 64 * 1024 * 1024,
  });
  if (hecho.status !== 0) throw new Error(`convert no pudo escribir WebP: ${hecho.stderr?.toString() ?? hecho.error}`);
  return hecho.stdout;
}

export function archivosDelPixel({ conWebp = true } = {}) {
  const archivos = {};
  for (const p of PIXELES) {
    const atras = png(dibujoDelPixel(p));
    const mascara = png(mascaraDelPixel(p), { gris: true });
    archivos[`pixel/${p.nombre}-back.png`] = atras;
    archivos[`pixel/${p.nombre}-mask.png`] = mascara;
    if (conWebp) {
      archivos[`pixel/${p.nombre}-back.webp`] = webp(atras);
      archivos[`pixel/${p.nombre}-mask.webp`] = webp(mascara);
    }
    const [ancho, alto] = p.marco;
    const [x, y, w, h, r] = p.pantalla;
    archivos[`pixel/${p.nombre}-layout.txt`] =
      `marco ${ancho} ${alto}\npantalla ${x} ${y} ${w} ${h}\nradio ${r}\ncamara ${x + w / 2} ${y + 51} 25\n`;
  }
  return archivos;
}
