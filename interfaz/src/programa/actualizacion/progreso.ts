import type { ProgresoActualizacion } from "../../peticiones/actualizacion";

export function porcentajeDeDescarga(progreso: ProgresoActualizacion | null): number | null {
  if (progreso === null || progreso.total === null || progreso.total <= 0) return null;
  return Math.min(100, Math.floor((progreso.bajado / progreso.total) * 100));
}

const MEGAS = new Intl.NumberFormat("es", { maximumFractionDigits: 1 });

export function textoMegas(bytes: number): string {
  return `${MEGAS.format(bytes / 1_048_576)} MB`;
}
