// Reading the back end's JSON into records with fixed fields: every member is
// taken only when it has the expected kind, else a default, so a missing or
// odd member never reaches a view as undefined.
import { esObjeto } from "./errores";

export type Objeto = Record<string, unknown>;

export const objeto = (valor: unknown): Objeto => (esObjeto(valor) ? valor : {});

export const texto = (valor: unknown, otro = ""): string => (typeof valor === "string" ? valor : otro);

export const textoONulo = (valor: unknown): string | null => (typeof valor === "string" ? valor : null);

// A text whose trim is not empty, else null.
export const textoLleno = (valor: unknown): string | null =>
  typeof valor === "string" && valor.trim() !== "" ? valor : null;

export const numero = (valor: unknown, otro = 0): number =>
  typeof valor === "number" && Number.isFinite(valor) ? valor : otro;

export const numeroONulo = (valor: unknown): number | null =>
  typeof valor === "number" && Number.isFinite(valor) ? valor : null;

// Amounts are whole minor units; a stray fraction is dropped, never rounded up.
export const monto = (valor: unknown, otro = 0): number => Math.trunc(numero(valor, otro));

export const montoONulo = (valor: unknown): number | null => {
  const n = numeroONulo(valor);
  return n === null ? null : Math.trunc(n);
};

export function lista<T>(valor: unknown, leer: (item: unknown) => T | null): T[] {
  if (!Array.isArray(valor)) return [];
  return valor.flatMap((item) => {
    const leido = leer(item);
    return leido === null ? [] : [leido];
  });
}

export const textos = (valor: unknown): string[] =>
  lista(valor, (v) => (typeof v === "string" ? v : null));
