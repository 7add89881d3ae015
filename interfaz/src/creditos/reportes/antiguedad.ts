// The ageing of what is overdue as bars, and percentages as the report writes them.
import type { TramoDeAntiguedad } from "../../peticiones/reportes";
import { perfilMonetario } from "../../peticiones/paises";

const CONOCIDOS: readonly [string, string][] = [
  ["1-7", "1 a 7 días"],
  ["8-30", "8 a 30 días"],
  ["31-60", "31 a 60 días"],
  ["61-90", "61 a 90 días"],
  ["91+", "Más de 90 días"],
];

interface BarraDeAntiguedad {
  tramo: string;
  nombre: string;
  creditos: number;
  monto: number;
  // Over the largest amount, for the bar's length.
  ancho: number;
  // Over the sum of all amounts.
  parte: number;
  clase: string;
}

const unDecimal = (valor: number) => Math.round(valor * 10) / 10;

export function barrasDeAntiguedad(tramos: readonly TramoDeAntiguedad[]): BarraDeAntiguedad[] {
  const delTramo = (tramo: string) => tramos.find((t) => t.tramo === tramo);
  const filas: { tramo: string; nombre: string; creditos: number; monto: number }[] = [];
  const soloRecargos = delTramo("0");
  if (soloRecargos !== undefined && soloRecargos.monto > 0) filas.push({ ...soloRecargos, nombre: "Solo recargos" });
  for (const [tramo, nombre] of CONOCIDOS) {
    const t = delTramo(tramo);
    filas.push({ tramo, nombre, creditos: t?.creditos ?? 0, monto: t?.monto ?? 0 });
  }
  const conocidos = new Set(["0", ...CONOCIDOS.map(([t]) => t)]);
  for (const t of tramos) if (!conocidos.has(t.tramo)) filas.push({ ...t, nombre: `${t.tramo} días` });

  const mayor = Math.max(0, ...filas.map((f) => f.monto));
  const suma = filas.reduce((s, f) => s + f.monto, 0);
  return filas.map((f) => ({
    ...f,
    ancho: mayor > 0 ? unDecimal((f.monto / mayor) * 100) : 0,
    parte: suma > 0 ? unDecimal((f.monto / suma) * 100) : 0,
    clase: `barra-relleno tramo-${f.tramo.replaceAll("+", "mas")}`,
  }));
}

export function textoPorcentajeDecimal(valor: number, clave: string): string {
  if (!Number.isFinite(valor)) return "0 %";
  const redondo = unDecimal(valor);
  const texto = Number.isInteger(redondo) ? String(redondo) : redondo.toFixed(1).replace(".", perfilMonetario(clave).decimal);
  return `${texto} %`;
}
