// Whether a browser is narrow enough (or a phone's screen small enough) for
// the collector's phone view. The desktop window never is.
import { useEffect, useState } from "react";
import { esEscritorio } from "../peticiones/host";

const ANCHO_MOVIL = 700;

function medir() {
  const tactil = typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;
  return {
    ancho: window.innerWidth,
    lado: tactil ? Math.min(screen.width, screen.height) : 0,
  };
}

function esVistaMovil(escritorio: boolean, { ancho, lado }: { ancho: number; lado: number }): boolean {
  if (escritorio) return false;
  return (ancho > 0 && ancho < ANCHO_MOVIL) || (lado > 0 && lado < ANCHO_MOVIL);
}

export function useVistaMovil(): boolean {
  const [escritorio] = useState(esEscritorio);
  const [medidas, setMedidas] = useState(medir);
  useEffect(() => {
    const alCambiar = () => setMedidas(medir());
    window.addEventListener("resize", alCambiar);
    window.addEventListener("orientationchange", alCambiar);
    return () => {
      window.removeEventListener("resize", alCambiar);
      window.removeEventListener("orientationchange", alCambiar);
    };
  }, []);
  return esVistaMovil(escritorio, medidas);
}
