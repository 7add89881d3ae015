// The phone sounding an alarm: marked at once, ended by itself 30 s after
// the order went out, or at once by "Parar el sonido".
import { useEffect, useRef, useState } from "react";
import { hacerSonar, pararSonido } from "../../peticiones/equipos/ordenes";
import { ErrorApi } from "../../peticiones/errores";

export const SEGUNDOS_DE_SONIDO = 30;

export function useSonido(equipoId: string) {
  const [sonando, setSonando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const reloj = useRef<ReturnType<typeof setTimeout> | null>(null);
  const soltarReloj = () => {
    if (reloj.current !== null) clearTimeout(reloj.current);
    reloj.current = null;
  };
  useEffect(() => soltarReloj, []);

  const sonar = async () => {
    setSonando(true);
    setError(null);
    try {
      await hacerSonar(equipoId, SEGUNDOS_DE_SONIDO);
      soltarReloj();
      reloj.current = setTimeout(() => {
        reloj.current = null;
        setSonando(false);
      }, SEGUNDOS_DE_SONIDO * 1000);
    } catch (falla) {
      setSonando(false);
      setError(
        falla instanceof ErrorApi && falla.tipo === "rechazado" ? falla.mensaje : "No se pudo mandar la orden de hacer sonar el equipo.",
      );
    }
  };

  const parar = async () => {
    soltarReloj();
    setSonando(false);
    try {
      await pararSonido(equipoId);
    } catch {
      setError("No se pudo mandar la orden de parar el sonido.");
    }
  };

  return { sonando, error, sonar, parar };
}
