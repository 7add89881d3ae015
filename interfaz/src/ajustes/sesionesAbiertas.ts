// The places where the own account is open, as "Mi cuenta" lists them.
import { esObjeto } from "../peticiones/errores";
import { formatearFecha } from "../peticiones/fechas";

export interface SesionAbierta {
  id: string;
  tipo: string;
  etiqueta: string;
  negocio: string;
  actual: boolean;
  creadaAt: string;
  ultimoUsoAt: string | null;
}

const texto = (v: unknown) => (typeof v === "string" ? v : "");

export function leerSesionAbierta(valor: unknown): SesionAbierta {
  const s = esObjeto(valor) ? valor : {};
  return {
    id: texto(s.id),
    tipo: texto(s.tipo),
    etiqueta: texto(s.etiqueta),
    negocio: texto(s.negocio),
    actual: s.actual === true,
    creadaAt: texto(s.creadaAt),
    ultimoUsoAt: typeof s.ultimoUsoAt === "string" && s.ultimoUsoAt !== "" ? s.ultimoUsoAt : null,
  };
}

const ultimoUso = (s: SesionAbierta) => Date.parse(s.ultimoUsoAt ?? s.creadaAt) || 0;

// This one first, then the most recently used.
export function ordenarSesiones(lista: SesionAbierta[]): SesionAbierta[] {
  return [...lista].sort((a, b) => Number(b.actual) - Number(a.actual) || ultimoUso(b) - ultimoUso(a));
}

export const esEscritorio = (s: SesionAbierta) => s.tipo === "escritorio";

export function nombreDeSesion(s: SesionAbierta): string {
  return s.etiqueta.trim() || (esEscritorio(s) ? "Morvasta para Windows" : "Navegador");
}

// The business is named only when the sessions belong to more than one.
export function detalleDeSesion(s: SesionAbierta, variosNegocios: boolean, hace: (instante: string) => string, zona?: string): string {
  let detalle = variosNegocios ? `${s.negocio} · ` : "";
  detalle += esEscritorio(s) ? "Programa de Windows" : "Web";
  detalle += ` · abierta el ${formatearFecha(s.creadaAt, zona)}`;
  if (!s.actual && s.ultimoUsoAt !== null) detalle += ` · usada ${hace(s.ultimoUsoAt)}`;
  return detalle;
}
