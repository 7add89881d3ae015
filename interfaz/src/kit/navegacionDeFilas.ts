import { useRef, useState, type KeyboardEvent, type RefObject } from "react";

const SALTO_DE_PAGINA = 6;

interface NavegacionDeFilas {
  // Index of the one row in the tab order.
  foco: number;
  // Row elements by index; each row puts itself here.
  filas: RefObject<(HTMLElement | null)[]>;
  alTeclearEnLista: (e: KeyboardEvent) => void;
  moverFoco: (indice: number, enfocar?: boolean) => void;
}

// Keyboard movement between the rows of a list: only one row is in the tab
// order, the arrows, Home, End and the page keys move between rows, and Enter
// on a row presses its main control.
export function navegacionDeFilas(cantidad: number, principal = ".col-acciones .boton.suave"): NavegacionDeFilas {
  const [guardado, setGuardado] = useState(0);
  const filas = useRef<(HTMLElement | null)[]>([]);
  const ultima = Math.max(cantidad - 1, 0);
  // A list that shrank keeps its focus on its last row.
  const foco = Math.min(guardado, ultima);
  if (foco !== guardado) setGuardado(foco);

  const moverFoco = (indice: number, enfocar = true) => {
    setGuardado(indice);
    if (enfocar) filas.current[indice]?.focus();
  };

  const alTeclearEnLista = (e: KeyboardEvent) => {
    const destino = e.target as HTMLElement;
    const fila = destino.closest<HTMLElement>(".fila");
    if (fila === null) return;
    if (e.key === "Enter") {
      // On a control inside the row, Enter keeps its own meaning.
      if (destino !== fila) return;
      const control = fila.querySelector<HTMLButtonElement>(principal);
      if (control === null || control.disabled) return;
      e.preventDefault();
      control.click();
      return;
    }
    const desde = filas.current.indexOf(fila);
    if (desde < 0) return;
    const hacia = destinoDeTecla(e.key, desde, ultima);
    if (hacia === null) return;
    e.preventDefault();
    moverFoco(hacia);
  };

  return { foco, filas, alTeclearEnLista, moverFoco };
}

function destinoDeTecla(tecla: string, desde: number, ultima: number): number | null {
  const saltos: Record<string, number> = {
    ArrowDown: desde + 1,
    ArrowUp: desde - 1,
    Home: 0,
    End: ultima,
    PageDown: desde + SALTO_DE_PAGINA,
    PageUp: desde - SALTO_DE_PAGINA,
  };
  const hacia = saltos[tecla];
  return hacia === undefined ? null : Math.min(Math.max(hacia, 0), ultima);
}
