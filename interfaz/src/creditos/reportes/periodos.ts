// Periods of the reports: the presets counted from the business's today, the
// check of a period, how it is written, and the exported file's name.
import type { TipoDeExportacion } from "../../peticiones/reportes";
import { diaDeLaSemana, diasEntre, esFechaValida, formatearFecha, sumarDias } from "../../peticiones/fechas";

export interface Periodo {
  desde: string;
  hasta: string;
}

export type Predefinido = "hoy" | "ayer" | "semana" | "mes" | "mes-anterior";

export const PREDEFINIDOS: readonly { valor: Predefinido; texto: string }[] = [
  { valor: "hoy", texto: "Hoy" },
  { valor: "ayer", texto: "Ayer" },
  { valor: "semana", texto: "Esta semana" },
  { valor: "mes", texto: "Este mes" },
  { valor: "mes-anterior", texto: "Mes pasado" },
];

const primeroDelMes = (fecha: string) => `${fecha.slice(0, 8)}01`;

export function periodoPredefinido(cual: Predefinido, hoy: string): Periodo {
  switch (cual) {
    case "hoy":
      return { desde: hoy, hasta: hoy };
    case "ayer": {
      const ayer = sumarDias(hoy, -1);
      return { desde: ayer, hasta: ayer };
    }
    case "semana":
      // Back to Monday; Sunday is the week's last day.
      return { desde: sumarDias(hoy, -((diaDeLaSemana(hoy) + 6) % 7)), hasta: hoy };
    case "mes":
      return { desde: primeroDelMes(hoy), hasta: hoy };
    case "mes-anterior": {
      const ultimo = sumarDias(primeroDelMes(hoy), -1);
      return { desde: primeroDelMes(ultimo), hasta: ultimo };
    }
  }
}

// The preset a period equals, if any (the first one in order).
export function predefinidoDe(periodo: Periodo, hoy: string): Predefinido | null {
  const igual = PREDEFINIDOS.find(({ valor }) => {
    const p = periodoPredefinido(valor, hoy);
    return p.desde === periodo.desde && p.hasta === periodo.hasta;
  });
  return igual?.valor ?? null;
}

const DIAS_DE_LA_CAJA = 366;

// The cash report stops short of a year; an export takes any length.
export function revisarPeriodo(periodo: Periodo, hoy: string, conTope: boolean): string | null {
  if (!esFechaValida(periodo.desde) || !esFechaValida(periodo.hasta)) return "Elegí las dos fechas.";
  if (periodo.desde > periodo.hasta) return "La fecha de inicio va antes que la de fin.";
  if (periodo.desde > hoy) return "El rango empieza después de hoy: todavía no hay cobros ahí.";
  if (conTope && diasEntre(periodo.desde, periodo.hasta) >= DIAS_DE_LA_CAJA) {
    return "Elegí como mucho un año. Para más tiempo, usá Exportar.";
  }
  return null;
}

export function textoDelPeriodo(periodo: Periodo): string {
  if (periodo.desde === periodo.hasta) return formatearFecha(periodo.desde);
  return `${formatearFecha(periodo.desde)} al ${formatearFecha(periodo.hasta)}`;
}

export function nombreDeExportacion(tipo: TipoDeExportacion, periodo?: Periodo): string {
  if (tipo === "creditos" || periodo === undefined) return `morvasta-${tipo}.csv`;
  const hasta = periodo.hasta === periodo.desde ? "" : `-a-${periodo.hasta}`;
  return `morvasta-${tipo}-${periodo.desde}${hasta}.csv`;
}
