// The two chat messages: the payment reminder and the receipt.
import type { DatosRecibo } from "../../peticiones/creditos/documentos";
import { LEYENDA_DE_PAGO } from "../../peticiones/creditos/documentos";
import type { CreditoBase, Pago } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { diasEntre, esFechaValida, formatearFecha, sumarDias } from "../../peticiones/fechas";

interface NegocioDelMensaje {
  nombre: string;
  clave: string;
  // The brand's payment message, added to every reminder.
  mensajePago?: string;
}

const saludo = (nombreCompleto: string) => {
  const nombre = nombreCompleto.trim().split(/\s+/)[0] ?? "";
  return nombre === "" ? "Hola" : `Hola ${nombre}`;
};

function cuerpoDelRecordatorio(credito: CreditoBase, clave: string, hoy: string): string {
  const { codigo, vencido, diasAtraso, proximoVence, proximoMonto } = credito;
  if (vencido > 0) {
    const desde = diasAtraso > 0 && esFechaValida(hoy) ? ` desde el ${formatearFecha(sumarDias(hoy, -diasAtraso))}.` : ".";
    return `Tu crédito ${codigo} tiene ${formatearMonto(vencido, clave)} pendientes${desde}`;
  }
  if (proximoVence !== null && proximoMonto !== null && esFechaValida(hoy)) {
    const dias = diasEntre(hoy, proximoVence);
    const cuando = dias === 0 ? "vence hoy" : dias === 1 ? "vence mañana" : `vence el ${formatearFecha(proximoVence)}`;
    return `Te recordamos que la cuota de ${formatearMonto(proximoMonto, clave)} de tu crédito ${codigo} ${cuando}.`;
  }
  return `Te escribimos por tu crédito ${codigo}.`;
}

export function mensajeRecordatorio(credito: CreditoBase, negocio: NegocioDelMensaje, hoy: string): string {
  const extra = negocio.mensajePago?.trim() ?? "";
  return [
    `${saludo(credito.cliente.nombre)}, te escribimos de ${negocio.nombre}.`,
    cuerpoDelRecordatorio(credito, negocio.clave, hoy),
    ...(extra === "" ? [] : [extra]),
    "Si ya pagaste, no hace falta que respondás. Gracias.",
  ].join(" ");
}

// From the receipt's data, or, before it arrives, from the payment and the
// credit as the payment left it.
type DatosDelMensajeDeRecibo = { recibo: DatosRecibo } | { pago: Pago; credito: CreditoBase };

function partesDelRecibo(datos: DatosDelMensajeDeRecibo, negocio: NegocioDelMensaje) {
  if ("recibo" in datos) {
    const { recibo } = datos;
    return {
      cliente: recibo.cliente.nombre,
      negocio: recibo.negocio.nombre.trim() || negocio.nombre,
      numero: recibo.pago.recibo,
      monto: recibo.pago.monto,
      fecha: recibo.pago.fecha,
      codigo: recibo.credito.codigo,
      saldo: recibo.foto.saldoDespues,
      proximoMonto: recibo.foto.proximoMonto,
      proximoVence: recibo.foto.proximoVence,
    };
  }
  const { pago, credito } = datos;
  return {
    cliente: credito.cliente.nombre,
    negocio: negocio.nombre,
    numero: pago.recibo,
    monto: pago.monto,
    fecha: pago.fecha,
    codigo: credito.codigo,
    saldo: credito.saldo,
    proximoMonto: credito.proximoMonto,
    proximoVence: credito.proximoVence,
  };
}

export function mensajeDeRecibo(datos: DatosDelMensajeDeRecibo, negocio: NegocioDelMensaje): string {
  const p = partesDelRecibo(datos, negocio);
  const dinero = (monto: number) => formatearMonto(monto, negocio.clave);
  const lineas = [
    `${saludo(p.cliente)}, recibimos tu pago. Gracias.`,
    `Recibo ${p.numero} de ${p.negocio}.`,
    `Pago: ${dinero(p.monto)} el ${formatearFecha(p.fecha)}, al crédito ${p.codigo}.`,
    p.saldo > 0 ? `Saldo pendiente: ${dinero(p.saldo)}.` : "Con este pago terminaste de pagar el crédito.",
  ];
  if (p.saldo > 0 && p.proximoMonto !== null && p.proximoVence !== null) {
    lineas.push(`Próxima cuota: ${dinero(p.proximoMonto)} el ${formatearFecha(p.proximoVence)}.`);
  }
  lineas.push(LEYENDA_DE_PAGO);
  return lineas.join("\n");
}
