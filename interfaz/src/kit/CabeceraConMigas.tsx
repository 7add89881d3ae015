import type { ReactNode } from "react";
import { Boton } from "./Boton";

interface Props {
  migas: readonly string[];
  alVolver?: () => void;
  textoVolver?: string;
  // The way back waits while the screen's own work runs.
  volverApagado?: boolean;
  children?: ReactNode;
}

// The header of a sub-screen: where you are, its own actions and the way back.
// Escape is each screen's to bind to its back action; the header does not listen.
export function CabeceraConMigas({ migas, alVolver, textoVolver = "Volver", volverApagado, children }: Props) {
  return (
    <header className="cabecera-migas">
      <nav className="ruta" aria-label="Dónde estás">
        {migas.map((miga, i) => (
          <span key={i} className="ruta-paso">
            {i > 0 && (
              <span className="ruta-sep" aria-hidden="true">
                /
              </span>
            )}
            <span aria-current={i === migas.length - 1 ? "page" : undefined}>{miga}</span>
          </span>
        ))}
      </nav>
      <div className="cabecera-migas-acciones">
        {children}
        {alVolver !== undefined && (
          <Boton variante="plano" title="Escape" onClick={alVolver} disabled={volverApagado}>
            <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
              <path d="M7.5 2.5L4 6l3.5 3.5" fill="none" stroke="currentColor" strokeWidth="1.5" />
            </svg>
            {textoVolver}
          </Boton>
        )}
      </div>
    </header>
  );
}
