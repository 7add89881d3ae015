// Pieces every device dialog shares: the device card, a labelled block and
// the error mark.
import type { ReactNode } from "react";
import { FichaEquipo } from "../../kit/FichaEquipo";
import type { Equipo } from "../../peticiones/equipos/equipo";

// The dialogs show the device's state without the in-transit forms.
export function FichaDeDialogo({ equipo }: { equipo: Equipo }) {
  return <FichaEquipo equipo={{ nombre: equipo.nombre, modelo: equipo.modelo, estado: equipo.estado, enTransito: false }} />;
}

interface PropsBloque {
  titulo: string;
  children: ReactNode;
  alerta?: boolean;
  className?: string;
}

export function Bloque({ titulo, children, alerta = false, className }: PropsBloque) {
  return (
    <div className={["bloque", className].filter(Boolean).join(" ")} role={alerta ? "alert" : undefined}>
      <div className="bloque-titulo">{titulo}</div>
      <div className="bloque-texto">{children}</div>
    </div>
  );
}

export function MarcaDeError() {
  return (
    <div className="marcas-error" aria-hidden="true">
      !
    </div>
  );
}
