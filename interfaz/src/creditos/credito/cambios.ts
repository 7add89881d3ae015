// What the edit dialog sends: only what changed, the notes as null when emptied.
import type { CambiosDeCredito } from "../../peticiones/creditos/llamadas";

export interface FormularioDeEdicion {
  articulo: string;
  notas: string;
  bloqueoAutomatico: boolean;
  deviceIds: readonly string[];
}

export type ErroresDeEdicion = Partial<Record<"articulo" | "notas", string>>;

export function revisarEdicion(inicio: FormularioDeEdicion, form: FormularioDeEdicion): { errores: ErroresDeEdicion; cambios: CambiosDeCredito } {
  const errores: ErroresDeEdicion = {};
  const articulo = form.articulo.trim();
  if (articulo === "") errores.articulo = "Escribí qué se vendió, por ejemplo el modelo del teléfono.";
  else if (articulo.length > 120) errores.articulo = "Hasta 120 letras.";
  const notas = form.notas.trim();
  if (notas.length > 1000) errores.notas = "Hasta 1000 letras.";
  const cambios: CambiosDeCredito = {};
  if (articulo !== inicio.articulo.trim()) cambios.articulo = articulo;
  if (notas !== inicio.notas.trim()) cambios.notas = notas === "" ? null : notas;
  if (form.bloqueoAutomatico !== inicio.bloqueoAutomatico) cambios.bloqueoAutomatico = form.bloqueoAutomatico;
  const antes = new Set(inicio.deviceIds);
  const mismos = form.deviceIds.length === antes.size && form.deviceIds.every((id) => antes.has(id));
  if (!mismos) cambios.deviceIds = [...form.deviceIds];
  return { errores, cambios };
}
