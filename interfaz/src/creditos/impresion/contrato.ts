// The contract job: the contract, its payment plan and, when there was a down
// payment, the down-payment voucher, one after another on separate pages.
import type { DatosContrato } from "../../peticiones/creditos/documentos";
import { LEYENDA_DE_PAGO } from "../../peticiones/creditos/documentos";
import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { textoCuotas, textoPorcentaje, textoRecargo } from "../../peticiones/creditos/textos";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { escaparHtml } from "./escaparHtml";
import { paginaSencilla } from "./pagina";
import { MARCAS_DE_AUTORIZACION, cabecera, firmas, marcas, parrafos, tabla, titulos } from "./partes";
import { claveDelDocumento } from "./recibo";

function contrato(d: DatosContrato, encabezado: string, dinero: (m: number) => string, clave: string): string {
  const c = d.credito;
  const cargo = c.tasaBp === null ? dinero(c.cargoFinanciamiento) : `${dinero(c.cargoFinanciamiento)} (${textoPorcentaje(c.tasaBp)})`;
  const recargo = textoRecargo(c.mora, clave);
  const formaDePago =
    `<p>${escaparHtml(`${textoCuotas(c.numeroCuotas, c.frecuencia)}, la primera el ${formatearFecha(c.primerVencimiento)}.`)}` +
    " El detalle de cada cuota va en el plan de pagos adjunto.</p>" +
    (recargo === null
      ? ""
      : `<p>${escaparHtml(
          `Recargo por atraso: ${recargo}. Se cobra una sola vez por cuota, a partir del día ${c.diasGracia + 1} después de su vencimiento.`,
        )}</p>`);
  return [
    encabezado,
    titulos("Contrato de venta al crédito", c.codigo),
    '<div class="dos">',
    tabla([
      ["Fecha de venta", formatearFecha(c.fechaVenta)],
      ["Cliente", d.cliente.nombre, "libre"],
      d.cliente.documento === null ? null : ["Documento", d.cliente.documento],
      d.cliente.telefono === null ? null : ["Teléfono", d.cliente.telefono],
      d.cliente.direccion === null ? null : ["Dirección", d.cliente.direccion, "libre"],
    ]),
    tabla([
      ["Artículo", c.articulo, "libre"],
      ["Precio", dinero(c.precio)],
      ["Prima", dinero(c.prima)],
      ["Financiado", dinero(c.financiado)],
      ["Cargo por financiamiento", cargo],
      ["Total a pagar en cuotas", dinero(c.total), "fuerte"],
    ]),
    "</div>",
    `<div class="forma-de-pago"><h2>Forma de pago</h2>${formaDePago}</div>`,
    `<div class="clausula"><h2>${escaparHtml(d.clausula.titulo)}</h2>${parrafos(d.clausula.texto)}`,
    marcas(MARCAS_DE_AUTORIZACION),
    `<p class="version">Versión de la cláusula: ${escaparHtml(d.clausula.version)}</p></div>`,
    firmas(d.negocio.nombre),
  ].join("");
}

function plan(d: DatosContrato, encabezado: string, dinero: (m: number) => string): string {
  const filas = d.cuotas
    .map(
      (q) =>
        `<tr><td>${escaparHtml(q.numero)}</td><td class="sin-corte">${escaparHtml(formatearFecha(q.vence))}</td>` +
        `<td class="cifra">${escaparHtml(dinero(q.monto))}</td><td class="pagado"></td></tr>`,
    )
    .join("");
  const total = `<tr class="fuerte"><td colspan="2">Total</td><td class="cifra">${escaparHtml(dinero(d.credito.total))}</td><td></td></tr>`;
  return [
    encabezado,
    titulos("Plan de pagos", `${d.credito.codigo} · ${d.cliente.nombre}`),
    '<table class="plan"><thead><tr><th>Cuota</th><th>Vence</th><th class="cifra">Monto</th><th class="pagado">Pagado</th></tr></thead>',
    `<tbody>${filas}${total}</tbody></table>`,
  ].join("");
}

function comprobanteDePrima(d: DatosContrato, encabezado: string, dinero: (m: number) => string): string {
  const c = d.credito;
  return [
    encabezado,
    titulos("Comprobante de prima", c.codigo),
    tabla([
      ["Fecha", formatearFecha(c.fechaVenta)],
      ["Cliente", d.cliente.nombre, "libre"],
      ["Artículo", c.articulo, "libre"],
      c.primaMetodo === null ? null : ["Forma de pago", textoMetodo(c.primaMetodo)],
      ["Prima recibida", dinero(c.prima), "fuerte"],
    ]),
    `<p class="leyenda">${escaparHtml(LEYENDA_DE_PAGO)}</p>`,
  ].join("");
}

export function paginaContrato(datos: DatosContrato, logo: string | null): string {
  const clave = claveDelDocumento(datos.negocio);
  const dinero = (monto: number) => formatearMonto(monto, clave);
  const encabezado = cabecera(datos.negocio, logo);
  const documentos = [contrato(datos, encabezado, dinero, clave), plan(datos, encabezado, dinero)];
  if (datos.credito.prima > 0) documentos.push(comprobanteDePrima(datos, encabezado, dinero));
  const cuerpo = documentos
    .map((d, i) => `<section class="${i === 0 ? "documento" : "documento salto"}">${d}</section>`)
    .join("");
  return paginaSencilla(`Contrato ${datos.credito.codigo}`, cuerpo);
}
