// The phones on the cable as the host reports them, its cable diagnosis and
// its notices about updating the agent on a phone.
import { useCallback, useEffect, useState } from "react";
import { telefonoDeLaDemostracion } from "../peticiones/demostracion";
import { anotarEnDiario } from "../peticiones/diario";
import {
  reintentarAdb,
  seguirTelefonos,
  type AvisoActualizacionAgente,
  type EstadoAdb,
  type Telefono,
} from "../peticiones/telefonos";

export const AVISO_LISTO_MS = 8_000;

const motivoDe = (falla: unknown): string => (falla instanceof Error ? falla.message : String(falla));

export function useTelefonos() {
  // A browser demonstration has its one phone on the cable, and no host.
  const [telefonos, setTelefonos] = useState<Telefono[]>(() => {
    const demostracion = telefonoDeLaDemostracion();
    return demostracion === null ? [] : [demostracion];
  });
  const [diagnostico, setDiagnostico] = useState<EstadoAdb | null>(null);
  const [reintentando, setReintentando] = useState(false);
  const [avisoAgente, setAvisoAgente] = useState<AvisoActualizacionAgente | null>(null);

  useEffect(
    () =>
      seguirTelefonos(
        setTelefonos,
        (estado) => setDiagnostico(estado.ok ? null : estado),
        setAvisoAgente,
      ),
    [],
  );

  // A finished update is worth a glance; a failure stays until the next notice.
  useEffect(() => {
    if (avisoAgente?.estado !== "lista") return;
    const quitar = setTimeout(() => setAvisoAgente(null), AVISO_LISTO_MS);
    return () => clearTimeout(quitar);
  }, [avisoAgente]);

  // The band stays when the bridge still fails; the journal keeps why.
  const reintentarCable = useCallback(async () => {
    setReintentando(true);
    try {
      await reintentarAdb();
      setDiagnostico(null);
    } catch (falla) {
      anotarEnDiario("warn", "cable.reintento_fallido", { motivo: motivoDe(falla) });
    } finally {
      setReintentando(false);
    }
  }, []);

  return { telefonos, diagnostico, reintentando, reintentarCable, avisoAgente };
}
