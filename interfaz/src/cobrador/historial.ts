// The browser history of the collector: every step but the agenda pushes an
// entry with its level, so the phone's back button moves between steps. Going
// back or forward only ever lands on a credit's file or on the agenda, never
// inside a form, whose content a history entry does not hold.
import { AGENDA, creditoDelPaso, type PasoCobrador } from "./pasos";

interface EntradaCobrador {
  cobrador: string;
  creditoId: string;
  montaje: string;
  nivel: number;
}

export function entradaDe(paso: PasoCobrador, montaje: string, nivel: number): EntradaCobrador {
  return { cobrador: paso.en, creditoId: creditoDelPaso(paso), montaje, nivel };
}

const esNivel = (valor: unknown): valor is number => typeof valor === "number" && Number.isInteger(valor) && valor > 0;

// The step and level an entry stands for, for this mount of the view.
export function leerEntrada(estado: unknown, montaje: string): { paso: PasoCobrador; nivel: number } {
  const agenda = { paso: AGENDA, nivel: 0 };
  if (typeof estado !== "object" || estado === null) return agenda;
  const e = estado as Record<string, unknown>;
  if (e.montaje !== montaje || typeof e.cobrador !== "string" || e.cobrador === "") return agenda;
  if (typeof e.creditoId !== "string" || e.creditoId === "" || !esNivel(e.nivel)) return agenda;
  return { paso: { en: "ficha", creditoId: e.creditoId }, nivel: e.nivel };
}

// The level of the current entry after a reload; 0 when it is another mount's.
export function nivelDeEntrada(estado: unknown, montaje: string): number {
  if (typeof estado !== "object" || estado === null) return 0;
  const e = estado as Record<string, unknown>;
  return e.montaje === montaje && esNivel(e.nivel) ? e.nivel : 0;
}
