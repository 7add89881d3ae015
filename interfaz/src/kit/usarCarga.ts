import { useCallback, useEffect, useLayoutEffect, useRef, useState, type DependencyList } from "react";

export interface Carga<T> {
  datos: T | null;
  error: unknown;
  cargando: boolean;
  recargar: () => void;
  setDatos: (datos: T | null) => void;
}

// Loads data for a view when it is shown, when a dependency changes and on
// `recargar`. Only the latest run counts: a slow old answer never overwrites a
// newer one. A failure keeps the last data, so a view can show both.
export function usarCarga<T>(cargador: () => Promise<T>, dependencias: DependencyList, inicial: T | null = null): Carga<T> {
  const [datos, setDatos] = useState<T | null>(inicial);
  const [error, setError] = useState<unknown>(null);
  const [cargando, setCargando] = useState(inicial === null);
  const turno = useRef(0);
  const ultimoCargador = useRef(cargador);
  useLayoutEffect(() => {
    ultimoCargador.current = cargador;
  });

  const correr = useCallback(() => {
    const este = ++turno.current;
    setCargando(true);
    ultimoCargador.current().then(
      (leido) => {
        if (este !== turno.current) return;
        setDatos(leido);
        setError(null);
        setCargando(false);
      },
      (falla: unknown) => {
        if (este !== turno.current) return;
        setError(falla ?? new Error("falla sin motivo"));
        setCargando(false);
      },
    );
  }, []);

  // The caller's list says when to load again; `correr` never changes.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- a list passed on cannot be checked here
  useEffect(correr, dependencias);

  // An answer that arrives after the view went away is dropped too.
  useEffect(
    () => () => {
      turno.current++;
    },
    [],
  );

  return { datos, error, cargando, recargar: correr, setDatos };
}
