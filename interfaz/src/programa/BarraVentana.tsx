import type { MouseEvent } from "react";
import { operarVentana } from "../peticiones/host";

const BOTONES = [
  { op: "minimizar", etiqueta: "Minimizar", simbolo: "–" },
  { op: "alternarMaximizado", etiqueta: "Maximizar", simbolo: "□" },
  { op: "cerrar", etiqueta: "Cerrar", simbolo: "×" },
] as const satisfies readonly { op: OperacionVentana; etiqueta: string; simbolo: string }[];

// The desktop window has no native frame: the bar itself moves it, except over its buttons.
export function BarraVentana() {
  const alPulsar = (e: MouseEvent<HTMLElement>) => {
    if (e.button === 0 && !(e.target instanceof Element && e.target.closest("button"))) {
      void operarVentana("arrastrar");
    }
  };
  return (
    <header className="barra-titulo" onMouseDown={alPulsar}>
      <h1>Morvasta</h1>
      {BOTONES.map(({ op, etiqueta, simbolo }) => (
        <button
          key={op}
          type="button"
          className="boton-ventana"
          aria-label={etiqueta}
          onClick={() => void operarVentana(op)}
        >
          {simbolo}
        </button>
      ))}
    </header>
  );
}
