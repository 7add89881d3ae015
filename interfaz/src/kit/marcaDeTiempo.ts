import { useEffect, useState } from "react";

// A moment kept outside React's state, for the few parts that show or follow
// it: when it moves they draw again, and the parent that owns it does not.
export interface MarcaDeTiempo {
  leer: () => number | null;
  fijar: (instante: number) => void;
  suscribir: (aviso: () => void) => () => void;
}

export function crearMarcaDeTiempo(): MarcaDeTiempo {
  let valor: number | null = null;
  const avisos = new Set<() => void>();
  return {
    leer: () => valor,
    fijar: (instante) => {
      valor = instante;
      for (const aviso of [...avisos]) aviso();
    },
    suscribir: (aviso) => {
      avisos.add(aviso);
      return () => avisos.delete(aviso);
    },
  };
}

// The mark's moment, or null without a mark. Followed through component
// state, not useSyncExternalStore, so a move lands in the same render as the
// state the owner sets beside it (no frame with one and not the other).
export function useMarcaDeTiempo(marca: MarcaDeTiempo | null): number | null {
  const leer = () => ({ marca, valor: marca?.leer() ?? null });
  const [visto, setVisto] = useState(leer);
  // Given another mark, or none, its moment counts in this same render.
  const actual = visto.marca === marca ? visto : leer();
  if (actual !== visto) setVisto(actual);
  useEffect(() => {
    if (marca === null) return;
    const seguir = () => setVisto((v) => (v.marca === marca && v.valor === marca.leer() ? v : { marca, valor: marca.leer() }));
    // It may have moved between the render and now.
    seguir();
    return marca.suscribir(seguir);
  }, [marca]);
  return actual.valor;
}
