import { useLayoutEffect, useMemo, useRef } from "react";

type Manejador = (...args: unknown[]) => unknown;
type Manejadores = Record<string, Manejador | undefined>;

// The same handlers behind functions that keep their identity across
// renders, so a part of the page drawn from them need not be drawn again
// when only the parent was. Each call reaches the handler of the last
// render; which handlers are given still counts (a missing one hides its
// control), so the object changes only when that set does.
export function useManejadoresEstables<T extends object>(manejadores: T): T {
  const vigentes = useRef(manejadores as Manejadores);
  useLayoutEffect(() => {
    vigentes.current = manejadores as Manejadores;
  });
  const presentes = Object.entries(manejadores)
    .filter(([, manejador]) => manejador !== undefined)
    .map(([clave]) => clave)
    .sort()
    .join(" ");
  return useMemo(() => {
    const estables: Manejadores = {};
    for (const clave of presentes.split(" ").filter(Boolean)) {
      estables[clave] = (...args) => vigentes.current[clave]?.(...args);
    }
    return estables as T;
  }, [presentes]);
}
