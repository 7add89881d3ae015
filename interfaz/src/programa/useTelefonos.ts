// The phones on the cable as the host reports them, its cable diagnosis and
// its notices about updating the agent on a phone.
import { useEffect, useState } from "react";
import { telefonoDeLaDemostracion } from "../peticiones/demostracion";
import {
  seguirTelefonos,
  type AvisoActualizacionAgente,
  type EstadoAdb,
  type Telefono,
} from "../peticiones/telefonos";

export const AVISO_LISTO_MS = 8_000;

export function useTelefonos() {
  // A browser demonstration has its one phone on the cable, and no host.
  const [telefonos, setTelefonos] = useState<Telefono[]>(() => {
    const demostracion = telefonoDeLaDemostracion();
    return demostracion === null ? [] : [demostracion];
  });
  const [diagnostico, setDiagnostico] = useState<EstadoAdb | null>(null);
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

  return { telefonos, diagnostico, avisoAgente };
}
