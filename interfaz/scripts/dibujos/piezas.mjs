// The pieces every screen is built from, each in the manner of the skin's
// style: status bar, headers, setting rows and cards, switches, buttons,
// first-run pages and dialogs.
import { ALTO, ANCHO } from "./lienzo.mjs";
import { glifo } from "./glifos.mjs";

const FONDO_DE_NAVEGACION = 2330;

// The largest of these sizes at which a title fits its room.
export function tamQueCabe(texto, tams, disponible) {
  const tam = tams.find((t) => texto.length * t * 0.5 <= disponible);
  if (tam === undefined) throw new Error(`«${texto}» no entra en ${disponible} píxeles`);
  return tam;
}

// A rough width of a line of text, to catch a text that runs into its neighbour.
export function cabe(texto, tam, disponible) {
  const estimado = texto.length * tam * 0.5;
  if (estimado > disponible) throw new Error(`«${texto}» no entra: ${Math.round(estimado)} de ${Math.round(disponible)} píxeles`);
}

export function barraDeEstado(l, { color = "texto", porcentaje = false } = {}) {
  l.texto(72, 76, "10:24", { t: 40, color, peso: 500 });
  let x = 1008;
  l.rect(x - 46, 50, 40, 24, color, { r: 6 });
  l.rect(x - 6, 57, 5, 10, color, { r: 2 });
  x -= 60;
  if (porcentaje) {
    l.texto(x, 76, "85%", { t: 36, color, ancla: "end" });
    x -= 84;
  }
  l.camino(`M${x - 24} 90l-26-30a40 40 0 0 1 52 0z`, color);
  x -= 72;
  l.camino(`M${x - 40} 90l36-38v38z`, color);
  return { x: x - 56, y: 14, w: 1024 - (x - 56), h: 96 };
}

export function barraDeNavegacion(l, color = "texto") {
  l.rect(390, 2352, 300, 12, color, { r: 6, opacidad: 0.5 });
}

function flechaAtras(l, x, y) {
  l.camino(`M${x + 14} ${y - 22}l-22 22 22 22M${x - 6} ${y}h36`, "texto", { trazo: 6 });
}

function lupa(l, x, y, color) {
  l.circulo(x - 4, y - 4, 15, "none", { borde: color, grosor: 5 });
  l.camino(`M${x + 7} ${y + 7}l12 12`, color, { trazo: 6 });
}

function buscador(l, y, texto, { x = 48, w = 984, h = 116 } = {}) {
  l.rect(x, y, w, h, "campo", { r: h / 2 });
  lupa(l, x + 66, y + h / 2, "texto2");
  l.texto(x + 116, y + h / 2 + 14, texto, { t: 40, color: "tenue" });
}

// The title of a settings page; answers where its list begins.
export function cabeceraDeAjustes(l, e, { titulo, raiz = false, buscar }) {
  switch (e.cabecera) {
    case "oneui":
      if (raiz) {
        l.texto(72, 226, titulo, { t: 60, peso: 600 });
        lupa(l, 952, 208, "texto");
        return 300;
      }
      flechaAtras(l, 72, 196);
      l.texto(72, 540, titulo, { t: tamQueCabe(titulo, [88, 76, 68, 60], 936), peso: 600 });
      return 640;
    case "hyperos":
      if (raiz) {
        l.texto(66, 300, titulo, { t: 88, peso: 600 });
        buscador(l, 352, buscar ?? "Buscar ajustes", { h: 112 });
        return 500;
      }
      flechaAtras(l, 72, 196);
      l.texto(66, 380, titulo, { t: tamQueCabe(titulo, [76, 68, 60, 54], 948), peso: 600 });
      return 450;
    case "emui":
      if (raiz) {
        l.texto(60, 290, titulo, { t: 84, peso: 500 });
        buscador(l, 340, buscar ?? "Buscar", { h: 110 });
        return 490;
      }
      flechaAtras(l, 72, 200);
      l.texto(150, 218, titulo, { t: tamQueCabe(titulo, [58, 52, 46], 880), peso: 500 });
      return 300;
    default:
      if (raiz) {
        l.texto(72, 218, titulo, { t: 58 });
        if (buscar) {
          buscador(l, 268, buscar);
          return 430;
        }
        return 290;
      }
      flechaAtras(l, 72, 196);
      l.texto(72, 400, titulo, { t: tamQueCabe(titulo, [76, 68, 60], 936) });
      return 470;
  }
}

// Switches: M3 (outlined when off), One UI and the plain pill.
export function interruptor(l, e, derecha, cy, encendido) {
  if (e.interruptor === "m3") {
    const x = derecha - 104;
    if (encendido) {
      l.rect(x, cy - 32, 104, 64, "acento", { r: 32 });
      l.circulo(x + 72, cy, 24, "pulgar");
    } else {
      l.rect(x + 2, cy - 30, 100, 60, "apagado", { r: 30, borde: "tenue", grosor: 4 });
      l.circulo(x + 32, cy, 16, "tenue");
    }
    return;
  }
  if (e.interruptor === "oneui") {
    const x = derecha - 96;
    l.rect(x, cy - 26, 96, 52, encendido ? "acento" : "apagado", { r: 26 });
    l.circulo(encendido ? x + 70 : x + 26, cy, 20, "pulgar", encendido ? {} : { borde: "apagado", grosor: 4 });
    return;
  }
  const x = derecha - 110;
  l.rect(x, cy - 31, 110, 62, encendido ? "acento" : "apagado", { r: 31 });
  l.circulo(encendido ? x + 79 : x + 31, cy, 25, "pulgar");
}

export function casilla(l, x, cy, marcada, color = "acento") {
  if (marcada) {
    l.rect(x, cy - 24, 48, 48, color, { r: 8 });
    l.camino(`M${x + 11} ${cy}l9 10 18-20`, "sobreAcento", { trazo: 6 });
  } else {
    l.rect(x + 2, cy - 22, 44, 44, "none", { r: 8, borde: "texto2", grosor: 5 });
  }
}

export function radio(l, cx, cy, elegido) {
  l.circulo(cx, cy, 22, "none", { borde: elegido ? "acento" : "texto2", grosor: 5 });
  if (elegido) l.circulo(cx, cy, 12, "acento");
}

export function tilde(l, cx, cy, color = "acento") {
  l.camino(`M${cx - 16} ${cy}l11 12 22-24`, color, { trazo: 7 });
}

function chevron(l, x, cy) {
  l.camino(`M${x - 10} ${cy - 16}l14 16-14 16`, "tenue", { trazo: 5 });
}

export function icono(l, e, [nombre, color], cx, cy) {
  if (e.iconos === "circulo") {
    l.circulo(cx, cy, 44, color);
  } else {
    l.rect(cx - 42, cy - 42, 84, 84, color, { r: 26 });
  }
  glifo(l, nombre, cx, cy, "glifo");
}

function geometria(e) {
  switch (e.ajustes) {
    case "oneui":
      return { tarjeta: true, x0: 36, x1: 1044, radio: 52, icono: 126, texto: 204, sinIcono: 84, hueco: 32 };
    case "tarjetas":
      return { tarjeta: true, x0: 36, x1: 1044, radio: 44, icono: 126, texto: 204, sinIcono: 84, hueco: 28 };
    case "hyperos":
      return { tarjeta: false, x0: 0, x1: 1080, radio: 0, icono: 108, texto: 186, sinIcono: 66, hueco: 40 };
    default:
      return { tarjeta: false, x0: 0, x1: 1080, radio: 0, icono: 120, texto: 216, sinIcono: 72, hueco: 24 };
  }
}

// One row: title, optional subtitle, icon, value, switch, radio or arrow.
function fila(l, e, g, y, f, conIconos) {
  const alto = f.alto ?? (f.s ? 176 : 140);
  const derecha = g.x1 - (g.tarjeta ? 48 : 72);
  if (f.radio !== undefined) radio(l, g.x0 + (g.tarjeta ? 84 : 96), y + alto / 2, f.radio);
  const x = f.radio !== undefined ? g.x0 + (g.tarjeta ? 150 : 168) : conIconos ? g.texto : g.sinIcono;
  if (f.icono) icono(l, e, f.icono, g.icono, y + alto / 2);
  const medio = y + alto / 2;
  const titulo = f.s ? medio - 8 : medio + 15;
  let fin = derecha;
  const ocupado = f.sw !== undefined ? 140 : f.v ? f.v.length * 40 * 0.5 + 60 : 40;
  // A long title shrinks a little, as the phones' own lists do.
  const tam = [46, 42, 39].find((t) => f.t.length * t * 0.5 <= derecha - ocupado - x) ?? 46;
  cabe(f.t, tam, derecha - ocupado - x);
  const tamSub = f.s ? ([36, 32].find((t) => f.s.length * t * 0.5 <= derecha - ocupado - x) ?? 36) : 36;
  if (f.s) cabe(f.s, tamSub, derecha - ocupado - x);
  l.texto(x, titulo, f.t, { t: tam, color: f.apagado ? "tenue" : f.acento ? "acento" : "texto" });
  if (f.s) l.texto(x, medio + 44, f.s, { t: tamSub, color: "texto2" });
  if (f.sw !== undefined) interruptor(l, e, derecha, medio, f.sw);
  else if (f.flecha || (f.flecha !== false && f.radio === undefined && (e.ajustes === "hyperos" || e.ajustes === "tarjetas") && !f.v)) {
    chevron(l, derecha, medio);
    fin -= 40;
  }
  if (f.v) l.texto(fin, f.s ? titulo : medio + 14, f.v, { t: 40, color: "texto2", ancla: "end" });
  if (f.obj) {
    const margen = g.tarjeta ? 0 : 36;
    l.objetivo(g.x0 + margen, y + 4, g.x1 - g.x0 - 2 * margen, alto - 8, f.t);
  }
  return alto;
}

// Sections of rows from y down, each one a card on skins that group them.
export function secciones(l, e, y, lista) {
  const g = geometria(e);
  for (const [i, s] of lista.entries()) {
    if (i > 0 || s.titulo) y += g.hueco;
    if (s.titulo) {
      const colorTitulo = e.ajustes === "plano" ? "acento" : "texto2";
      l.texto(g.tarjeta ? 84 : g.sinIcono, y + 54, s.titulo, { t: 36, color: colorTitulo, peso: e.ajustes === "plano" ? 500 : undefined });
      y += 80;
    }
    const alturas = s.filas.map((f) => f.alto ?? (f.s ? 176 : 140));
    const total = alturas.reduce((a, b) => a + b, 0);
    if (g.tarjeta) l.rect(g.x0, y, g.x1 - g.x0, total, s.acento ? "acentoSuave" : "superficie", { r: g.radio });
    else if (s.acento) l.rect(36, y, 1008, total, "acentoSuave", { r: 60 });
    const conIconos = s.filas.some((f) => f.icono);
    for (const [j, f] of s.filas.entries()) {
      if (j > 0 && g.tarjeta) l.rect(conIconos ? g.texto : g.sinIcono, y, g.x1 - 48 - (conIconos ? g.texto : g.sinIcono), 2, "linea");
      y += fila(l, e, g, y, f, conIconos);
    }
  }
  if (y > FONDO_DE_NAVEGACION) throw new Error(`la lista se pasa del borde: termina en ${y}`);
  return y;
}

// A whole settings page: status bar, header, sections, navigation bar.
export function paginaDeAjustes(l, e, { titulo, raiz, buscar, arriba, lista }) {
  l.rect(0, 0, ANCHO, ALTO, "fondo");
  barraDeEstado(l);
  let y = cabeceraDeAjustes(l, e, { titulo, raiz, buscar });
  if (arriba) y = arriba(y);
  y = secciones(l, e, y, lista);
  barraDeNavegacion(l);
  return y;
}

// Grey lines standing in for a long text.
export function renglones(l, x, y, w, cantidad, { alto = 22, paso = 52, color = "linea" } = {}) {
  for (let i = 0; i < cantidad; i++) {
    const largo = i === cantidad - 1 ? w * 0.55 : w - ((i * 37) % 5) * 24;
    l.rect(x, y + i * paso, largo, alto, color, { r: alto / 2 });
  }
  return y + cantidad * paso;
}

function lineas(texto) {
  return Array.isArray(texto) ? texto : [texto];
}

// First-run pages: the skin's header manner and its pair of bottom buttons.
export function paginaDeInicio(l, e, { icono: nombreIcono = "info", titulo, texto, contenido, izquierda, derecha }) {
  l.rect(0, 0, ANCHO, ALTO, "fondo");
  barraDeEstado(l);
  const titulos = lineas(titulo);
  const textos = texto ? lineas(texto) : [];
  let y;
  if (e.inicio === "material") {
    l.circulo(126, 250, 54, "acentoSuave");
    glifo(l, nombreIcono, 126, 250, "acento");
    titulos.forEach((t, i) => l.texto(72, 440 + i * 84, t, { t: tamQueCabe(t, [72, 64, 58], 936) }));
    y = 440 + (titulos.length - 1) * 84 + 80;
    textos.forEach((t, i) => l.texto(72, y + i * 56, t, { t: 40, color: "texto2" }));
  } else if (e.inicio === "oneui") {
    titulos.forEach((t, i) => l.texto(72, 420 + i * 90, t, { t: tamQueCabe(t, [76, 68, 60], 936), peso: 700 }));
    y = 420 + (titulos.length - 1) * 90 + 84;
    textos.forEach((t, i) => l.texto(72, y + i * 58, t, { t: 42, color: "texto2" }));
  } else {
    const cy = e.inicio === "emui" ? 300 : 250;
    if (e.inicio === "emui") {
      l.circulo(540, cy, 64, "acentoSuave");
      glifo(l, nombreIcono, 540, cy, "acento");
    }
    titulos.forEach((t, i) => l.texto(540, 460 + i * 86, t, { t: tamQueCabe(t, e.inicio === "emui" ? [64, 58] : [78, 70, 62], 980), peso: 600, ancla: "middle" }));
    y = 460 + (titulos.length - 1) * 86 + 80;
    textos.forEach((t, i) => l.texto(540, y + i * 56, t, { t: 40, color: "texto2", ancla: "middle" }));
  }
  y += textos.length > 0 ? textos.length * 56 + 30 : 10;
  // What the page holds is drawn first, so its targets come before the buttons'.
  if (contenido) contenido(y);
  botonesDeInicio(l, e, izquierda, derecha);
  barraDeNavegacion(l);
}

export function botonPildora(l, x, y, w, h, texto, { apagado = false, obj = false, tono = "acento" } = {}) {
  l.rect(x, y, w, h, apagado ? "linea" : tono, { r: h / 2 });
  l.texto(x + w / 2, y + h / 2 + 15, texto, { t: 44, color: apagado ? "tenue" : tono === "acento" ? "sobreAcento" : "texto", peso: 500, ancla: "middle" });
  if (obj) l.objetivo(x, y, w, h, texto);
}

export function botonDeTexto(l, x, y, w, h, texto, { obj = false, color = "acento", derecha = false, tam = 44 } = {}) {
  cabe(texto, tam, w - 32);
  l.texto(derecha ? x + w - 32 : x + 32, y + h / 2 + 15, texto, { t: tam, color, peso: 500, ancla: derecha ? "end" : undefined });
  if (obj) l.objetivo(x, y, w, h, texto);
}

function botonesDeInicio(l, e, izquierda, derecha) {
  if (e.inicio === "material") {
    if (izquierda) botonDeTexto(l, 72, 2160, 460, 120, izquierda.t, izquierda);
    if (derecha) botonPildora(l, 648, 2148, 372, 144, derecha.t, derecha);
    return;
  }
  if (e.inicio === "oneui") {
    if (izquierda) botonDeTexto(l, 48, 2160, 480, 120, izquierda.t, { ...izquierda, color: "texto" });
    if (derecha) {
      const color = derecha.apagado ? "tenue" : "texto";
      botonDeTexto(l, 552, 2160, 480, 120, `${derecha.t} ›`, { ...derecha, color, derecha: true });
    }
    return;
  }
  if (e.inicio === "hyperos") {
    if (izquierda) botonDeTexto(l, 36, 2160, 360, 120, izquierda.t, { ...izquierda, tam: 40 });
    if (derecha) {
      if (izquierda) botonPildora(l, 420, 2148, 600, 144, derecha.t, derecha);
      else botonPildora(l, 96, 2148, 888, 144, derecha.t, derecha);
    }
    return;
  }
  l.rect(0, 2150, 1080, 2, "linea");
  if (izquierda) botonDeTexto(l, 48, 2176, 460, 120, `‹ ${izquierda.t}`, { ...izquierda, color: "texto" });
  if (derecha) botonDeTexto(l, 572, 2176, 460, 120, `${derecha.t} ›`, { ...derecha, color: derecha.apagado ? "tenue" : "acento", derecha: true });
}

// Choices of a first-run page (languages, networks, countries), one of them
// chosen; `obj` marks the row to touch.
export function opciones(l, e, y, lista, { elegida = -1, obj = -1, alto = 132, x = 72, w = 936, marca = "fondo" } = {}) {
  for (const [i, o] of lista.entries()) {
    const yy = y + i * alto;
    const texto = typeof o === "string" ? o : o.t;
    if (i === elegida) {
      l.rect(x, yy + 6, w, alto - 12, "acentoSuave", { r: e.inicio === "material" ? (alto - 12) / 2 : 28 });
      if (marca === "tilde") tilde(l, x + w - 64, yy + alto / 2);
    } else if (i > 0 && marca !== "tilde") {
      l.rect(x + 32, yy, w - 64, 2, "linea");
    }
    if (marca === "wifi") glifo(l, "wifi", x + 60, yy + alto / 2, i === elegida ? "acento" : "texto2");
    const tx = marca === "wifi" ? x + 130 : x + 48;
    l.texto(tx, yy + alto / 2 + (o.s ? -6 : 15), texto, { t: 44, color: i === elegida ? "acento" : "texto", peso: i === elegida ? 500 : undefined });
    if (o.s) l.texto(tx, yy + alto / 2 + 42, o.s, { t: 34, color: "texto2" });
    if (i === obj) l.objetivo(x, yy, w, alto, texto);
  }
  return y + lista.length * alto;
}

// Rows of switches inside a first-run page (services, basic settings).
export function interruptores(l, e, y, lista, { x = 72, w = 936, alto = 190 } = {}) {
  for (const [i, f] of lista.entries()) {
    const yy = y + i * alto;
    if (i > 0) l.rect(x, yy, w, 2, "linea");
    l.texto(x, yy + 80, f.t, { t: 44 });
    if (f.s) l.texto(x, yy + 136, f.s, { t: 34, color: "texto2" });
    interruptor(l, e, x + w, yy + alto / 2, f.sw ?? true);
  }
  return y + lista.length * alto;
}

// Two or three pictured choices side by side (themes, layouts, navigation).
export function eleccionEnTarjetas(l, e, y, lista, { elegida, obj = -1, alto = 720, dibujo }) {
  const hueco = 36;
  const w = (936 - hueco * (lista.length - 1)) / lista.length;
  for (const [i, t] of lista.entries()) {
    const x = 72 + i * (w + hueco);
    l.rect(x, y, w, alto, i === elegida ? "acentoSuave" : "campo", { r: 40, borde: i === elegida ? "acento" : undefined, grosor: 6 });
    dibujo(l, x + 40, y + 40, w - 80, alto - 220, i);
    l.texto(x + w / 2, y + alto - 110, t, { t: 44, ancla: "middle", peso: 500 });
    radio(l, x + w / 2, y + alto - 50, i === elegida);
    if (i === obj) l.objetivo(x, y, w, alto, t);
  }
  return y + alto;
}

export function campoDeTexto(l, e, x, y, w, texto) {
  if (e.inicio === "material" || e.inicio === "emui") {
    l.rect(x, y, w, 150, "none", { r: 16, borde: "texto2", grosor: 3 });
    l.texto(x + 40, y + 90, texto, { t: 44, color: "texto2" });
  } else {
    l.rect(x, y, w, 150, "campo", { r: e.inicio === "hyperos" ? 40 : 24 });
    l.texto(x + 40, y + 90, texto, { t: 44, color: "tenue" });
  }
  return y + 150;
}

// A dialog over whatever is drawn, in the skin's manner; buttons in
// reading order, `primario` the one the skin colours.
export function dialogo(l, e, { titulo, texto = [], casilla: conCasilla, botones, cuenta }) {
  l.rect(0, 0, ANCHO, ALTO, "velo", { opacidad: 0.45 });
  const abajo = e.dialogo === "oneui" || e.dialogo === "hyperos";
  const x = abajo ? 36 : e.dialogo === "emui" ? 60 : 72;
  const w = ANCHO - 2 * x;
  const etiqueta = conCasilla ? lineas(conCasilla.t) : [];
  const titulos = lineas(titulo);
  const alto = 240 + (titulos.length - 1) * 64 + texto.length * 56 + (conCasilla ? 100 + etiqueta.length * 50 : 0) + (e.dialogo === "hyperos" ? 220 : 150);
  const y = abajo ? 2300 - alto : (ALTO - alto) / 2;
  l.rect(x, y, w, alto, "superficie", { r: e.dialogo === "emui" ? 48 : 60 });
  const centrado = e.dialogo === "hyperos" || e.dialogo === "emui";
  const tx = centrado ? ANCHO / 2 : x + 64;
  titulos.forEach((t, i) =>
    l.texto(tx, y + 124 + i * 64, t, { t: 52, peso: e.dialogo === "material" ? undefined : 600, ancla: centrado ? "middle" : undefined, color: cuenta ? "peligro" : "texto" }),
  );
  const y0 = y + (titulos.length - 1) * 64;
  texto.forEach((t, i) => l.texto(x + 64, y0 + 210 + i * 56, t, { t: 38, color: "texto2" }));
  let yy = y0 + 200 + texto.length * 56;
  if (conCasilla) {
    const alto = 60 + etiqueta.length * 50;
    casilla(l, x + 64, yy + 10 + alto / 2, conCasilla.marcada);
    etiqueta.forEach((t, i) => l.texto(x + 140, yy + 10 + alto / 2 - (etiqueta.length - 1) * 25 + 14 + i * 50, t, { t: 40 }));
    if (conCasilla.obj) l.objetivo(x + 32, yy + 10, w - 64, alto, etiqueta[0]);
    yy += alto + 40;
  }
  const fila = yy + 20;
  if (e.dialogo === "hyperos") {
    const anchoBoton = (w - 64 * 2 - 36) / botones.length;
    botones.forEach((b, i) => {
      const bx = x + 64 + i * (anchoBoton + 36);
      botonPildora(l, bx, fila + 30, anchoBoton, 132, b.t, { apagado: b.apagado, obj: b.obj, tono: b.primario ? "acento" : "campo" });
    });
    return;
  }
  if (e.dialogo === "material") {
    let derecha = x + w - 48;
    for (const b of [...botones].reverse()) {
      const ancho = Math.max(220, b.t.length * 26 + 80);
      botonDeTexto(l, derecha - ancho, fila, ancho, 120, b.t, { obj: b.obj, derecha: true, color: b.apagado ? "tenue" : "acento", tam: 42 });
      derecha -= ancho + 8;
    }
    return;
  }
  // One UI and EMUI: equal columns split by a thin line.
  const ancho = w / botones.length;
  botones.forEach((b, i) => {
    if (i > 0) l.rect(x + i * ancho, fila + 30, 2, 60, "linea");
    const bx = x + i * ancho;
    l.texto(bx + ancho / 2, fila + 75, b.t, { t: 44, color: b.apagado ? "tenue" : "acento", peso: 600, ancla: "middle" });
    if (b.obj) l.objetivo(bx + 16, fila, ancho - 32, 120, b.t);
  });
}

// A small notice at the foot of the screen ("Ya eres desarrollador").
export function aviso(l, texto) {
  const w = Math.max(400, texto.length * 24 + 120);
  l.rect((ANCHO - w) / 2, 2030, w, 110, "texto", { r: 55, opacidad: 0.85 });
  l.texto(ANCHO / 2, 2100, texto, { t: 40, color: "fondo", ancla: "middle" });
}
