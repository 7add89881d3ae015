import { useCallback, useRef, useState } from "react";

type ResultadoDeEnvio<T> = { ok: true; valor: T } | { ok: false };

interface Envio {
  enviando: boolean;
  error: unknown;
  setError: (error: unknown) => void;
  correr: <T>(accion: () => Promise<T>) => Promise<ResultadoDeEnvio<T>>;
}

// Runs one request at a time for a form or dialog. The guard is taken at once,
// outside React's state, so a second click in the same tick sends nothing:
// this is what keeps a double click from recording a payment twice.
export function usarEnvio(): Envio {
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<unknown>(null);
  const ocupado = useRef(false);

  const correr = useCallback(async <T,>(accion: () => Promise<T>): Promise<ResultadoDeEnvio<T>> => {
    if (ocupado.current) return { ok: false };
    ocupado.current = true;
    setEnviando(true);
    setError(null);
    try {
      return { ok: true, valor: await accion() };
    } catch (falla) {
      setError(falla ?? new Error("falla sin motivo"));
      return { ok: false };
    } finally {
      ocupado.current = false;
      setEnviando(false);
    }
  }, []);

  return { enviando, error, setError, correr };
}
