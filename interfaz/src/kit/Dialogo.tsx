import { useId, useLayoutEffect, useRef, type KeyboardEvent, type MouseEvent, type ReactNode, type RefObject } from "react";
import { atraparFoco } from "./atraparFoco";

interface Props {
  titulo: string;
  subtitulo?: ReactNode;
  children?: ReactNode;
  pie?: ReactNode;
  alCerrar: () => void;
  alAceptar?: () => void;
  alarma?: boolean;
  primerFoco?: RefObject<HTMLElement | null>;
  ancho?: "normal" | "ancho";
  ocupado?: boolean;
}

// Windows' default double-click time.
export const DOBLE_CLIC_MS = 500;

export function Dialogo(props: Props) {
  const { titulo, subtitulo, children, pie, alCerrar, alAceptar, alarma, primerFoco, ancho = "normal", ocupado } = props;
  const caja = useRef<HTMLDivElement>(null);
  const id = useId();
  // While a request runs the dialog stays: closing it would hide the outcome.
  const cerrar = () => {
    if (!ocupado) alCerrar();
  };
  atraparFoco(caja, { alSalir: cerrar, primerFoco, clave: titulo });

  // When the dialog last showed a new view (it opened, or its title changed),
  // on the clock of the events' time stamps.
  const vistaNueva = useRef(0);
  useLayoutEffect(() => {
    vistaNueva.current = performance.now();
  }, [titulo]);

  // A smaller view can put the veil under the pointer in the middle of a
  // double click: the second press of a double click, or a press that soon
  // after the view changed, belongs to the click that changed it.
  const alPulsarVelo = (e: MouseEvent<HTMLDivElement>) => {
    if (e.target !== e.currentTarget) return;
    if (e.detail > 1 || e.timeStamp - vistaNueva.current < DOBLE_CLIC_MS) return;
    cerrar();
  };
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
