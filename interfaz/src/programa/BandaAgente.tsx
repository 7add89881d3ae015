import type { AvisoActualizacionAgente } from "../peticiones/telefonos";

const FORMAS = {
  actualizando: { icono: "↻", titulo: "Actualizando el agente" },
  lista: { icono: "✓", titulo: "Agente actualizado" },
  fallo: { icono: "!", titulo: "No se pudo actualizar el agente" },
} as const;

// The host updating the agent on a connected phone, told in the device list.
export function BandaAgente({ aviso }: { aviso: AvisoActualizacionAgente }) {
  const fallo = aviso.estado === "fallo";
  const forma = aviso.estado in FORMAS ? FORMAS[aviso.estado] : FORMAS.fallo;
  return (
    <div
      className={`banda-actualizacion-agente ${aviso.estado}`}
      role={fallo ? "alert" : "status"}
      aria-live={fallo ? "assertive" : "polite"}
    >
      <span className="banda-actualizacion-agente-icono" aria-hidden="true">
        {forma.icono}
      </span>
      <span>
        <strong>{forma.titulo}</strong> {aviso.mensaje}
      </span>
    </div>
  );
}
