// The payment receipt, as one printable page.
import type { DatosRecibo } from "../../peticiones/creditos/documentos";
import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { clavePerfil, perfilMonetario } from "../../peticiones/paises";
import { escaparHtml } from "./escaparHtml";
import { paginaSencilla } from "./pagina";
import { LINEA, cabecera, tabla, titulos } from "./partes";

export function claveDelDocumento(negocio: { pais: string; moneda: string }): string {
  const pais = perfilMonetario(negocio.pais).codigo;
  return clavePerfil({ pais, moneda: negocio.moneda === "" ? perfilMonetario(pais).moneda : negocio.moneda });
}

function aplicado(datos: DatosRecibo, dinero: (m: number) => string): string {
  const filas = datos.foto.aplicado
    .filter((a) => a.capital > 0 || a.recargo > 0)
    .map((a) => {
      const cuota = `<tr><td>Cuota ${escaparHtml(a.cuota)}</td><td class="cifra">${escaparHtml(dinero(a.capital + a.recargo))}</td></tr>`;
      const recargo = a.recargo > 0 ? `<tr class="incluye"><td colspan="2">incluye recargo ${escaparHtml(dinero(a.recargo))}</td></tr>` : "";
      return cuota + recargo;
    })
    .join("");
  const total = `<tr class="fuerte"><td>Total pagado</td><td class="cifra">${escaparHtml(dinero(datos.pago.monto))}</td></tr>`;
  return `<table>${filas}${total}</table>`;
}

export function paginaRecibo(datos: DatosRecibo, logo: string | null): string {
  const clave = claveDelDocumento(datos.negocio);
  const zona = perfilMonetario(clave).zonaHoraria;
  const dinero = (monto: number) => formatearMonto(monto, clave);
  const { pago, cliente, credito, foto } = datos;
  const anulado =
    pago.anulado === null
      ? ""
      : `<div class="anulado">ANULADO el ${escaparHtml(formatearFecha(pago.anulado.en, zona))}: ${escaparHtml(pago.anulado.motivo)}</div>`;
  const proxima =
    foto.saldoDespues > 0 && foto.proximoVence !== null && foto.proximoMonto !== null
      ? ([`Próxima cuota ${formatearFecha(foto.proximoVence)}`, dinero(foto.proximoMonto)] as const)
      : null;
  const cuerpo = [
    cabecera(datos.negocio, logo),
    titulos("Recibo de pago", pago.recibo),
    anulado,
    '<div class="dos">',
    tabla([
      ["Fecha", formatearFecha(pago.fecha)],
      ["Cliente", cliente.nombre, "libre"],
      cliente.documento === null ? null : ["Documento", cliente.documento],
      ["Crédito", credito.codigo],
      ["Artículo", credito.articulo, "libre"],
    ]),
    tabla([
      ["Forma de pago", textoMetodo(pago.metodo)],
      pago.referencia === null ? null : ["Referencia", pago.referencia, "libre"],
      pago.registradoPor === null ? null : ["Atendió", pago.registradoPor, "libre"],
      ["Cuotas pagadas", `${foto.cuotasPagadas} de ${credito.numeroCuotas}`],
    ]),
    "</div>",
    LINEA,
    aplicado(datos, dinero),
    LINEA,
    tabla([["Saldo anterior", dinero(foto.saldoAntes)], ["Saldo pendiente", dinero(foto.saldoDespues), "fuerte"], proxima && [...proxima]]),
    `<p class="leyenda">${escaparHtml(datos.leyenda)}</p>`,
    '<p class="pie">Gracias por tu pago.</p>',
  ].join("");
  return paginaSencilla(`Recibo ${pago.recibo}`, `<section class="documento">${cuerpo}</section>`);
}
