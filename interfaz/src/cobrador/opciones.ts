// The toggles of the collector's forms, in the order a thumb meets them.
import { textoMetodo } from "../peticiones/creditos/enumeraciones";

// Cash first, then what a collector meets most in the street.
export const METODOS_DEL_COBRO = ["EFECTIVO", "TRANSFERENCIA", "DEPOSITO", "BILLETERA", "TARJETA", "OTRO"].map((valor) => ({
  valor,
  texto: textoMetodo(valor),
}));

export const CANALES_DEL_COBRO = [
  { valor: "VISITA", texto: "Visita" },
  { valor: "LLAMADA", texto: "Llamada" },
  { valor: "WHATSAPP", texto: "WhatsApp" },
  { valor: "SMS", texto: "Mensaje de texto" },
  { valor: "OTRO", texto: "Otro" },
];

export const RESULTADOS_DEL_COBRO = [
  { valor: "PROMESA", texto: "Prometió pagar" },
  { valor: "NO_CONTESTA", texto: "No contesta" },
  { valor: "PAGO_PARCIAL", texto: "Pagó una parte" },
  { valor: "NUMERO_EQUIVOCADO", texto: "Número equivocado" },
  { valor: "SIN_INTENCION", texto: "No quiere pagar" },
  { valor: "OTRO", texto: "Otro" },
];
