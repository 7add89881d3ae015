import { useEffect, useRef } from "react";
import { SEGUNDA_VUELTA_MS } from "./DialogosDelCredito";

// An order that went out to the phones (the unlock an offline code sends, a
// release) shows on the screen in moments: the returned function asks again
// SEGUNDA_VUELTA_MS later, counted from the last order. A pass still pending
// ends with the screen.
export function useSegundaVuelta(refrescar: () => void) {
  const pendiente = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (pendiente.current !== null) clearTimeout(pendiente.current);
    },
    [],
  );
  return () => {
    if (pendiente.current !== null) clearTimeout(pendiente.current);
    pendiente.current = setTimeout(() => {
      pendiente.current = null;
      refrescar();
    }, SEGUNDA_VUELTA_MS);
  };
}
