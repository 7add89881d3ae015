// Pieces of the printed documents, as HTML text with every value escaped.
import type { NegocioDelDocumento } from "../../peticiones/creditos/documentos";
import { escaparHtml } from "./escaparHtml";

export function cabecera(negocio: NegocioDelDocumento, logo: string | null): string {
  const datos = [negocio.direccion, negocio.telefono === null ? null : `Tel. ${negocio.telefono}`, negocio.documentoFiscal]
    .filter((d): d is string => d !== null && d.trim() !== "")
    .map((d) => `<div class="dato-negocio">${escaparHtml(d)}</div>`)
    .join("");
  const imagen = logo === null ? "" : `<img class="logo" src="${escaparHtml(logo)}" alt="">`;
  return `<header class="cabecera">${imagen}<div><div class="negocio">${escaparHtml(negocio.nombre)}</div>${datos}</div></header>`;
}

export function titulos(titulo: string, numero: string): string {
  return `<h1>${escaparHtml(titulo)}</h1><div class="numero">${escaparHtml(numero)}</div>`;
}

// "fuerte" emphasises the row; "libre" marks a value of free text (a name, an
// article, an address), which wraps where figures, dates and codes do not.
type Fila = [etiqueta: string, valor: string, forma?: "fuerte" | "libre"] | null;

// Rows given as null are left out, so optional lines read as a list.
export function tabla(filas: readonly Fila[], clase = ""): string {
  const cuerpo = filas
    .filter((f): f is Exclude<Fila, null> => f !== null)
    .map(
      ([etiqueta, valor, forma]) =>
        `<tr${forma === "fuerte" ? ' class="fuerte"' : ""}><td>${escaparHtml(etiqueta)}</td>` +
        `<td class="${forma === "libre" ? "cifra texto-libre" : "cifra"}">${escaparHtml(valor)}</td></tr>`,
    )
    .join("");
  return `<table${clase === "" ? "" : ` class="${clase}"`}>${cuerpo}</table>`;
}

export const LINEA = '<hr class="linea">';

export function marcas(textos: readonly string[]): string {
  return textos.map((t) => `<div class="marca"><span class="caja"></span><span>${escaparHtml(t)}</span></div>`).join("");
}

export const MARCAS_DE_AUTORIZACION = [
  "Autorizo la restricción del equipo por falta de pago.",
  "Autorizo además la consulta de la ubicación del equipo.",
];

export function firmas(nombreNegocio: string): string {
  return (
    `<div class="firmas"><div class="firma">Firma del cliente</div>` +
    `<div class="firma">Por ${escaparHtml(nombreNegocio)}</div></div>`
  );
}

// Paragraphs are separated by blank lines.
export function parrafos(texto: string): string {
  return texto
    .split(/\n\s*\n/)
    .map((p) => p.trim())
    .filter((p) => p !== "")
    .map((p) => `<p>${escaparHtml(p)}</p>`)
    .join("");
}
