// Pictures drawn pixel by pixel (the Pixel frame's back and mask), and a PNG
// writer: no outside renderer, so the pixels are the same on every machine.
import { deflateSync } from "node:zlib";

// Distance from (px, py) to a rounded rectangle, negative inside.
function distancia(px, py, { x, y, w, h, r }) {
  const qx = Math.abs(px - (x + w / 2)) - (w / 2 - r);
  const qy = Math.abs(py - (y + h / 2)) - (h / 2 - r);
  const fuera = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  return fuera + Math.min(Math.max(qx, qy), 0) - r;
}

const cobertura = (d) => Math.min(1, Math.max(0, 0.5 - d));

// An RGBA picture: shapes painted in order, each a rounded rectangle (a
// circle is one with r = w / 2), with `color` [r, g, b, a] or null to cut a hole.
export function pintar(ancho, alto, formas) {
  const pixeles = new Uint8Array(ancho * alto * 4);
  for (let j = 0; j < alto; j++) {
    for (let i = 0; i < ancho; i++) {
      const k = (j * ancho + i) * 4;
      for (const f of formas) {
        const c = cobertura(distancia(i + 0.5, j + 0.5, f));
        if (c === 0) continue;
        if (f.color === null) {
          pixeles[k + 3] = Math.round(pixeles[k + 3] * (1 - c));
          // Nothing is kept under a clear pixel, as lossless WebP does too.
          if (pixeles[k + 3] === 0) pixeles.fill(0, k, k + 3);
          continue;
        }
        const a = (f.color[3] / 255) * c;
        const previa = pixeles[k + 3] / 255;
        const total = a + previa * (1 - a);
        for (let canal = 0; canal < 3; canal++) {
          const mezcla = total === 0 ? 0 : (f.color[canal] * a + pixeles[k + canal] * previa * (1 - a)) / total;
          pixeles[k + canal] = Math.round(mezcla);
        }
        pixeles[k + 3] = Math.round(total * 255);
      }
    }
  }
  return { ancho, alto, pixeles };
}

const TABLA_CRC = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(datos) {
  let c = 0xffffffff;
  for (const b of datos) c = TABLA_CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function bloque(tipo, datos) {
  const cabeza = Buffer.alloc(8);
  cabeza.writeUInt32BE(datos.length, 0);
  cabeza.write(tipo, 4, "ascii");
  const cola = Buffer.alloc(4);
  cola.writeUInt32BE(crc32(Buffer.concat([Buffer.from(tipo, "ascii"), datos])), 0);
  return Buffer.concat([cabeza, datos, cola]);
}

// RGBA, or grey only with `gris` (the mask); every row filtered with "Up".
export function png({ ancho, alto, pixeles }, { gris = false } = {}) {
  const canales = gris ? 1 : 4;
  const fila = ancho * canales;
  const crudo = Buffer.alloc((fila + 1) * alto);
  const actual = new Uint8Array(fila);
  const anterior = new Uint8Array(fila);
  for (let j = 0; j < alto; j++) {
    for (let i = 0; i < ancho; i++) {
      const k = (j * ancho + i) * 4;
      if (gris) actual[i] = Math.round((pixeles[k] * pixeles[k + 3]) / 255);
      else actual.set(pixeles.subarray(k, k + 4), i * 4);
    }
    const o = j * (fila + 1);
    crudo[o] = 2;
    for (let i = 0; i < fila; i++) crudo[o + 1 + i] = (actual[i] - anterior[i]) & 0xff;
    anterior.set(actual);
  }
  const cabecera = Buffer.alloc(13);
  cabecera.writeUInt32BE(ancho, 0);
  cabecera.writeUInt32BE(alto, 4);
  cabecera[8] = 8;
  cabecera[9] = gris ? 0 : 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    bloque("IHDR", cabecera),
    bloque("IDAT", deflateSync(crudo, { level: 9 })),
    bloque("IEND", Buffer.alloc(0)),
  ]);
}
