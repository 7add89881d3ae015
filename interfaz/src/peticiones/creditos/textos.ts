// Reading and writing the numbers and sentences of a credit's terms: counts of
// instalments, rates in hundredths of a percent, late fees, the next due date
// and the pause of automatic locking. All pure.
import { formatearMonto } from "../dinero";
import { esFechaValida, formatearFecha, sumarDias } from "../fechas";

const PALABRAS_DE_FRECUENCIA: Record<string, [string, string]> = {
  SEMANAL: ["semanal", "semanales"],
  QUINCENAL: ["quincenal", "quincenales"],
  MENSUAL: ["mensual", "mensuales"],
};

// Any other frequency reads as monthly, the common case.
export function textoCuotas(cantidad: number, frecuencia: string): string {
  const [una, varias] = PALABRAS_DE_FRECUENCIA[frecuencia] ?? PALABRAS_DE_FRECUENCIA.MENSUAL!;
  return cantidad === 1 ? `${cantidad} cuota ${una}` : `${cantidad} cuotas ${varias}`;
}

// "1,5 %" and "1.5" are both 150 hundredths; at most 999.99 %.
export function leerPorcentaje(texto: string): number | null {
  const limpio = texto.replace(/%/g, "").replace(/\s+/g, "").replace(",", ".");
  const m = /^(\d{1,3})(?:\.(\d{1,2}))?$/.exec(limpio);
  if (m === null) return null;
  return Number(m[1]) * 100 + Number((m[2] ?? "").padEnd(2, "0"));
}

export function textoPorcentaje(centesimas: number): string {
  const entero = Math.trunc(centesimas / 100);
  const resto = Math.abs(centesimas % 100);
  if (resto === 0) return `${entero} %`;
  const decimales = String(resto).padStart(2, "0").replace(/0$/, "");
  return `${entero}.${decimales} %`;
}

interface Recargo {
  tipo: string;
  valor: number;
}

export function textoRecargo(mora: Recargo | null | undefined, clave: string): string | null {
  if (mora === null || mora === undefined || !(mora.valor > 0)) return null;
  if (mora.tipo === "FIJO") return `${formatearMonto(mora.valor, clave)} por cuota atrasada`;
  if (mora.tipo === "PORCENTAJE") return `${textoPorcentaje(mora.valor)} de la cuota atrasada`;
  return null;
}

export function leerEntero(texto: string, minimo: number, maximo: number): number | null {
  const limpio = texto.trim();
  if (!/^\d{1,4}$/.test(limpio)) return null;
  const valor = Number(limpio);
  return valor >= minimo && valor <= maximo ? valor : null;
}

const DIAS_DEL_PERIODO: Record<string, number> = { SEMANAL: 7, QUINCENAL: 15 };

// Monthly: the same day of the next month, or its last day when that month is
// shorter (31 January gives 28 or 29 February).
export function siguienteVencimiento(fecha: string, frecuencia: string): string {
  if (!esFechaValida(fecha)) return "";
  const dias = DIAS_DEL_PERIODO[frecuencia];
  if (dias !== undefined) return sumarDias(fecha, dias);
  const [anio, mes, dia] = fecha.split("-").map(Number) as [number, number, number];
  const siguiente = mes === 12 ? { anio: anio + 1, mes: 1 } : { anio, mes: mes + 1 };
  // Day 0 of the month after is the last day of this one.
  const ultimoDia = new Date(new Date(0).setUTCFullYear(siguiente.anio, siguiente.mes, 0)).getUTCDate();
  const dos = (n: number) => String(n).padStart(2, "0");
  return `${String(siguiente.anio).padStart(4, "0")}-${dos(siguiente.mes)}-${dos(Math.min(dia, ultimoDia))}`;
}

export function textoPausa(hasta: string, estadoCobro: string): string {
  const condicion = estadoCobro === "ATRASADO" ? "si para entonces está en mora" : "si sigue en mora";
  return `El bloqueo automático no lo toca hasta el ${formatearFecha(hasta)} inclusive. Después, ${condicion}, se bloquea solo.`;
}

// Searches compare through this, so accents and case never matter.
export function normalizarTexto(texto: string): string {
  return texto.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().trim();
}
