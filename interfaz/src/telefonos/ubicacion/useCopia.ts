// Copying the coordinates: the mark "copiado" for 1.8 s, and a short line
// when the system refuses the clipboard instead of an unhandled failure.
import { useEffect, useRef, useState } from "react";

const MARCA_DE_COPIA_MS = 1_800;

export function useCopia() {
  const [copiado, setCopiado] = useState(false);
  const [fallo, setFallo] = useState(false);
  const [anuncio, setAnuncio] = useState("");
  const reloj = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (reloj.current !== null) clearTimeout(reloj.current);
    },
    [],
  );

  const copiar = async (texto: string) => {
    try {
      if (typeof navigator.clipboard?.writeText !== "function") throw new Error("sin portapapeles");
      await navigator.clipboard.writeText(texto);
    } catch {
      setCopiado(false);
      setFallo(true);
      setAnuncio("No se pudieron copiar las coordenadas");
      return;
    }
    setFallo(false);
    setCopiado(true);
    setAnuncio("Coordenadas copiadas al portapapeles");
    if (reloj.current !== null) clearTimeout(reloj.current);
    reloj.current = setTimeout(() => {
      reloj.current = null;
      setCopiado(false);
    }, MARCA_DE_COPIA_MS);
  };

  return { copiado, fallo, anuncio, copiar };
}
