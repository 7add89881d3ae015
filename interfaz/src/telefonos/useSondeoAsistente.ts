// Asks the host what the cable sees of the phone: at once, then again a
// while after each answer (longer while the page is hidden). A failed or
// empty answer keeps the last one.
import { useEffect, useState } from "react";
import { estadoAsistente, type EstadoAsistente } from "../peticiones/telefonos";

export const PAUSA_VISIBLE_MS = 2_500;
export const PAUSA_OCULTA_MS = 8_000;

export function useSondeoAsistente(serial: string): EstadoAsistente | null {
  const [estado, setEstado] = useState<EstadoAsistente | null>(null);
  useEffect(() => {
    let vigente = true;
    let proxima: ReturnType<typeof setTimeout> | undefined;
    const preguntar = () => {
      estadoAsistente(serial)
        .then(
          (respuesta) => {
            if (vigente && respuesta !== null) setEstado(respuesta);
          },
          () => {},
        )
        .finally(() => {
          if (!vigente) return;
          proxima = setTimeout(preguntar, document.visibilityState === "hidden" ? PAUSA_OCULTA_MS : PAUSA_VISIBLE_MS);
        });
    };
    preguntar();
    return () => {
      vigente = false;
      clearTimeout(proxima);
    };
  }, [serial]);
  return estado;
}
