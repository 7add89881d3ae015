import { useEffect, useState } from "react";

// A notice line that clears itself after `ms`; a new notice starts its time again.
export function useNota(ms: number) {
  const [nota, setNota] = useState<{ texto: string; vez: number } | null>(null);
  useEffect(() => {
    if (nota === null) return;
    const reloj = setTimeout(() => setNota(null), ms);
    return () => clearTimeout(reloj);
  }, [nota, ms]);
  return {
    nota: nota?.texto ?? null,
    avisar: (texto: string) => setNota((antes) => ({ texto, vez: (antes?.vez ?? 0) + 1 })),
  };
}
