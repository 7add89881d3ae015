import type { MouseEvent, ReactNode } from "react";

// Clicks on these belong to them, never to the row.
const CONTROLES = "button, a, input, select, textarea, [role=menu]";

interface Props {
  indice: number;
  clases: string;
  enTab: boolean;
  celdas: { clave: string; clase?: string; contenido: ReactNode }[];
  alAbrir?: () => void;
  poner: (el: HTMLDivElement | null) => void;
  alEnfocar: () => void;
}

// One row of a data table: the first cell carries the "Abrir" button that
// screen readers and the Enter key press.
export function FilaDeDatos({ indice, clases, enTab, celdas, alAbrir, poner, alEnfocar }: Props) {
  const alPulsar = (e: MouseEvent<HTMLDivElement>) => {
    if (alAbrir === undefined) return;
    // A row menu is drawn on the page's body, yet its clicks still pass here.
    if ((e.target as HTMLElement).closest(CONTROLES) !== null) return;
    alAbrir();
  };
  return (
    <div
      ref={poner}
      role="row"
      aria-rowindex={indice + 2}
      className={clases}
      tabIndex={enTab ? 0 : -1}
      onFocus={(e) => {
        if (e.target === e.currentTarget) alEnfocar();
      }}
      onClick={alPulsar}
    >
      {celdas.map((celda, i) => (
        <div key={celda.clave} role="gridcell" className={celda.clase}>
          {i === 0 && alAbrir !== undefined && (
            <button type="button" className="solo-lectores" data-principal="" tabIndex={-1} onClick={alAbrir}>
              Abrir
            </button>
          )}
          {celda.contenido}
        </div>
      ))}
    </div>
  );
}
