// The business's own data as the settings form edits it: its checks and the
// changes it sends, nothing else.
import { esMonedaConocida } from "../peticiones/paises";
import type { Negocio } from "../peticiones/sesion/negocio";

export interface FormularioNegocio {
  nombre: string;
  telefono: string;
  direccion: string;
  documentoFiscal: string;
  moneda: string;
}

export const LIMITES_NEGOCIO = { nombre: 80, telefono: 30, direccion: 200, documentoFiscal: 40 } as const;

type CampoDeTexto = keyof typeof LIMITES_NEGOCIO;
const OPCIONALES = ["telefono", "direccion", "documentoFiscal"] as const;

type ProblemasDeNegocio = Partial<Record<CampoDeTexto, string>>;

const ETIQUETAS_FISCALES: Readonly<Record<string, string>> = {
  HN: "RTN",
  SV: "NIT",
  GT: "NIT",
  NI: "RUC",
  CR: "Cédula jurídica",
};

export function etiquetaFiscal(pais: string): string {
  return ETIQUETAS_FISCALES[pais] ?? ETIQUETAS_FISCALES.HN!;
}

// Limits count characters, so a letter outside the basic plane counts once.
const largo = (texto: string): number => Array.from(texto).length;

export function negocioAFormulario(n: Negocio): FormularioNegocio {
  return {
    nombre: n.nombre,
    telefono: n.telefono ?? "",
    direccion: n.direccion ?? "",
    documentoFiscal: n.documentoFiscal ?? "",
    moneda: n.moneda,
  };
}

export function problemasDeNegocio(f: FormularioNegocio): ProblemasDeNegocio {
  const problemas: ProblemasDeNegocio = {};
  const nombre = largo(f.nombre.trim());
  if (nombre < 2) problemas.nombre = "El negocio necesita un nombre.";
  else if (nombre > LIMITES_NEGOCIO.nombre) problemas.nombre = `Hasta ${LIMITES_NEGOCIO.nombre} letras.`;
  for (const campo of OPCIONALES) {
    if (largo(f[campo].trim()) > LIMITES_NEGOCIO[campo]) problemas[campo] = `Hasta ${LIMITES_NEGOCIO[campo]} caracteres.`;
  }
  return problemas;
}

// The first problem in the form's order blocks the save.
export function primerProblema(problemas: ProblemasDeNegocio): string | null {
  for (const campo of ["nombre", ...OPCIONALES] as const) {
    const problema = problemas[campo];
    if (problema !== undefined) return problema;
  }
  return null;
}

// Only what differs from the saved record, as the PATCH body.
export function cambiosDeNegocio(f: FormularioNegocio, guardado: Negocio): Record<string, string | null> {
  const cambios: Record<string, string | null> = {};
  if (f.nombre.trim() !== guardado.nombre.trim()) cambios.nombre = f.nombre.trim().replace(/\s+/g, " ");
  for (const campo of OPCIONALES) {
    const nuevo = f[campo].trim();
    if (nuevo !== (guardado[campo] ?? "").trim()) cambios[campo] = nuevo === "" ? null : nuevo;
  }
  if (f.moneda !== guardado.moneda && esMonedaConocida(f.moneda)) cambios.moneda = f.moneda;
  return cambios;
}
