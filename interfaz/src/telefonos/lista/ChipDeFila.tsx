import { ChipDeEstado } from "../../kit/ChipDeEstado";
import { pausarFueraDeVista } from "../../kit/pausarFueraDeVista";
import type { Equipo } from "../../peticiones/equipos/equipo";

const LIBERADO = ["liberado", "Liberado", "Liberado. El cliente terminó de pagar y el negocio ya no administra este teléfono."] as const;
const LIBERANDO = [
  "en-transito",
  "Liberando…",
  "Liberando. La orden ya salió y el teléfono todavía no confirmó. Hasta que confirme, el equipo sigue administrado.",
] as const;

// A row's state: released, being released, or the device-state chip.
export function ChipDeFila({ equipo }: { equipo: Equipo }) {
  const fijo = equipo.liberado ? LIBERADO : equipo.liberacionEnCamino ? LIBERANDO : null;
  if (fijo === null) return <ChipDeEstado estado={equipo.estado} enTransito={equipo.enTransito} />;
  const [clase, corto, largo] = fijo;
  return (
    <span className={`chip ${clase}`} role="img" title={largo} aria-label={largo}>
      <span className="chip-punto" aria-hidden="true" ref={pausarFueraDeVista} />
      {corto}
    </span>
  );
}
