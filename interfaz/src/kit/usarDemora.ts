import { useEffect, useState } from "react";

// The value as it was once it stayed unchanged for `ms` (a search as typed,
// a plan being edited), so a request goes out only when the typing pauses.
export function usarDemora<T>(valor: T, ms = 350): T {
  const [quieto, setQuieto] = useState(valor);
  useEffect(() => {
    const reloj = setTimeout(() => setQuieto(valor), ms);
    return () => clearTimeout(reloj);
  }, [valor, ms]);
  return quieto;
}
