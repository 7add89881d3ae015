import { useId } from "react";
import { Boton } from "../kit/Boton";
import type { PreguntaDeAyuda } from "./pasos/tipos";

interface Props {
  ayuda: readonly PreguntaDeAyuda[];
  abierta: boolean;
  alAlternar: () => void;
  alSaltear: () => void;
  saltearPosible: boolean;
}

// "No encuentro esta opción": the step's questions and answers, and a way on.
export function AyudaDePaso({ ayuda, abierta, alAlternar, alSaltear, saltearPosible }: Props) {
  const region = useId();
  return (
    <div className="ayuda">
      <button
        type="button"
        className={abierta ? "salida abierta" : "salida"}
        aria-expanded={abierta}
        aria-controls={region}
        onClick={alAlternar}
      >
        <span className="ayuda-icono" aria-hidden="true">
          ?
        </span>
        No encuentro esta opción
      </button>
      {abierta && (
        <section id={region} className="ayuda-respuestas" role="region" aria-label="Ayuda de este paso">
          <dl>
            {ayuda.map((a) => (
              <div key={a.pregunta} className="ayuda-par">
                <dt>{a.pregunta}</dt>
                <dd>{a.respuesta}</dd>
              </div>
            ))}
          </dl>
          <Boton variante="plano" onClick={alSaltear} disabled={!saltearPosible}>
            ¿Seguís sin encontrarla? Saltear este paso y avisarnos
          </Boton>
        </section>
      )}
    </div>
  );
}
