// A drawing surface for one screen: it writes SVG with presentation
// attributes only (no ids, no style, no script), takes every colour from the
// skin's palette by name, and keeps the boxes the guide's halos go on.
export const ANCHO = 1080;
export const ALTO = 2400;
export const FUENTE = "IBM Plex Sans, Roboto, Arial, sans-serif";

// Coordinates with one decimal at most: the same number always prints the same.
export function n(v) {
  const r = Math.round(v * 10) / 10;
  return Object.is(r, -0) ? "0" : String(r);
}

export function escapar(texto) {
  return texto.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

function atributos(pares) {
  return pares
    .filter(([, v]) => v !== undefined && v !== null)
    .map(([k, v]) => ` ${k}="${typeof v === "number" ? n(v) : escapar(String(v))}"`)
    .join("");
}

const fraccion = (v) => Math.round(v * 10000) / 10000;

export class Lienzo {
  constructor(paleta) {
    this.paleta = paleta;
    this.partes = [];
    this.objetivos = [];
    this.testigos = [];
  }

  c(nombre) {
    if (nombre === "none") return "none";
    const color = this.paleta[nombre];
    if (color === undefined) throw new Error(`la paleta no tiene el color ${nombre}`);
    return color;
  }

  rect(x, y, w, h, relleno, { r = 0, borde, grosor, opacidad } = {}) {
    this.partes.push(
      `<rect${atributos([
        ["x", x], ["y", y], ["width", w], ["height", h], ["rx", r || undefined],
        ["fill", this.c(relleno)], ["stroke", borde && this.c(borde)], ["stroke-width", borde && grosor],
        ["fill-opacity", opacidad],
      ])}/>`,
    );
  }

  circulo(cx, cy, r, relleno, { borde, grosor, opacidad } = {}) {
    this.partes.push(
      `<circle${atributos([
        ["cx", cx], ["cy", cy], ["r", r], ["fill", this.c(relleno)],
        ["stroke", borde && this.c(borde)], ["stroke-width", borde && grosor], ["fill-opacity", opacidad],
      ])}/>`,
    );
  }

  // A path; `trazo` draws its outline only.
  camino(d, color, { trazo, opacidad } = {}) {
    const pares = trazo
      ? [["d", d], ["fill", "none"], ["stroke", this.c(color)], ["stroke-width", trazo], ["stroke-linecap", "round"], ["stroke-linejoin", "round"]]
      : [["d", d], ["fill", this.c(color)], ["fill-opacity", opacidad]];
    this.partes.push(`<path${atributos(pares)}/>`);
  }

  texto(x, y, contenido, { t = 44, color = "texto", peso, ancla } = {}) {
    this.partes.push(
      `<text${atributos([
        ["x", x], ["y", y], ["font-size", t], ["fill", this.c(color)],
        ["font-weight", peso], ["text-anchor", ancla],
      ])}>${escapar(contenido)}</text>`,
    );
  }

  // Where the operator has to touch, in canvas pixels; `testigo` is a text
  // drawn inside the box (null when the target carries no text).
  objetivo(x, y, w, h, testigo = null) {
    if (this.objetivos.length === 3) throw new Error("una pantalla marca tres objetivos como mucho");
    if (x < 0 || y < 0 || x + w > ANCHO || y + h > ALTO) throw new Error(`objetivo fuera de la pantalla: ${x},${y} ${w}×${h}`);
    this.objetivos.push({ x: fraccion(x / ANCHO), y: fraccion(y / ALTO), ancho: fraccion(w / ANCHO), alto: fraccion(h / ALTO) });
    this.testigos.push(testigo);
  }

  svg() {
    return (
      `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${ANCHO} ${ALTO}" preserveAspectRatio="none" font-family="${FUENTE}">` +
      this.partes.join("") +
      "</svg>\n"
    );
  }
}
