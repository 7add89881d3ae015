import type { ProgresoActualizacion } from "../../peticiones/actualizacion";

export function porcentajeDeDescarga(progreso: ProgresoActualizacion | null): number | null {
  if (progreso === null || progreso.total === null || progreso.total <= 0) return null;
  return Math.min(100, Math.floor((progreso.bajado / progreso.total) * 100));
}

// Made on first use: the page's first locale object sets up the engine's
// locale data, which the program's start should not wait for.
let megas: Intl.NumberFormat | null = null;

export function textoMegas(bytes: number): string {
  megas ??= new Intl.NumberFormat("es", { maximumFractionDigits: 1 });
  return `${megas.format(bytes / 1_048_576)} MB`;
}
