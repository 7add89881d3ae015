// The printed cash-closing sheet: the period's total, by method and by
// person, every payment, and the two signatures of whoever hands the cash
// over and whoever receives it. Every value goes in escaped.
import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { fechaEnZona, formatearFecha, horaEnZona } from "../../peticiones/fechas";
import type { Caja } from "../../peticiones/reportes";
import { escaparHtml as e } from "../impresion/escaparHtml";
import { ESTILO_DOCUMENTO } from "../impresion/estilos";
import { paginaConEstilo } from "../impresion/pagina";
import { textoDelPeriodo, type Periodo } from "./periodos";

export interface DatosDelCierre {
  caja: Caja;
  periodo: Periodo;
  negocio: { nombre: string; documentoFiscal: string | null; zonaHoraria: string };
  // Whose cash: the business, a collector, or the signed-in user's own.
  deQuien: string;
  imprimeQuien: string;
  clave: string;
  ahora: number;
}

const ESTILO_CIERRE = `
.cierre table { font-size: 10pt; margin-bottom: 6px; }
.cierre th { font-size: 9pt; font-weight: 600; text-transform: uppercase; border-bottom: 1px solid #000; }
.cierre td, .cierre th { padding: 2px 6px 2px 0; }
.cierre .cifra { text-align: right; font-variant-numeric: tabular-nums; }
.cierre .total { font-size: 16pt; font-weight: 700; margin: 8px 0 2px; }
.cierre tr.tachado td { text-decoration: line-through; color: #777; }
.cierre .aparte tr:first-child td { padding-top: 8px; }
`;

// The last column holds the amounts.
const tabla = (cabeceras: string[], filas: string[]) =>
  `<table><thead><tr>${cabeceras
    .map((c, i) => `<th${i === cabeceras.length - 1 ? ' class="cifra"' : ""}>${e(c)}</th>`)
    .join("")}</tr></thead><tbody>${filas.join("")}</tbody></table>`;

const cabeceraDeCifras = (primera: string) => `<tr><th>${e(primera)}</th><th class="cifra">Cantidad</th><th class="cifra">Monto</th></tr>`;

// The methods, the down payments and annulments apart, and the people who
// collected (when more than one did): one table, so that every count and
// every amount stand in one column on the sheet.
function resumen(caja: Caja, dinero: (monto: number) => string): string {
  const fila = (etiqueta: string, cantidad: number, monto: number) =>
    `<tr><td>${e(etiqueta)}</td><td class="cifra">${cantidad}</td><td class="cifra">${dinero(monto)}</td></tr>`;
  const formas = caja.porMetodo.map((m) => fila(textoMetodo(m.metodo), m.cantidad, m.monto));
  const partes = [
    `<thead>${cabeceraDeCifras(formas.length === 0 ? "" : "Forma")}</thead>`,
    formas.length === 0 ? "" : `<tbody>${formas.join("")}</tbody>`,
    `<tbody class="aparte">${fila("Primas de ventas", caja.primas.cantidad, caja.primas.monto)}${fila("Anulaciones del período", caja.anulaciones.cantidad, caja.anulaciones.monto)}</tbody>`,
  ];
  if (caja.porUsuario.length > 1) {
    const personas = caja.porUsuario.map((u) => fila(u.usuario.nombre, u.cantidad, u.monto));
    partes.push(`<tbody class="personas"><tr><td colspan="3"><h2>Por persona</h2></td></tr>${cabeceraDeCifras("Persona")}${personas.join("")}</tbody>`);
  }
  return `<table class="resumen">${partes.join("")}</table>`;
}

export function paginaDelCierre(d: DatosDelCierre): string {
  const { caja } = d;
  const dinero = (monto: number) => e(formatearMonto(monto, d.clave));
  const negocio = d.negocio.documentoFiscal ? `<b>${e(d.negocio.nombre)}</b> · ${e(d.negocio.documentoFiscal)}` : `<b>${e(d.negocio.nombre)}</b>`;
  const partes = [
    "<h1>Cierre de caja</h1>",
    `<p>${negocio}</p>`,
    `<p>${e(textoDelPeriodo(d.periodo))} · ${e(d.deQuien)}</p>`,
    `<p class="total">Total cobrado: ${dinero(caja.total)}</p>`,
    "<p>Pagos más primas de las ventas del período. Los pagos anulados no suman.</p>",
    "<h2>Por forma de pago</h2>",
    caja.porMetodo.length === 0 ? "<p>Sin cobros.</p>" : "",
    resumen(caja, dinero),
    "<h2>Pagos</h2>",
    caja.pagos.length === 0
      ? "<p>Sin pagos en el período.</p>"
      : tabla(
          ["Recibo", "Fecha", "Cliente", "Crédito", "Forma", "Cobró", "Monto"],
          caja.pagos.map(
            (p) =>
              // Not the receipt's "anulado", which is a bordered box.
              // The client's name takes the width the other columns leave, and
              // may break anywhere; the collector's breaks between words only,
              // so a short name never splits inside a word.
              `<tr${p.anulado ? ' class="tachado"' : ""}><td class="sin-corte">${e(p.recibo)}</td><td class="sin-corte">${e(formatearFecha(p.fecha))}</td>` +
              `<td class="texto-libre">${e(p.cliente.nombre)}</td><td class="sin-corte">${e(p.creditoCodigo)}</td><td class="sin-corte">${e(textoMetodo(p.metodo))}</td>` +
              `<td>${e(p.registradoPor.nombre)}</td><td class="cifra">${dinero(p.monto)}</td></tr>`,
          ),
        ),
    '<div class="firmas"><div class="firma">Entregó</div><div class="firma">Recibió</div></div>',
    `<p class="pie">Impreso el ${e(formatearFecha(fechaEnZona(d.ahora, d.negocio.zonaHoraria)))} a las ${e(horaEnZona(d.ahora, d.negocio.zonaHoraria))} por ${e(d.imprimeQuien)}</p>`,
  ];
  return paginaConEstilo("Cierre de caja", ESTILO_DOCUMENTO + ESTILO_CIERRE, `<div class="cierre">${partes.join("")}</div>`);
}
