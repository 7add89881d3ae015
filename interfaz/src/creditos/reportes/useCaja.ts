// The cash report's data: asked 250 ms after the last change of period or
// collector, only the latest answer kept, a failure keeping what is shown;
// and every collector met along the way, for the choice of whose cash.
import { useCallback, useEffect, useRef, useState } from "react";
import { traerCaja, type Caja, type Persona } from "../../peticiones/reportes";
import type { Periodo } from "./periodos";

const DEMORA_DE_LA_CAJA_MS = 250;

export function useCaja(periodo: Periodo, usuarioId: string | undefined, valido: boolean) {
  const [datos, setDatos] = useState<Caja | null>(null);
  const [error, setError] = useState<unknown>(null);
  const [cargando, setCargando] = useState(false);
  const [conocidos, setConocidos] = useState<ReadonlyMap<string, string>>(new Map());
  const turno = useRef(0);

  const cargar = useCallback(async () => {
    const este = ++turno.current;
    setCargando(true);
    try {
      const caja = await traerCaja(periodo.desde, periodo.hasta, usuarioId);
      if (este !== turno.current) return;
      setDatos(caja);
      setError(null);
      setConocidos((antes) => {
        const junto = new Map(antes);
        const anotar = (p: Persona) => p.id !== "" && !junto.has(p.id) && junto.set(p.id, p.nombre);
        caja.porUsuario.forEach((u) => anotar(u.usuario));
        caja.pagos.forEach((p) => anotar(p.registradoPor));
        return junto;
      });
    } catch (falla) {
      if (este === turno.current) setError(falla ?? new Error("falla sin motivo"));
    } finally {
      if (este === turno.current) setCargando(false);
    }
  }, [periodo.desde, periodo.hasta, usuarioId]);

  useEffect(() => {
    // A period that cannot be asked leaves an answer still on its way with nothing to say.
    turno.current++;
    if (!valido) {
      setCargando(false);
      return;
    }
    const reloj = setTimeout(() => void cargar(), DEMORA_DE_LA_CAJA_MS);
    return () => clearTimeout(reloj);
  }, [cargar, valido]);

  useEffect(
    () => () => {
      turno.current++;
    },
    [],
  );

  return { datos, error, cargando, conocidos, recargar: () => void cargar() };
}
