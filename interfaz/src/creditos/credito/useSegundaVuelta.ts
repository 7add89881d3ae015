import { useEffect, useRef } from "react";
import { SEGUNDA_VUELTA_MS } from "./DialogosDelCredito";

// An order that went out to the phones (the unlock an offline code sends)
// shows on the screen in moments: the returned function asks now and once
// more after SEGUNDA_VUELTA_MS. A second pass still pending ends with the screen.
export function useSegundaVuelta(refrescar: () => void) {
  const pendiente = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (pendiente.current !== null) clearTimeout(pendiente.current);
    },
    [],
  );
  return () => {
    refrescar();
    if (pendiente.current !== null) clearTimeout(pendiente.current);
    pendiente.current = setTimeout(() => {
      pendiente.current = null;
      refrescar();
    }, SEGUNDA_VUELTA_MS);
  };
}
