import { useEffect, useRef, useState } from "react";

const MARCA_DE_FILA_NUEVA_MS = 700;
const NINGUNA: ReadonlySet<string> = new Set();

// The ids that have just appeared in a list, for its entry animation. Nothing
// is marked while loading or on the first load; a list that only loses rows
// marks nothing, and a newer arrival replaces the marking and its timer.
export function filasNuevas(items: readonly { id: string }[], cargando: boolean): ReadonlySet<string> {
  const [marcadas, setMarcadas] = useState(NINGUNA);
  const conocidas = useRef<ReadonlySet<string> | null>(null);
  const reloj = useRef<ReturnType<typeof setTimeout> | null>(null);
  // One text for the whole list, so a new array with the same ids is no change.
  const firma = JSON.stringify(items.map((i) => i.id));

  useEffect(() => {
    if (cargando) return;
    const actuales: string[] = JSON.parse(firma);
    const antes = conocidas.current;
    conocidas.current = new Set(actuales);
    if (antes === null) return;
    const nuevas = actuales.filter((id) => !antes.has(id));
    if (nuevas.length === 0) return;
    if (reloj.current !== null) clearTimeout(reloj.current);
    setMarcadas(new Set(nuevas));
    reloj.current = setTimeout(() => {
      reloj.current = null;
      setMarcadas(NINGUNA);
    }, MARCA_DE_FILA_NUEVA_MS);
  }, [firma, cargando]);

  useEffect(
    () => () => {
      if (reloj.current !== null) clearTimeout(reloj.current);
    },
    [],
  );

  return marcadas;
}
