import { createContext, useContext, useId, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode, type RefObject } from "react";
import { atraparFoco } from "./atraparFoco";
import { Boton } from "./Boton";
import { DialogoSinGuardar } from "./DialogoSinGuardar";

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
  // The fields differ from what the dialog opened with: every way out but a
  // save (Escape, the veil, the footer's Cancel) asks "¿Salir sin guardar?".
  conCambios?: boolean;
}

// A way out of the dialog around: `irse` runs now, or once the person chose
// to leave without saving. Outside a dialog it runs at once.
const SalidaDelDialogo = createContext<(irse: () => void) => void>((irse) => irse());

// A footer's Cancel: it leaves the dialog the way Escape does.
export function BotonSalir({ alSalir, disabled, children }: { alSalir: () => void; disabled?: boolean; children: ReactNode }) {
  const salir = useContext(SalidaDelDialogo);
  return (
    <Boton disabled={disabled} onClick={() => salir(alSalir)}>
      {children}
    </Boton>
  );
}

export function Dialogo(props: Props) {
  const { titulo, subtitulo, children, pie, alCerrar, alAceptar, alarma, primerFoco, ancho = "normal", ocupado, conCambios } = props;
  const caja = useRef<HTMLDivElement>(null);
  const id = useId();
  const [pendiente, setPendiente] = useState<(() => void) | null>(null);
  // While a request runs the dialog stays: closing it would hide the outcome.
  const salir = (irse: () => void) => {
    if (ocupado) return;
    if (conCambios) setPendiente(() => irse);
    else irse();
  };
  const cerrar = () => salir(alCerrar);
  atraparFoco(caja, { alSalir: cerrar, primerFoco, clave: titulo });

  const alPulsarVelo = (e: MouseEvent<HTMLDivElement>) => {
    if (e.target === e.currentTarget) cerrar();
  };
  const alTecla = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== "Enter" || alAceptar === undefined || ocupado) return;
    const destino = e.target as HTMLElement;
    if (destino.closest("button, textarea") !== null) return;
    e.preventDefault();
    alAceptar();
  };

  // The question is a sibling, not a child: its keys and clicks never reach
  // this dialog's handlers, and its own trap sits on top of this one.
  return (
    <SalidaDelDialogo value={salir}>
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
      {pendiente !== null && (
        <DialogoSinGuardar
          alSeguir={() => setPendiente(null)}
          alSalir={() => {
            setPendiente(null);
            pendiente();
          }}
        />
      )}
    </SalidaDelDialogo>
  );
}
