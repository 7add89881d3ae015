// The toggles of the collector's forms, in the order a thumb meets them.
import { textoCanal, textoMetodo, textoResultado } from "../peticiones/creditos/enumeraciones";

const opciones = (valores: readonly string[], texto: (valor: string) => string) => valores.map((valor) => ({ valor, texto: texto(valor) }));

// Cash first, then what a collector meets most in the street.
export const METODOS_DEL_COBRO = opciones(["EFECTIVO", "TRANSFERENCIA", "DEPOSITO", "BILLETERA", "TARJETA", "OTRO"], textoMetodo);

// A visit first: the collector is at the door.
export const CANALES_DEL_COBRO = opciones(["VISITA", "LLAMADA", "WHATSAPP", "SMS", "OTRO"], textoCanal);

// Said while it happens, at the door, rather than afterwards.
export const RESULTADOS_DEL_COBRO = opciones(["PROMESA", "NO_CONTESTA", "PAGO_PARCIAL", "NUMERO_EQUIVOCADO", "SIN_INTENCION", "OTRO"], (valor) =>
  valor === "NO_CONTESTA" ? "No contesta" : textoResultado(valor),
);
