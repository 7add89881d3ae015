import { textoCuotas } from "../../peticiones/creditos/textos";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { TablaDePlan } from "../piezas/TablaDePlan";
import type { Simulacion } from "../plan/useSimulacion";

// The schedule as the back end would make it, for the plan on screen.
export function VistaPrevia({ simulacion, frecuencia, clave }: { simulacion: Simulacion; frecuencia: string; clave: string }) {
  const $ = (m: number) => formatearMonto(m, clave);
  const plan = simulacion.plan;
  return (
    <section className="panel vista-previa-venta" aria-label="Vista previa del plan">
      <h3>Vista previa del plan</h3>
      {plan !== null ? (
        <>
          <dl className="resumen-movimiento">
            <div>
              <dt>Financiado</dt>
              <dd>{$(plan.financiado)}</dd>
            </div>
            <div>
              <dt>Cargo</dt>
              <dd>{$(plan.cargoFinanciamiento)}</dd>
            </div>
            <div>
              <dt>Total en cuotas</dt>
              <dd>
                <strong>{$(plan.total)}</strong>
              </dd>
            </div>
          </dl>
          <p>{`${textoCuotas(plan.cuotas.length, frecuencia)} de ${$(plan.montoCuota)}`}</p>
          <TablaDePlan cuotas={plan.cuotas} clave={clave} />
          {plan.cuotas.length > 1 && <p className="dato-suave">{`Última cuota el ${formatearFecha(plan.cuotas.at(-1)!.vence)}.`}</p>}
        </>
      ) : simulacion.falla !== null ? (
        <AvisoDeFalla falla={simulacion.falla} />
      ) : (
        <p className="dato-suave">{simulacion.cargando ? "Calculando el plan…" : "Completá el precio, las cuotas y la primera fecha para ver el plan."}</p>
      )}
    </section>
  );
}
