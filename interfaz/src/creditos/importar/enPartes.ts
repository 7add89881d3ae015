// Sending the chunks one after the other, adding up what each answered; the
// first chunk that fails stops the run and keeps its failure.
import { nuevaClaveIdempotencia } from "../../peticiones/creditos/idempotencia";
import { importarCartera, type ErrorDeFila } from "../../peticiones/importacion";
import type { Parte } from "./csv";

export interface ResultadoEnPartes {
  validas: number;
  errores: ErrorDeFila[];
  hechas: number;
  total: number;
  creados: number;
  falla: unknown;
  // How many chunks had answered when it stopped.
  partesHechas: number;
}

export async function importarEnPartes(
  partes: readonly Parte[],
  revisar: boolean,
  alProgreso: (hechas: number, total: number) => void,
  nuevaClave: () => string = nuevaClaveIdempotencia,
): Promise<ResultadoEnPartes> {
  const total = partes.reduce((n, p) => n + p.filas, 0);
  const r: ResultadoEnPartes = { validas: 0, errores: [], hechas: 0, total, creados: 0, falla: null, partesHechas: 0 };
  alProgreso(0, total);
  for (const parte of partes) {
    try {
      const respuesta = await importarCartera(parte.csv, revisar, parte.desdeFila, revisar ? undefined : nuevaClave());
      r.validas += respuesta.validas;
      r.errores.push(...respuesta.errores);
      if (!revisar) r.creados += respuesta.creados;
    } catch (falla) {
      r.falla = falla ?? new Error("sin motivo");
      break;
    }
    r.hechas += parte.filas;
    r.partesHechas++;
    alProgreso(r.hechas, total);
  }
  r.errores.sort((a, b) => a.fila - b.fila);
  return r;
}
