// The blank authorization form a client signs when a phone is enrolled.
import type { Clausula } from "../../peticiones/consentimiento";
import { escaparHtml } from "./escaparHtml";
import { ESTILO_AUTORIZACION } from "./estilos";
import { paginaConEstilo } from "./pagina";
import { MARCAS_DE_AUTORIZACION, firmas, marcas, parrafos } from "./partes";

export interface NegocioDeLaAutorizacion {
  nombre: string;
  documentoFiscal: string | null;
  telefono: string | null;
}

const LINEAS_A_MANO = ["EL CLIENTE:", "Documento:", "Equipo (marca, modelo y serie):"];

export function paginaAutorizacion(negocio: NegocioDeLaAutorizacion, clausula: Clausula): string {
  const datos = [negocio.documentoFiscal, negocio.telefono].filter((d): d is string => d !== null && d.trim() !== "");
  const negocioLinea =
    `<p>EL NEGOCIO: <strong>${escaparHtml(negocio.nombre)}</strong>` +
    (datos.length > 0 ? ` · ${escaparHtml(datos.join(" · "))}` : "") +
    "</p>";
  const aMano = LINEAS_A_MANO.map((l) => `<div class="llenar"><span>${escaparHtml(l)}</span><span class="raya"></span></div>`).join("");
  const cuerpo = [
    `<h1>${escaparHtml(clausula.titulo)}</h1>`,
    negocioLinea,
    aMano,
    parrafos(clausula.texto),
    marcas(MARCAS_DE_AUTORIZACION),
    firmas(negocio.nombre),
    `<div class="version">Versión ${escaparHtml(clausula.version)}</div>`,
  ].join("");
  return paginaConEstilo(clausula.titulo, ESTILO_AUTORIZACION, cuerpo);
}
