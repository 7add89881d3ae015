import { useEffect, useRef, useState } from "react";
import { usarDemora } from "../../kit/usarDemora";
import { simularPlan } from "../../peticiones/creditos/llamadas";
import type { PlanDeCredito, PlanSimulado } from "../../peticiones/creditos/planes";

const DEMORA_DE_SIMULACION_MS = 400;

export interface Simulacion {
  plan: PlanSimulado | null;
  falla: unknown;
  cargando: boolean;
}

// The back end's schedule for a plan as it is being typed: asked once the
// typing pauses, and an answer for a plan since changed is dropped.
export function useSimulacion(plan: PlanDeCredito | null, fechaVenta?: string): Simulacion {
  const clave = plan === null ? "" : JSON.stringify({ plan, fechaVenta });
  const quieta = usarDemora(clave, DEMORA_DE_SIMULACION_MS);
  const [estado, setEstado] = useState<Simulacion>({ plan: null, falla: null, cargando: false });
  const turno = useRef(0);
  useEffect(() => {
    const este = ++turno.current;
    if (quieta === "") {
      setEstado({ plan: null, falla: null, cargando: false });
      return;
    }
    const pedido = JSON.parse(quieta) as { plan: PlanDeCredito; fechaVenta?: string };
    setEstado((e) => ({ ...e, cargando: true }));
    simularPlan(pedido.plan, pedido.fechaVenta).then(
      (simulado) => {
        if (este === turno.current) setEstado({ plan: simulado, falla: null, cargando: false });
      },
      (falla: unknown) => {
        if (este === turno.current) setEstado({ plan: null, falla: falla ?? new Error("sin motivo"), cargando: false });
      },
    );
  }, [quieta]);
  useEffect(
    () => () => {
      turno.current++;
    },
    [],
  );
  // While typing, what is shown belongs to a plan no longer on screen.
  if (clave !== quieta) return { plan: null, falla: null, cargando: clave !== "" };
  return estado;
}
