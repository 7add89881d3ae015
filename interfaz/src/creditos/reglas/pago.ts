// The check of a payment form before anything is sent, and its body.
import type { CuerpoPago } from "../../peticiones/creditos/llamadas";
import { formatearMonto, leerMonto } from "../../peticiones/dinero";
import { esFechaValida, sumarDias } from "../../peticiones/fechas";

export interface FormularioDePago {
  monto: string;
  metodo: string;
  fecha: string;
  referencia: string;
  nota: string;
}

export interface ContextoDePago {
  clave: string;
  hoy: string;
  // The user has "ajustes.credito" and may date a payment further back.
  puedeRetrofechar: boolean;
  saldo: number;
}

export type ErroresDePago = Partial<Record<"monto" | "fecha" | "referencia" | "nota", string>>;

export type EleccionDeFecha = "hoy" | "ayer" | "otra";

export function fechaDelPago(eleccion: EleccionDeFecha, otra: string, hoy: string): string {
  if (eleccion === "hoy") return hoy;
  if (eleccion === "ayer") return sumarDias(hoy, -1);
  return otra;
}

// The latest date, and the default, of a payment dated further back.
export const ultimaFechaAnterior = (hoy: string) => sumarDias(hoy, -2);

function revisarFecha(fecha: string, nota: string, ctx: ContextoDePago, errores: ErroresDePago): void {
  if (!esFechaValida(fecha)) {
    errores.fecha = "Elegí la fecha del pago.";
  } else if (fecha > ctx.hoy) {
    errores.fecha = "El pago no puede ser de una fecha que todavía no llegó.";
  } else if (fecha < sumarDias(ctx.hoy, -1)) {
    if (!ctx.puedeRetrofechar) errores.fecha = "Solo se puede anotar un pago de hoy o de ayer.";
    else if (nota.trim() === "") errores.nota = "Para un pago de hace más de un día, contá en una nota por qué se anota tarde.";
  }
}

export function revisarPago(form: FormularioDePago, ctx: ContextoDePago): { errores: ErroresDePago; cuerpo: CuerpoPago | null } {
  const errores: ErroresDePago = {};
  const monto = leerMonto(form.monto, ctx.clave);
  if (monto === null || monto <= 0) errores.monto = "Escribí cuánto pagó.";
  else if (ctx.saldo > 0 && monto > ctx.saldo) errores.monto = `Es más de lo que debe. El saldo es ${formatearMonto(ctx.saldo, ctx.clave)}.`;
  revisarFecha(form.fecha, form.nota, ctx, errores);
  const referencia = form.referencia.trim();
  const nota = form.nota.trim();
  if (referencia.length > 80) errores.referencia = "Hasta 80 letras.";
  if (nota.length > 300) errores.nota = "Hasta 300 letras.";
  if (Object.keys(errores).length > 0 || monto === null) return { errores, cuerpo: null };
  const cuerpo: CuerpoPago = { monto, metodo: form.metodo, fecha: form.fecha };
  if (referencia !== "") cuerpo.referencia = referencia;
  if (nota !== "") cuerpo.nota = nota;
  return { errores, cuerpo };
}
