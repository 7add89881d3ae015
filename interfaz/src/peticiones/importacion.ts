// The back end's portfolio import: a review that writes nothing, or the
// creation, of one chunk of the CSV at a time (each with up to two minutes).
import { pedirApi } from "./api";
import { ErrorApi } from "./errores";
import { lista, numero, objeto, texto } from "./lectura";

export interface ErrorDeFila {
  fila: number;
  motivo: string;
}

interface RespuestaDeImportacion {
  validas: number;
  errores: ErrorDeFila[];
  creados: number;
}

function leerErrorDeFila(valor: unknown): ErrorDeFila | null {
  const e = objeto(valor);
  return typeof e.fila === "number" ? { fila: e.fila, motivo: texto(e.motivo) } : null;
}

// A creation carries its key, so a chunk sent again after a lost answer is done once.
export async function importarCartera(csv: string, revisar: boolean, desdeFila?: number, idempotencia?: string): Promise<RespuestaDeImportacion> {
  if (!revisar && (idempotencia === undefined || idempotencia.trim() === "")) throw new ErrorApi({ tipo: "rechazado", codigo: "sin_idempotencia" });
  const cuerpo: Record<string, unknown> = { csv };
  if (desdeFila !== undefined) cuerpo.desdeFila = desdeFila;
  if (!revisar) cuerpo.idempotencia = idempotencia;
  const r = objeto(await pedirApi(revisar ? "/api/importar/creditos?simular=1" : "/api/importar/creditos", "POST", cuerpo));
  return { validas: numero(r.validas), errores: lista(r.errores, leerErrorDeFila), creados: numero(r.creados) };
}
