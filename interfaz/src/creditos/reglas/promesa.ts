// Promises to pay: the days a promise may fall on, its check, and its line.
import { formatearMonto, leerMonto } from "../../peticiones/dinero";
import { esFechaValida, formatearFecha, sumarDias } from "../../peticiones/fechas";

interface ContextoDePromesa {
  clave: string;
  hoy: string;
  maxDiasPromesa: number;
}

// From today to today plus the policy's days; a negative or unreadable number
// of days reads as 0, so a bad policy still allows a promise for today.
export function rangoDePromesa(hoy: string, maxDiasPromesa: number): { desde: string; hasta: string } {
  const dias = Number.isFinite(maxDiasPromesa) ? Math.max(0, Math.floor(maxDiasPromesa)) : 0;
  return { desde: hoy, hasta: sumarDias(hoy, dias) };
}

type ErroresDePromesa = Partial<Record<"promesaFecha" | "promesaMonto", string>>;

export function revisarPromesa(
  fecha: string,
  montoTexto: string,
  ctx: ContextoDePromesa,
): { errores: ErroresDePromesa; promesa: { promesaFecha: string; promesaMonto: number } | null } {
  const errores: ErroresDePromesa = {};
  const { desde, hasta } = rangoDePromesa(ctx.hoy, ctx.maxDiasPromesa);
  if (!esFechaValida(fecha)) {
    errores.promesaFecha = "Elegí el día en que prometió pagar.";
  } else if (fecha < desde || fecha > hasta) {
    errores.promesaFecha = desde === hasta ? "La promesa tiene que ser para hoy." : `La promesa puede ser hasta el ${formatearFecha(hasta)}.`;
  }
  const monto = leerMonto(montoTexto, ctx.clave);
  if (monto === null || monto <= 0) errores.promesaMonto = "Escribí cuánto prometió pagar.";
  if (Object.keys(errores).length > 0 || monto === null) return { errores, promesa: null };
  return { errores, promesa: { promesaFecha: fecha, promesaMonto: monto } };
}

export function textoPromesa(
  promesa: { monto: number; fecha: string } | null | undefined,
  hoy: string,
  clave: string,
): { texto: string; vencida: boolean } | null {
  if (promesa === null || promesa === undefined) return null;
  const monto = formatearMonto(promesa.monto, clave);
  if (promesa.fecha === hoy) return { texto: `Prometió pagar ${monto} hoy`, vencida: false };
  const fecha = formatearFecha(promesa.fecha);
  if (promesa.fecha < hoy) return { texto: `Prometió pagar ${monto} el ${fecha} y no llegó el pago`, vencida: true };
  return { texto: `Prometió pagar ${monto} el ${fecha}`, vencida: false };
}
