import { useId, type ReactNode } from "react";
import type { Aviso } from "../usePuerta";

// The brand over every entry screen's card; screen readers get the title instead.
export function MarcaDeSesion() {
  return (
    <div className="sesion-marca" aria-hidden="true">
      <span className="sesion-marca-icono" />
      Morvasta
    </div>
  );
}

interface Props {
  titulo: string;
  subtitulo?: ReactNode;
  aviso?: Aviso;
  pie?: ReactNode;
  children?: ReactNode;
}

export function Marco({ titulo, subtitulo, aviso, pie, children }: Props) {
  const id = useId();
  return (
    <div className="sesion">
      <div className="sesion-centro">
        <MarcaDeSesion />
        <section className="sesion-tarjeta" aria-labelledby={id}>
          <h1 id={id}>{titulo}</h1>
          {subtitulo !== undefined && <p className="sesion-subtitulo">{subtitulo}</p>}
          {aviso !== undefined && (
            <p className={`sesion-aviso ${aviso.tono}`} role="status">
              {aviso.texto}
            </p>
          )}
          {children}
        </section>
        {pie !== undefined && <div className="sesion-pie">{pie}</div>}
      </div>
    </div>
  );
}
