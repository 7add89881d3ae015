// The idempotency key of a dialog's write. A key lives as long as the body it
// went out with: after an answer that may have been lost, the same body goes
// again under the same key (the back end replays what it did), while a changed
// body gets a new key, so a retry never brings back a write the user did not
// type (the back end refuses an old key with another body). A refusal by a
// rule of the back end stored nothing, so its key stays good for any body.
import { useCallback, useRef } from "react";
import { nuevaClaveIdempotencia } from "../../peticiones/creditos/idempotencia";
import { ErrorApi } from "../../peticiones/errores";

export interface ClavesDeEnvio {
  actual: string;
  // Bodies whose answer never came, each with the key it went out with.
  inciertas: readonly { cuerpo: string; clave: string }[];
}

// A failure to hear the answer may hide a write that was done.
export function quizasSeHizo(falla: unknown): boolean {
  return !(falla instanceof ErrorApi) || falla.tipo === "servidor" || falla.tipo === "sin-conexion";
}

export function elegirClave(estado: ClavesDeEnvio, cuerpo: string, nueva: () => string): { estado: ClavesDeEnvio; clave: string } {
  const previa = estado.inciertas.find((i) => i.cuerpo === cuerpo);
  if (previa !== undefined) return { estado, clave: previa.clave };
  if (estado.inciertas.some((i) => i.clave === estado.actual)) {
    const actual = nueva();
    return { estado: { ...estado, actual }, clave: actual };
  }
  return { estado, clave: estado.actual };
}

export function anotarFalla(estado: ClavesDeEnvio, cuerpo: string, clave: string, falla: unknown): ClavesDeEnvio {
  if (!quizasSeHizo(falla) || estado.inciertas.some((i) => i.clave === clave)) return estado;
  return { ...estado, inciertas: [...estado.inciertas, { cuerpo, clave }] };
}

// The dialog's keys, made when it opens; `enviar` runs a write with the key its body calls for.
export function usarClaveDeEnvio(): <T>(cuerpo: unknown, escribir: (clave: string) => Promise<T>) => Promise<T> {
  const estado = useRef<ClavesDeEnvio | null>(null);
  estado.current ??= { actual: nuevaClaveIdempotencia(), inciertas: [] };
  return useCallback(async <T,>(cuerpo: unknown, escribir: (clave: string) => Promise<T>): Promise<T> => {
    const texto = JSON.stringify(cuerpo);
    const elegida = elegirClave(estado.current!, texto, nuevaClaveIdempotencia);
    estado.current = elegida.estado;
    try {
      return await escribir(elegida.clave);
    } catch (falla) {
      estado.current = anotarFalla(estado.current, texto, elegida.clave, falla);
      throw falla;
    }
  }, []);
}
