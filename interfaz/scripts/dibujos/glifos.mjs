// Small line icons, drawn centred on (x, y) about 48 pixels across.
export const GLIFOS = {
  wifi: (l, x, y, c) => {
    l.camino(`M${x - 26} ${y - 6}a38 38 0 0 1 52 0M${x - 16} ${y + 6}a23 23 0 0 1 32 0`, c, { trazo: 6 });
    l.circulo(x, y + 18, 5, c);
  },
  bluetooth: (l, x, y, c) => l.camino(`M${x - 12} ${y - 12}l24 22-12 12v-44l12 12-24 22`, c, { trazo: 5 }),
  apps: (l, x, y, c) => {
    for (const [dx, dy] of [[-12, -12], [12, -12], [-12, 12], [12, 12]]) l.rect(x + dx - 8, y + dy - 8, 16, 16, c, { r: 4 });
  },
  campana: (l, x, y, c) => {
    l.camino(`M${x - 16} ${y + 12}v-12a16 16 0 0 1 32 0v12h6v6h-44v-6z`, c);
    l.circulo(x, y + 24, 5, c);
  },
  bateria: (l, x, y, c) => {
    l.rect(x - 11, y - 20, 22, 42, c, { r: 4 });
    l.rect(x - 5, y - 25, 10, 5, c);
  },
  disco: (l, x, y, c) => {
    l.rect(x - 20, y - 16, 40, 32, c, { r: 6 });
  },
  sonido: (l, x, y, c) => {
    l.camino(`M${x - 20} ${y - 8}h10l12-12v40l-12-12h-10z`, c);
    l.camino(`M${x + 10} ${y - 10}a14 14 0 0 1 0 20`, c, { trazo: 5 });
  },
  pantalla: (l, x, y, c) => {
    l.circulo(x, y, 12, c);
    l.circulo(x, y, 21, c, { opacidad: 0.45 });
  },
  candado: (l, x, y, c) => {
    l.camino(`M${x - 10} ${y - 4}v-8a10 10 0 0 1 20 0v8`, c, { trazo: 5 });
    l.rect(x - 16, y - 4, 32, 26, c, { r: 5 });
  },
  ubicacion: (l, x, y, c) => {
    l.camino(`M${x} ${y + 24}c-10-12-18-22-18-32a18 18 0 0 1 36 0c0 10-8 20-18 32z`, c);
  },
  llave: (l, x, y, c) => {
    l.circulo(x - 10, y, 10, c);
    l.rect(x - 2, y - 3, 26, 7, c);
  },
  persona: (l, x, y, c) => {
    l.circulo(x, y - 10, 10, c);
    l.camino(`M${x - 18} ${y + 20}a18 14 0 0 1 36 0z`, c);
  },
  engranaje: (l, x, y, c) => {
    l.circulo(x, y, 20, c, { opacidad: 0.45 });
    l.circulo(x, y, 13, c);
  },
  info: (l, x, y, c) => {
    l.circulo(x, y - 14, 5, c);
    l.rect(x - 4, y - 4, 8, 24, c, { r: 3 });
  },
  escudo: (l, x, y, c) => l.camino(`M${x} ${y - 22}l18 7v12c0 12-8 20-18 25-10-5-18-13-18-25v-12z`, c),
  nube: (l, x, y, c) => {
    l.circulo(x - 8, y + 2, 12, c);
    l.circulo(x + 8, y - 4, 14, c);
    l.rect(x - 20, y + 2, 40, 12, c, { r: 6 });
  },
  estrella: (l, x, y, c) => l.camino(`M${x} ${y - 22}l7 14 15 2-11 11 3 15-14-7-14 7 3-15-11-11 15-2z`, c),
  actualizar: (l, x, y, c) => {
    l.camino(`M${x + 16} ${y - 6}a17 17 0 1 0 2 12`, c, { trazo: 5 });
    l.camino(`M${x + 20} ${y - 20}v16h-16z`, c);
  },
  ayuda: (l, x, y, c) => {
    l.camino(`M${x - 9} ${y - 8}a9 9 0 1 1 12 8c-3 2-3 4-3 7`, c, { trazo: 5 });
    l.circulo(x, y + 17, 4, c);
  },
  codigo: (l, x, y, c) => l.camino(`M${x - 8} ${y - 14}l-12 14 12 14M${x + 8} ${y - 14}l12 14-12 14`, c, { trazo: 5 }),
  sim: (l, x, y, c) => l.camino(`M${x - 14} ${y - 20}h20l10 10v30h-30z`, c),
  enlace: (l, x, y, c) => l.camino(`M${x - 6} ${y + 6}l12-12M${x - 2} ${y - 12}l6-6a9 9 0 0 1 12 12l-6 6M${x + 2} ${y + 12}l-6 6a9 9 0 0 1-12-12l6-6`, c, { trazo: 5 }),
  usb: (l, x, y, c) => {
    l.rect(x - 3, y - 20, 6, 40, c);
    l.camino(`M${x} ${y - 26}l8 10h-16z`, c);
    l.circulo(x, y + 20, 6, c);
  },
  mano: (l, x, y, c) => l.rect(x - 14, y - 18, 28, 36, c, { r: 10 }),
  huella: (l, x, y, c) => {
    l.camino(`M${x - 16} ${y + 14}a18 22 0 0 1 32 0M${x - 10} ${y + 18}a10 14 0 0 1 20 0M${x - 22} ${y}a24 26 0 0 1 44 0`, c, { trazo: 5 });
  },
  globo: (l, x, y, c) => {
    l.circulo(x, y, 22, c, { opacidad: 0.45 });
    l.camino(`M${x} ${y - 22}c-12 12-12 32 0 44c12-12 12-32 0-44zM${x - 22} ${y}h44`, c, { trazo: 4 });
  },
  reloj: (l, x, y, c) => {
    l.circulo(x, y, 22, c, { opacidad: 0.45 });
    l.camino(`M${x} ${y - 12}v12l9 7`, c, { trazo: 5 });
  },
  flecha: (l, x, y, c) => l.camino(`M${x - 18} ${y}h36m-14-14l14 14-14 14`, c, { trazo: 6 }),
};

export function glifo(l, nombre, x, y, color) {
  const dibujar = GLIFOS[nombre];
  if (dibujar === undefined) throw new Error(`no hay glifo ${nombre}`);
  dibujar(l, x, y, color);
}
