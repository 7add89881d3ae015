import { useId, useRef, type KeyboardEvent, type ReactNode, type RefObject } from "react";
import { atraparFoco } from "./atraparFoco";
import { useCierrePorVelo } from "./useCierrePorVelo";

interface Props {
  titulo: string;
  subtitulo?: ReactNode;
  children?: ReactNode;
  pie?: ReactNode;
  alCerrar: () => void;
  alAceptar?: () => void;
  alarma?: boolean;
  primerFoco?: RefObject<HTMLElement | null>;
  // The first focus selects what the field holds, so typing replaces it.
  seleccionarPrimerFoco?: boolean;
  ancho?: "normal" | "ancho";
  ocupado?: boolean;
}

export function Dialogo(props: Props) {
  const { titulo, subtitulo, children, pie, alCerrar, alAceptar, alarma, primerFoco, seleccionarPrimerFoco, ancho = "normal", ocupado } = props;
  const caja = useRef<HTMLDivElement>(null);
  const id = useId();
  // While a request runs the dialog stays: closing it would hide the outcome.
  const cerrar = () => {
    if (!ocupado) alCerrar();
  };
  atraparFoco(caja, { alSalir: cerrar, primerFoco, seleccionar: seleccionarPrimerFoco, clave: titulo });

  const alPulsarVelo = useCierrePorVelo(titulo, cerrar);
  const alTecla = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== "Enter" || alAceptar === undefined || ocupado) return;
    const destino = e.target as HTMLElement;
    if (destino.closest("button, textarea") !== null) return;
    e.preventDefault();
    alAceptar();
  };

  return (
    <div className="velo" onMouseDown={alPulsarVelo}>
      <div
        ref={caja}
        className={ancho === "ancho" ? "dialogo ancho" : "dialogo"}
        role={alarma ? "alertdialog" : "dialog"}
        aria-modal="true"
        aria-labelledby={`${id}-titulo`}
        aria-describedby={`${id}-cuerpo`}
        aria-busy={ocupado ? true : undefined}
        tabIndex={-1}
        onKeyDown={alTecla}
      >
        <h2 id={`${id}-titulo`}>{titulo}</h2>
        {subtitulo !== undefined && <p className="dialogo-subtitulo">{subtitulo}</p>}
        <div id={`${id}-cuerpo`} className="dialogo-cuerpo">
          {children}
        </div>
        {pie !== undefined && <div className="dialogo-pie">{pie}</div>}
      </div>
    </div>
  );
}
