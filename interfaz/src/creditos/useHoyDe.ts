// The business's today for a view that stays open: drawn again at each
// midnight of the business's zone, so "Hoy" turns with the business's day
// and not at the next look at the server.
import { useEffect, useState } from "react";
import { proximaMedianoche } from "../peticiones/fechas";
import { hoyDe, type SesionDeCobro } from "./sesionDeCobro";

export function useHoyDe(sesion: SesionDeCobro): string {
  const [, setVuelta] = useState(0);
  const hoy = hoyDe(sesion);
  const zona = sesion.negocio.zonaHoraria;
  useEffect(() => {
    const medianoche = proximaMedianoche(zona);
    if (medianoche === null) return undefined;
    const reloj = setTimeout(() => setVuelta((v) => v + 1), medianoche - Date.now());
    return () => clearTimeout(reloj);
  }, [zona, hoy]);
  return hoy;
}
